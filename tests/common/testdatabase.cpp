#include "testdatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>
#include <atomic>
#include <mutex>
#include <stdexcept>

namespace testsupport {

namespace {

// Building the fixture runs three programs; on a loaded machine that can take several seconds.
constexpr int kProcessTimeoutMs = 120'000;

// The three databases the tests copy: the fixture, its schema alone, and the strict database.
enum class Kind { Data, Schema, Strict };

// The scripts a database is built from; the strict database is built by the fixture's script.
QStringList scripts(Kind kind) {
    const QDir norvo(fixturesDir());
    if (kind != Kind::Strict)
        return {norvo.filePath(QStringLiteral("create-db.sh")), norvo.filePath(QStringLiteral("schema.sql")),
                norvo.filePath(QStringLiteral("reference.sql")), norvo.filePath(QStringLiteral("data.sql"))};
    const QDir strict(strictFixturesDir());
    return {norvo.filePath(QStringLiteral("create-db.sh")), strict.filePath(QStringLiteral("create-db.sh")),
            strict.filePath(QStringLiteral("schema.sql")), strict.filePath(QStringLiteral("data.sql"))};
}

// Names a built fixture by the scripts it comes from, so an edited script never serves a stale file.
QString scriptsKey(Kind kind) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& name : scripts(kind)) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + file.fileName().toStdString());
        hash.addData(file.readAll());
    }
    return QString::fromLatin1(hash.result().toHex().left(12));
}

void create(Kind kind, const QString& path, const QString& charset = QString()) {
    const QString folder = kind == Kind::Strict ? strictFixturesDir() : fixturesDir();
    QStringList arguments{QDir(folder).filePath(QStringLiteral("create-db.sh")), path};
    if (kind == Kind::Schema) arguments << QStringLiteral("--no-data");

    QProcess process;
    if (!charset.isEmpty()) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("NORVO_CHARSET"), charset);
        process.setProcessEnvironment(ambiente);
    }
    process.start(QStringLiteral("/bin/sh"), arguments);
    const bool finished = process.waitForStarted() && process.waitForFinished(kProcessTimeoutMs);
    const QString errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (!finished) process.kill();
        throw std::runtime_error("creating the Norvo test database " + path.toStdString() +
                                 " failed: " + (errors.isEmpty() ? process.errorString() : errors).toStdString());
    }
}

// CTest runs every test case in a process of its own, so building the fixture once per process would
// cost each test about a second and a half. A built fixture is therefore kept in the build folder and
// shared by all processes; each one is written under a temporary name and renamed into place, so a
// process never sees half a file, and two processes building at once both end with a good one.
QString sharedFixture(Kind kind, const QTemporaryDir& fallback) {
    const QString prefix = kind == Kind::Data     ? QStringLiteral("norvo-data-")
                           : kind == Kind::Schema ? QStringLiteral("norvo-schema-")
                                                  : QStringLiteral("norvo-strict-");
    const QString name = prefix + scriptsKey(kind) + QStringLiteral(".fdb");
    QDir cache(QStringLiteral(VESTREL_FIXTURE_CACHE_DIR));
    if (!cache.mkpath(QStringLiteral("."))) {
        const QString path = fallback.filePath(name);
        create(kind, path);
        return path;
    }
    const QString path = cache.filePath(name);
    if (QFile::exists(path)) return path;

    const QString building = path + QStringLiteral(".%1.tmp").arg(::getpid());
    create(kind, building);
    if (!QFile::rename(building, path)) QFile::remove(building);  // another process got there first
    if (!QFile::exists(path)) throw std::runtime_error("cannot store the test database at " + path.toStdString());

    // Files built from earlier versions of the scripts serve no one any more.
    for (const QString& old : cache.entryList({prefix + QStringLiteral("*.fdb")}, QDir::Files))
        if (old != name) cache.remove(old);
    return path;
}

struct Fixtures {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/vestrel-norvo-XXXXXX")};
    std::once_flag fullBuilt;
    std::once_flag emptyBuilt;
    std::once_flag strictBuilt;
    QString full;
    QString empty;
    QString strict;
    std::atomic<int> copies{0};
};

Fixtures& fixtures() {
    // Lives until the process ends, so every copy handed out stays valid for the whole test run.
    static Fixtures instance;
    if (!instance.dir.isValid())
        throw std::runtime_error("cannot create a temporary folder: " + instance.dir.errorString().toStdString());
    return instance;
}

QString copyOf(const QString& source) {
    Fixtures& f = fixtures();
    const QString target = f.dir.filePath(QStringLiteral("norvo-%1.fdb").arg(++f.copies));
    if (!QFile::copy(source, target))
        throw std::runtime_error("cannot copy " + source.toStdString() + " to " + target.toStdString());
    return target;
}

}  // namespace

QString isqlProgram() {
    const QString fromEnvironment = qEnvironmentVariable("ISQL");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    const QString found = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    return found.isEmpty() ? QStringLiteral("isql-fb") : found;
}

QString fixturesDir() {
    return QStringLiteral(VESTREL_FIXTURES_DIR);
}

QString strictFixturesDir() {
    return QStringLiteral(VESTREL_STRICT_FIXTURES_DIR);
}

void createNorvoDatabase(const QString& path, bool withData) {
    create(withData ? Kind::Data : Kind::Schema, path);
}

QString freshNorvoDatabaseWithCharset(const QString& charset, bool withData) {
    Fixtures& f = fixtures();
    const QString path = f.dir.filePath(QStringLiteral("norvo-%1-%2.fdb").arg(charset).arg(++f.copies));
    create(withData ? Kind::Data : Kind::Schema, path, charset);
    return path;
}

QString freshNorvoDatabase() {
    Fixtures& f = fixtures();
    std::call_once(f.fullBuilt, [&f] { f.full = sharedFixture(Kind::Data, f.dir); });
    return copyOf(f.full);
}

QString freshEmptyNorvoDatabase() {
    Fixtures& f = fixtures();
    std::call_once(f.emptyBuilt, [&f] { f.empty = sharedFixture(Kind::Schema, f.dir); });
    return copyOf(f.empty);
}

QString freshStrictNorvoDatabase() {
    Fixtures& f = fixtures();
    std::call_once(f.strictBuilt, [&f] { f.strict = sharedFixture(Kind::Strict, f.dir); });
    return copyOf(f.strict);
}

int runIsql(const QString& db, const QString& sql, QString* out) {
    QProcess process;
    process.start(isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"),
                                  QStringLiteral("UTF8"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                  QStringLiteral("-password"), QStringLiteral("masterkey"), db});
    if (!process.waitForStarted()) {
        if (out) *out = process.errorString();
        return -1;
    }
    process.write(sql.toUtf8());
    if (!sql.endsWith(QLatin1Char('\n'))) process.write("\n");
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(kProcessTimeoutMs);
    if (out) {
        *out = QString::fromUtf8(process.readAllStandardOutput()) + QString::fromUtf8(process.readAllStandardError());
        if (out->contains(QLatin1String("opened with engine instance, incompatible")))
            out->append(QStringLiteral("\n(%1 is open in another process, perhaps through this test's own "
                                       "connection: the embedded engine lets one process open a database at a time)")
                            .arg(db));
    }
    if (!finished) {
        process.kill();
        process.waitForFinished();
        if (out) out->append(QStringLiteral("\nisql did not finish"));
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace testsupport
