// Arbitrary bytes as the settings file, then one key written: every value read before reads the same
// after (the written key reads what was written), and the file's bytes change only in the written key's
// line or in the lines added for it.
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "db/inifile.h"

namespace {

// Names found in the seed files, so the mutations keep meeting them.
const QStringList kSections{QStringLiteral("FB"), QStringLiteral("geral"), QStringLiteral("Seção"),
                            QStringLiteral("a")};
const QStringList kKeys{QStringLiteral("Database"), QStringLiteral("filtro_index"), QStringLiteral("Usuário"),
                        QStringLiteral("a"), QStringLiteral("b")};
// Values a write may bring: blanks, accents, a '=' and a ';', a line break (kept on one line).
const QStringList kValues{QString(),
                          QStringLiteral("1"),
                          QStringLiteral("ão"),
                          QStringLiteral("  lead"),
                          QStringLiteral("a=b;c"),
                          QStringLiteral("€uro"),
                          QStringLiteral("two\nlines")};

[[noreturn]] void fail(const char* what, const QByteArray& before, const QByteArray& after) {
    std::fprintf(stderr, "settings file: %s\n--- before (%lld bytes) ---\n%s\n--- after (%lld bytes) ---\n%s\n", what,
                 static_cast<long long>(before.size()), before.toHex(' ').constData(),
                 static_cast<long long>(after.size()), after.toHex(' ').constData());
    std::abort();
}

QString expectedRead(QString value) {
    value.replace(u'\n', u' ');
    qsizetype b = 0, e = value.size();
    while (b < e && value[b] == u' ') ++b;
    while (e > b && value[e - 1] == u' ') --e;
    return value.mid(b, e - b);
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool isUtf16(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// Apart from a common beginning and end, the old bytes left are part of one line and no more.
bool changesOneLineAtMost(const QByteArray& before, const QByteArray& after) {
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const QByteArray removed = before.mid(head, before.size() - head - tail);
    return !removed.contains('\n') && !removed.contains('\r');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // In memory: writes sync the file and its folder.
    static const QString path = QStringLiteral("/dev/shm/vestrel-fuzz-ini-%1.ini").arg(::getpid());
    const QString section = kSections[data[0] % kSections.size()];
    const QString key = kKeys[data[1] % kKeys.size()];
    const QString value = kValues[data[2] % kValues.size()];
    const QByteArray before(reinterpret_cast<const char*>(data) + 3, qsizetype(size - 3));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(before) != before.size()) std::abort();
    }

    db::IniFile ini(path);
    QList<std::optional<QString>> read;
    const QString absent = QStringLiteral("\x01absent");
    for (const QString& s : kSections)
        for (const QString& k : kKeys) {
            const QString v = ini.readString(s, k, absent);
            read.append(v == absent ? std::nullopt : std::optional<QString>(v));
        }
    try {
        ini.writeString(section, key, value);
    } catch (const db::IniWriteError& e) {
        // Refused, or taken for another program's rewrite: neither may happen to a file nobody else writes.
        fail(e.what(), before, fileBytes(path));
    }
    const QByteArray after = fileBytes(path);

    qsizetype i = 0;
    for (const QString& s : kSections)
        for (const QString& k : kKeys) {
            const QString v = ini.readString(s, k, absent);
            const bool written =
                s.compare(section, Qt::CaseInsensitive) == 0 && k.compare(key, Qt::CaseInsensitive) == 0;
            if (written) {
                if (v != expectedRead(value)) fail("the written key reads another value", before, after);
            } else if ((v == absent ? std::nullopt : std::optional<QString>(v)) != read[i]) {
                fail("another key changed", before, after);
            }
            ++i;
        }
    // A reader that comes afresh to the written file finds the same value, unless the write took away
    // the bytes that made the file Windows-1252 rather than UTF-8 (a new reader cannot know).
    const bool redecided =
        !isUtf16(before) && !QByteArrayView(before).isValidUtf8() && QByteArrayView(after).isValidUtf8();
    if (!redecided && db::IniFile(path).readString(section, key, absent) != expectedRead(value))
        fail("a new reader reads another value", before, after);
    if (!isUtf16(before) && !changesOneLineAtMost(before, after)) fail("bytes outside one line changed", before, after);
    return 0;
}
