#include "db/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <algorithm>
#include <optional>

#include "db/conversions.h"
#include "db/textcodec.h"

namespace db {

namespace {

// The buffer Windows programs read a profile string into holds 2048 characters with the terminator.
constexpr qsizetype kMaxValueLength = 2047;
constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");

#ifdef Q_OS_WIN
constexpr QByteArrayView kNativeNewline("\r\n");
#else
constexpr QByteArrayView kNativeNewline("\n");
#endif

struct Line {
    enum class Kind { Other, Blank, Section, Key };

    QByteArray bytes;  // as in the file, without the line ending
    QByteArray eol;    // "\r\n", "\n", or nothing on a last line that has none
    Kind kind = Kind::Other;
    QString name;   // section or key name, trimmed
    QString value;  // trimmed value of a key line
};

// The settings file as lines of raw bytes. Only the lines a write changes or adds are re-encoded; every
// other line goes back to the file exactly as it came.
class Document {
public:
    // A missing file is an empty document; an existing one that cannot be read gives nothing.
    static std::optional<Document> load(const QString& path);

    QByteArray bytes() const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);

private:
    void parse(QByteArrayView content);
    Line makeLine(QByteArray bytes, QByteArray eol) const;
    QString decode(QByteArrayView bytes) const;
    QByteArray encode(QStringView text) const;

    std::optional<qsizetype> findSection(const QString& section) const;
    qsizetype sectionEnd(qsizetype header) const;
    std::optional<qsizetype> findKey(qsizetype header, const QString& key) const;
    void insertLine(qsizetype at, Line line);

    QByteArray bom_;
    // A file in valid UTF-8 that shows it (a byte order mark or a non-ASCII character) is UTF-8. Any
    // other file, a new one included, is the ERP's: Windows-1252. Writing UTF-8 into a plain-ASCII file
    // would turn it into a mix of both encodings the first time the ERP stores an accented value.
    bool utf8_ = false;
    QByteArray newline_{kNativeNewline.toByteArray()};
    QList<Line> lines_;
};

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<Document> Document::load(const QString& path) {
    Document doc;
    QFile file(path);
    if (!file.exists()) return doc;
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    doc.parse(file.readAll());
    return doc;
}

void Document::parse(QByteArrayView content) {
    if (content.startsWith(kUtf8Bom)) {
        bom_ = kUtf8Bom.toByteArray();
        content = content.sliced(kUtf8Bom.size());
    }
    const bool nonAscii = std::any_of(content.begin(), content.end(), [](char c) { return (c & 0x80) != 0; });
    utf8_ = isValidUtf8(content.data(), content.size()) && (nonAscii || !bom_.isEmpty());

    bool newlineSeen = false;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        QByteArray eol;
        if (end < 0) {
            end = content.size();
        } else if (end > start && content[end - 1] == '\r') {
            --end;
            eol = "\r\n";
        } else {
            eol = "\n";
        }
        if (!newlineSeen && !eol.isEmpty()) {
            newline_ = eol;
            newlineSeen = true;
        }
        const qsizetype next = end + eol.size();
        lines_.append(makeLine(content.sliced(start, end - start).toByteArray(), std::move(eol)));
        start = next;
    }
}

// The profile rules: a line whose first non-blank character is '[' and that has a ']' opens a section;
// ';' starts a comment; otherwise text before the first '=' is a key. Anything else is kept and ignored.
Line Document::makeLine(QByteArray bytes, QByteArray eol) const {
    Line line;
    line.bytes = std::move(bytes);
    line.eol = std::move(eol);
    const QString text = decode(line.bytes);
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty()) {
        line.kind = Line::Kind::Blank;
    } else if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.lastIndexOf(u']');
        if (close > 0) {
            line.kind = Line::Kind::Section;
            line.name = trimmed.sliced(1, close - 1).trimmed().toString();
        }
    } else if (!trimmed.startsWith(u';')) {
        const qsizetype eq = trimmed.indexOf(u'=');
        if (eq > 0) {
            line.kind = Line::Kind::Key;
            line.name = trimmed.first(eq).trimmed().toString();
            line.value = trimmed.sliced(eq + 1).trimmed().toString();
        }
    }
    return line;
}

QString Document::decode(QByteArrayView bytes) const {
    return utf8_ ? QString::fromUtf8(bytes) : fromWindows1252(bytes.data(), bytes.size());
}

QByteArray Document::encode(QStringView text) const {
    return utf8_ ? text.toUtf8() : toWindows1252(text.toString());
}

QByteArray Document::bytes() const {
    QByteArray out = bom_;
    for (const Line& line : lines_) out += line.bytes + line.eol;
    return out;
}

// A repeated section or key is shadowed by its first occurrence, for reads and writes alike.
std::optional<qsizetype> Document::findSection(const QString& section) const {
    for (qsizetype i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Kind::Section && sameName(lines_[i].name, section)) return i;
    return std::nullopt;
}

qsizetype Document::sectionEnd(qsizetype header) const {
    qsizetype i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Kind::Section) ++i;
    return i;
}

std::optional<qsizetype> Document::findKey(qsizetype header, const QString& key) const {
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (lines_[i].kind == Line::Kind::Key && sameName(lines_[i].name, key)) return i;
    return std::nullopt;
}

std::optional<QString> Document::value(const QString& section, const QString& key) const {
    const auto header = findSection(section);
    if (!header) return std::nullopt;
    const auto at = findKey(*header, key);
    if (!at) return std::nullopt;
    QString value = lines_[*at].value;
    if (value.size() > kMaxValueLength) {
        value.truncate(kMaxValueLength);
        if (value.back().isHighSurrogate()) value.chop(1);  // never half a character
    }
    return value;
}

void Document::insertLine(qsizetype at, Line line) {
    // Only a last line can lack its line ending, and it is about to stop being the last.
    if (at > 0 && lines_[at - 1].eol.isEmpty()) lines_[at - 1].eol = newline_;
    lines_.insert(at, std::move(line));
}

void Document::setValue(const QString& section, const QString& key, const QString& value) {
    // One key is one line: a line break inside the value would start a line of its own.
    QString flat = value;
    flat.replace(u'\r', u' ').replace(u'\n', u' ');

    const auto header = findSection(section);
    if (!header) {
        if (!lines_.isEmpty()) {
            if (lines_.back().eol.isEmpty()) lines_.back().eol = newline_;
            if (lines_.back().kind != Line::Kind::Blank) lines_.append(makeLine({}, newline_));
        }
        lines_.append(makeLine('[' + encode(section) + ']', newline_));
        lines_.append(makeLine(encode(key) + '=' + encode(flat), newline_));
        return;
    }

    if (const auto at = findKey(*header, key)) {
        // Keep everything up to the value as it is: the key's own spelling and the blanks around '='.
        // '=' is one byte in both encodings and never part of a longer sequence.
        Line& line = lines_[*at];
        qsizetype valueStart = line.bytes.indexOf('=') + 1;
        while (valueStart < line.bytes.size() && (line.bytes[valueStart] == ' ' || line.bytes[valueStart] == '\t'))
            ++valueStart;
        line = makeLine(line.bytes.left(valueStart) + encode(flat), line.eol);
        return;
    }

    // After the section's last non-blank line, so the blank lines that part it from the next stay there.
    qsizetype at = sectionEnd(*header);
    while (at > *header + 1 && lines_[at - 1].kind == Line::Kind::Blank) --at;
    insertLine(at, makeLine(encode(key) + '=' + encode(flat), newline_));
}

}  // namespace

IniWriteError::IniWriteError(const QString& nativePath)
    : std::runtime_error(QStringLiteral("Unable to write to %1").arg(nativePath).toStdString()) {}

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    const auto doc = Document::load(path_);
    if (!doc) return defaultValue;
    return doc->value(section, key).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    const auto number = parseStrictInteger(readString(section, key, QString()));
    return number ? *number != 0 : defaultValue;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QString nativePath = QDir::toNativeSeparators(QFileInfo(path_).absoluteFilePath());
    // A file we cannot read must not be replaced by one that holds only the new key.
    auto doc = Document::load(path_);
    if (!doc) throw IniWriteError(nativePath);
    doc->setValue(section, key, value);

    const QByteArray bytes = doc->bytes();
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw IniWriteError(nativePath);
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeInteger(const QString& section, const QString& key, qint64 value) {
    writeString(section, key, QString::number(value));
}

}  // namespace db
