/*
 * Runs a private Firebird server from a temporary folder. The constructor links the installation's
 * entries into that folder and copies intl. It writes an empty databases.conf and a firebird.conf
 * naming a security database, then creates that database with isql through the embedded engine
 * before any server exists. `start` picks a free loopback port and hands it to `startOnPort`.
 * `startOnPort` appends the port lines to firebird.conf, launches the program and polls until the
 * port accepts a connection. `restart` reuses `port_`, and `stop` ends and drops `process_`, the
 * one process all these methods share.
 */
#include "firebirdserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <stdexcept>

#include "testdatabase.h"

namespace testsupport {

namespace {

// Used by `start`, which takes a new port on each attempt, and by `restart`, which keeps the same
// port.
constexpr int kStartAttempts = 3;
// How long one attempt of `startOnPort` waits for the port to accept before giving up on that
// attempt.
constexpr auto kStartPatience = std::chrono::seconds(30);
constexpr int kStopPatienceMs = 10'000;

// Marked noreturn so `installationRoot` and `serverProgram` can end with `fail` and need no return
// after it.
[[noreturn]] void fail(const QString& why) {
    throw std::runtime_error("Firebird test server: " + why.toStdString());
}

// The installation's root folder (messages, plugins, character sets), whose entries the server's own
// root folder links to.
QString installationRoot() {
    // /opt/firebird is tried first, then each /usr/lib/<arch>/firebird/3.0, for example
    // /usr/lib/x86_64-linux-gnu/firebird/3.0. firebird.msg marks the one to use.
    QStringList candidates{QStringLiteral("/opt/firebird")};
    for (const QString& arch : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidates << QStringLiteral("/usr/lib/%1/firebird/3.0").arg(arch);
    for (const QString& c : candidates)
        if (QFileInfo::exists(c + QStringLiteral("/firebird.msg"))) return c;
    fail(QStringLiteral("no Firebird 3 installation found (install firebird3.0-server)"));
}

QString serverProgram(const QString& root) {
    // The system's /usr/sbin/firebird is preferred over the installation's bin/firebird.
    for (const QString& p : {QStringLiteral("/usr/sbin/firebird"), root + QStringLiteral("/bin/firebird")})
        if (QFileInfo(p).isExecutable()) return p;
    fail(QStringLiteral("the server program is missing (install firebird3.0-server)"));
}

// A port nobody listens on now. Another process may take it before the server does; start() then tries
// again with another.
quint16 freePort() {
    // The address is zeroed, so sin_port is 0 and bind lets the kernel choose a port; getsockname
    // reads the port back. The socket is closed so the server can bind that port itself.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) fail(QStringLiteral("no socket"));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(s);
    if (!ok) fail(QStringLiteral("no free port on 127.0.0.1"));
    return ntohs(address.sin_port);
}

// A successful connect is the readiness probe for the server: something is listening on that
// loopback port.
bool accepts(quint16 port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
}

// Doubles each quote inside the text: O'Neil with ' gives 'O''Neil'. Single quotes are used for
// string literals, double quotes for user names kept case-exact.
QString quoted(QString text, QChar quote) {
    text.replace(quote, QString(2, quote));
    return quote + text + quote;
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

// Every process of the server and its tools reads its settings from `folder`, never from the system's,
// and runs under a UTF-8 locale whatever the test's own, as a shop's server does: the tests vary the
// client's locale, not the server's.
QProcessEnvironment environmentFor(const QString& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), folder);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return env;
}

}  // namespace

FirebirdServer::FirebirdServer(const QList<User>& users)
    : dir_(QDir::tempPath() + QStringLiteral("/vestrel-fbserver-XXXXXX")) {
    if (!dir_.isValid()) fail(QStringLiteral("cannot create a temporary folder: ") + dir_.errorString());
    const QString root = installationRoot();
    const QDir own(dir_.path());
    for (const QFileInfo& entry : QDir(root).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // These two are skipped because the folder gets its own versions, written below.
        if (entry.fileName() == QLatin1String("firebird.conf") || entry.fileName() == QLatin1String("databases.conf"))
            continue;
        if (entry.fileName() == QLatin1String("intl")) {
            // The character sets' module is refused through a link: copy it (about 1 MB).
            own.mkdir(QStringLiteral("intl"));
            for (const QFileInfo& file : QDir(entry.absoluteFilePath()).entryInfoList(QDir::Files))
                if (!QFile::copy(file.absoluteFilePath(), own.filePath(QStringLiteral("intl/") + file.fileName())))
                    fail(QStringLiteral("cannot copy %1").arg(file.absoluteFilePath()));
            continue;
        }
        if (!QFile::link(entry.absoluteFilePath(), own.filePath(entry.fileName())))
            fail(QStringLiteral("cannot link %1").arg(entry.absoluteFilePath()));
    }
    // An empty databases.conf defines no aliases, so clients name databases by full path.
    writeFile(own.filePath(QStringLiteral("databases.conf")), {});

    // The security database, made through the embedded engine before the server runs.
    QString script =
        QStringLiteral("create database %1 user 'SYSDBA';\ncreate user SYSDBA password %2;\n")
            .arg(quoted(own.filePath(QStringLiteral("security3.fdb")), u'\''), quoted(sysdbaPassword(), u'\''));
    for (const User& u : users)
        script += QStringLiteral("create user %1 password %2;\n").arg(quoted(u.name, u'"'), quoted(u.password, u'\''));
    script += QStringLiteral("commit;\n");
    // This must be written before isql runs: isql, through FIREBIRD, reads this file and so places
    // SYSDBA and the users in security3.fdb.
    writeFile(own.filePath(QStringLiteral("firebird.conf")),
              QStringLiteral("SecurityDatabase = %1\nAuthServer = Srp\nUserManager = Srp\n")
                  .arg(own.filePath(QStringLiteral("security3.fdb")))
                  .toUtf8());
    QProcess isql;
    isql.setProcessEnvironment(environmentFor(dir_.path()));
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // -bail stops at the first failing statement, which gives a nonzero exit code. -ch UTF8
    // matches the script's encoding.
    isql.start(isqlProgram(),
               {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"), QStringLiteral("UTF8")});
    isql.write(script.toUtf8());
    isql.closeWriteChannel();
    // The merged output becomes the reason in the exception.
    if (!isql.waitForFinished(120'000) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        fail(QStringLiteral("cannot create the security database: ") + QString::fromUtf8(isql.readAll()));
    // Started only now, once the security database exists.
    start();
}

FirebirdServer::~FirebirdServer() {
    stop();
}

QString FirebirdServer::sysdbaPassword() {
    return QStringLiteral("chave-de-teste");
}

qint64 FirebirdServer::pid() const {
    // 0 when no server process is held, either after `stop` or after a failed start.
    return process_ ? process_->processId() : 0;
}

QString FirebirdServer::folder() const {
    return dir_.path();
}

QString FirebirdServer::connectionString(const QString& path) const {
    return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(path);
}

QString FirebirdServer::copyNorvoDatabase(const QString& relativePath) const {
    const QString target = QDir(dir_.path()).filePath(relativePath);
    // QFile::copy does not overwrite, so copying to a relativePath that already exists fails here.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(freshNorvoDatabase(), target))
        fail(QStringLiteral("cannot copy the Norvo database to %1").arg(target));
    return target;
}

void FirebirdServer::start() {
    QString lastOutput;
    // A new port on each attempt, since another process may have taken the last one between
    // `freePort` and the server's bind.
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        port_ = freePort();
        if (startOnPort(&lastOutput)) return;
    }
    fail(QStringLiteral("the server did not come up on 127.0.0.1: ") + lastOutput);
}

void FirebirdServer::restart() {
    stop();
    QString lastOutput;
    // The port may still be held for a moment by the connections the stopped server closed.
    for (int attempt = 0; attempt < kStartAttempts; ++attempt)
        if (startOnPort(&lastOutput)) return;
    fail(QStringLiteral("the server did not come back on port %1: ").arg(port_) + lastOutput);
}

bool FirebirdServer::startOnPort(QString* output) {
    const QString root = installationRoot();
    const QString program = serverProgram(root);
    const QString conf = QDir(dir_.path()).filePath(QStringLiteral("firebird.conf"));
    QFile base(conf);
    if (!base.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read ") + conf);
    QByteArray common = base.readAll();
    base.close();
    // The lines of an earlier start give way to this one's.
    const qsizetype own = common.indexOf("RemoteServicePort");
    if (own >= 0) common.truncate(own);
    writeFile(conf,
              common + QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nServerMode = Super\n")
                           .arg(port_)
                           .toUtf8());
    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(environmentFor(dir_.path()));
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // A test that dies takes its server with it.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_->start(program, {});
    if (!process_->waitForStarted()) fail(QStringLiteral("cannot run %1: %2").arg(program, process_->errorString()));
    const auto deadline = std::chrono::steady_clock::now() + kStartPatience;
    // Polls roughly every 50 ms. waitForFinished doubles as the sleep and returns early when the
    // server exits, which ends the loop.
    while (std::chrono::steady_clock::now() < deadline && process_->state() == QProcess::Running) {
        if (accepts(port_)) return true;
        process_->waitForFinished(50);
    }
    *output = QString::fromUtf8(process_->readAll());
    // Returning false lets `start` or `restart` try again.
    stop();
    return false;
}

void FirebirdServer::stop() {
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        // After 10 seconds without exit, SIGKILL, then an unbounded wait for the process to end.
        if (!process_->waitForFinished(kStopPatienceMs)) {
            process_->kill();
            process_->waitForFinished();
        }
    }
    // Resetting makes `pid` return 0 and turns a second `stop`, such as the destructor's, into a
    // no-op.
    process_.reset();
}

}  // namespace testsupport
