#include "db/inifile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <thread>
#include <vector>

#include "db/conversions.h"
#include "db/textcodec.h"

namespace db {

namespace {

// The buffer Windows programs read a profile string into holds 2048 characters with the terminator.
constexpr qsizetype kMaxValueLength = 2047;

// A file system may keep times in ticks as coarse as two seconds (FAT, some network shares): a second
// change of the same size within one tick leaves size and times as they were. So a file whose times are
// this close to the moment it was read is not taken as unchanged on the strength of its times alone.
constexpr qint64 kClockTickNs = 2'000'000'000;

// Another program (the ERP) may rewrite the file in place: it empties it, then writes its text. A read
// that catches it in between, or sees it change while reading, reads again after a pause that doubles
// each time (1 ms, then 2, 4 ... 128 ms: about a quarter of a second in all), and after the last one
// takes what it finds: a file that stays empty that long was emptied on purpose.
constexpr int kReadAttempts = 9;
// A write whose file changed between reading it and replacing it starts again from the file as it is
// now; after this many tries it gives up rather than keep racing the other program.
constexpr int kWriteAttempts = 5;

enum class Encoding { Windows1252, Utf8, Utf16LE, Utf16BE };

bool isWide(Encoding e) {
    return e == Encoding::Utf16LE || e == Encoding::Utf16BE;
}

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

bool hasNonAscii(QByteArrayView bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
}

bool hasNonAscii(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

// The code units of one line: bytes, or UTF-16 units in the file's byte order.
struct Units {
    const char* data;
    Encoding encoding;

    char16_t operator[](qsizetype i) const {
        if (!isWide(encoding)) return static_cast<unsigned char>(data[i]);
        const auto a = static_cast<unsigned char>(data[2 * i]), b = static_cast<unsigned char>(data[2 * i + 1]);
        return encoding == Encoding::Utf16LE ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
    }
};

// What a line is, and where its name and value lie, in code units from the line's start.
struct Parts {
    enum class Kind : quint8 { Other, Blank, Section, Key };

    Kind kind = Kind::Other;
    qsizetype nameBegin = 0, nameEnd = 0;
    qsizetype equals = 0;  // the '=' of a key
    qsizetype valueBegin = 0, valueEnd = 0;
};

// The profile rules: a line whose first non-blank character is '[' and that has a ']' opens a section;
// ';' starts a comment; otherwise text before the first '=' is a key. Anything else is kept and ignored.
// Every character that matters is ASCII, and in the 8-bit encodings an ASCII byte never belongs to a
// longer character, so the bytes need no decoding to be told apart.
Parts classify(Units u, qsizetype size) {
    Parts p;
    qsizetype begin = 0, end = size;
    while (begin < end && isBlank(u[begin])) ++begin;
    while (end > begin && isBlank(u[end - 1])) --end;
    if (begin == end) {
        p.kind = Parts::Kind::Blank;
        return p;
    }
    auto trimmed = [&](qsizetype& b, qsizetype& e) {
        while (b < e && isBlank(u[b])) ++b;
        while (e > b && isBlank(u[e - 1])) --e;
    };
    if (u[begin] == u'[') {
        qsizetype close = end - 1;
        while (close > begin && u[close] != u']') --close;
        if (close > begin) {
            p.kind = Parts::Kind::Section;
            p.nameBegin = begin + 1;
            p.nameEnd = close;
            trimmed(p.nameBegin, p.nameEnd);
        }
        return p;
    }
    if (u[begin] == u';') return p;
    qsizetype eq = begin;
    while (eq < end && u[eq] != u'=') ++eq;
    if (eq == begin || eq == end) return p;
    p.kind = Parts::Kind::Key;
    p.nameBegin = begin;
    p.nameEnd = eq;
    trimmed(p.nameBegin, p.nameEnd);
    p.equals = eq;
    p.valueBegin = eq + 1;
    p.valueEnd = end;
    trimmed(p.valueBegin, p.valueEnd);
    return p;
}

struct Line {
    qsizetype start = 0;   // byte offset in the file
    qsizetype length = 0;  // bytes before the line ending
    quint8 eolLength = 0;  // bytes of "\r\n", "\n" or "\r"; 0 on a last line that has none
    Parts::Kind kind = Parts::Kind::Other;
};

// The settings file as its bytes and a list of lines into them. A write changes or inserts the bytes of
// one line (or two, for a new section) and shifts the lines after it; every other byte of the file stays
// exactly as it came, whatever it holds.
class Document {
public:
    Document(QByteArray content, Encoding encoding, qsizetype bomSize);

    const QByteArray& bytes() const { return content_; }
    Encoding encoding() const { return encoding_; }

    std::optional<QString> value(const QString& section, const QString& key) const;
    // False when the file's bytes stay as they were.
    bool setValue(const QString& section, const QString& key, const QString& value);

private:
    qsizetype unitSize() const { return isWide(encoding_) ? 2 : 1; }
    Units units(const Line& line) const { return {content_.constData() + line.start, encoding_}; }
    Parts parts(const Line& line) const { return classify(units(line), line.length / unitSize()); }
    QString decode(qsizetype start, qsizetype length) const;
    QByteArray encode(QStringView text) const;
    bool nameIs(const Line& line, qsizetype begin, qsizetype end, const QString& name) const;

    // Positions in sections_ and lines_.
    std::optional<qsizetype> findSection(const QString& section) const;
    qsizetype sectionEnd(qsizetype sectionPos) const;
    std::optional<qsizetype> findKey(qsizetype sectionPos, const QString& key) const;

    void replaceLine(qsizetype at, const QByteArray& text);
    void insertLine(qsizetype at, const QByteArray& text);
    void shiftFrom(qsizetype at, qsizetype delta);

    QByteArray content_;
    Encoding encoding_;
    qsizetype bomSize_;
    QByteArray newline_;
    std::vector<Line> lines_;
    std::vector<qsizetype> sections_;  // the section lines, in file order
};

Document::Document(QByteArray content, Encoding encoding, qsizetype bomSize)
    : content_(std::move(content)), encoding_(encoding), bomSize_(bomSize) {
    const qsizetype unit = unitSize();
    // An odd last byte of a UTF-16 file is no unit and belongs to no line: it stays the file's last byte,
    // and lines added at the end go before it, where the units keep their alignment.
    const qsizetype end = bomSize_ + (content_.size() - bomSize_) / unit * unit;
    const Units all{content_.constData() + bomSize_, encoding_};
    lines_.reserve(std::size_t(std::count(content_.cbegin(), content_.cend(), '\n')) + 1);
    bool newlineSeen = false;
    qsizetype pos = bomSize_;
    while (pos < end) {
        // A line ends at CR-LF, LF or a bare CR.
        qsizetype stop = pos;
        qsizetype eol = 0;
        if (unit == 1) {
            const char* from = content_.constData() + pos;
            const auto* lf = static_cast<const char*>(std::memchr(from, '\n', content_.size() - pos));
            const qsizetype limit = lf ? lf - content_.constData() : content_.size();
            const auto* cr = static_cast<const char*>(std::memchr(from, '\r', limit - pos));
            stop = cr ? cr - content_.constData() : limit;
            if (cr) {
                eol = (stop + 1 < content_.size() && content_[stop + 1] == '\n') ? 2 : 1;
            } else if (lf) {
                eol = 1;
            }
        } else {
            while (stop < end) {
                const char16_t c = all[(stop - bomSize_) / 2];
                if (c == u'\n' || c == u'\r') break;
                stop += 2;
            }
            if (stop < end) {
                const bool crlf =
                    all[(stop - bomSize_) / 2] == u'\r' && stop + 2 < end && all[(stop - bomSize_) / 2 + 1] == u'\n';
                eol = crlf ? 4 : 2;
            }
        }
        Line line{pos, stop - pos, quint8(eol), Parts::Kind::Other};
        line.kind = parts(line).kind;
        if (line.kind == Parts::Kind::Section) sections_.push_back(qsizetype(lines_.size()));
        lines_.push_back(line);
        if (!newlineSeen && eol > 0) {
            newline_ = content_.mid(stop, eol);
            newlineSeen = true;
        }
        pos = stop + eol;
    }
#ifdef Q_OS_WIN
    if (!newlineSeen) newline_ = encode(u"\r\n");
#else
    if (!newlineSeen) newline_ = encode(u"\n");
#endif
}

QString Document::decode(qsizetype start, qsizetype length) const {
    const char* p = content_.constData() + start;
    switch (encoding_) {
        case Encoding::Utf8:
            return QString::fromUtf8(p, length);
        case Encoding::Windows1252:
            return fromWindows1252(p, length);
        case Encoding::Utf16LE:
        case Encoding::Utf16BE: {
            // Unit by unit, so even a lone surrogate comes back as it was.
            const Units u{p, encoding_};
            QString text(length / 2, Qt::Uninitialized);
            for (qsizetype i = 0; i < text.size(); ++i) text[i] = QChar(u[i]);
            return text;
        }
    }
    return {};
}

QByteArray Document::encode(QStringView text) const {
    switch (encoding_) {
        case Encoding::Utf8:
            return text.toUtf8();
        case Encoding::Windows1252:
            return toWindows1252(text.toString());
        case Encoding::Utf16LE:
        case Encoding::Utf16BE: {
            QByteArray out(text.size() * 2, Qt::Uninitialized);
            for (qsizetype i = 0; i < text.size(); ++i) {
                const char16_t c = text[i].unicode();
                const char high = char(c >> 8), low = char(c & 0xFF);
                out[2 * i] = encoding_ == Encoding::Utf16LE ? low : high;
                out[2 * i + 1] = encoding_ == Encoding::Utf16LE ? high : low;
            }
            return out;
        }
    }
    return {};
}

// Names are mostly ASCII on both sides: those compare byte by byte, the rest as decoded text.
bool Document::nameIs(const Line& line, qsizetype begin, qsizetype end, const QString& name) const {
    const qsizetype unit = unitSize();
    const qsizetype start = line.start + begin * unit, length = (end - begin) * unit;
    if (unit == 1 && !hasNonAscii(QStringView(name))) {
        if (length != name.size()) return false;
        const char* p = content_.constData() + start;
        for (qsizetype i = 0; i < length; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            if (c >= 0x80) return false;
            if (QChar::toLower(char16_t(c)) != QChar::toLower(name[i].unicode())) return false;
        }
        return true;
    }
    return decode(start, length).compare(name, Qt::CaseInsensitive) == 0;
}

// A repeated section or key is shadowed by its first occurrence, for reads and writes alike.
std::optional<qsizetype> Document::findSection(const QString& section) const {
    for (qsizetype i = 0; i < qsizetype(sections_.size()); ++i) {
        const Line& line = lines_[sections_[i]];
        const Parts p = parts(line);
        if (nameIs(line, p.nameBegin, p.nameEnd, section)) return i;
    }
    return std::nullopt;
}

qsizetype Document::sectionEnd(qsizetype sectionPos) const {
    return sectionPos + 1 < qsizetype(sections_.size()) ? sections_[sectionPos + 1] : qsizetype(lines_.size());
}

std::optional<qsizetype> Document::findKey(qsizetype sectionPos, const QString& key) const {
    const qsizetype end = sectionEnd(sectionPos);
    for (qsizetype i = sections_[sectionPos] + 1; i < end; ++i) {
        const Line& line = lines_[i];
        if (line.kind != Parts::Kind::Key) continue;
        const Parts p = parts(line);
        if (nameIs(line, p.nameBegin, p.nameEnd, key)) return i;
    }
    return std::nullopt;
}

std::optional<QString> Document::value(const QString& section, const QString& key) const {
    const auto sectionPos = findSection(section);
    if (!sectionPos) return std::nullopt;
    const auto at = findKey(*sectionPos, key);
    if (!at) return std::nullopt;
    const Line& line = lines_[*at];
    const Parts p = parts(line);
    const qsizetype unit = unitSize();
    QString value = decode(line.start + p.valueBegin * unit, (p.valueEnd - p.valueBegin) * unit);
    if (value.size() > kMaxValueLength) {
        value.truncate(kMaxValueLength);
        if (value.back().isHighSurrogate()) value.chop(1);  // never half a character
    }
    return value;
}

void Document::shiftFrom(qsizetype at, qsizetype delta) {
    for (auto i = std::size_t(at); i < lines_.size(); ++i) lines_[i].start += delta;
}

void Document::replaceLine(qsizetype at, const QByteArray& text) {
    Line& line = lines_[at];
    content_.replace(line.start, line.length, text);
    const qsizetype delta = text.size() - line.length;
    line.length = text.size();
    line.kind = parts(line).kind;
    shiftFrom(at + 1, delta);
}

void Document::insertLine(qsizetype at, const QByteArray& text) {
    // Only a last line can lack its line ending, and it is about to stop being the last.
    if (at > 0 && lines_[at - 1].eolLength == 0) {
        Line& previous = lines_[at - 1];
        content_.insert(previous.start + previous.length, newline_);
        previous.eolLength = quint8(newline_.size());
    }
    const qsizetype start =
        at < qsizetype(lines_.size())
            ? lines_[at].start
            : (lines_.empty() ? bomSize_ : lines_.back().start + lines_.back().length + lines_.back().eolLength);
    content_.insert(start, text + newline_);
    shiftFrom(at, text.size() + newline_.size());
    Line line{start, text.size(), quint8(newline_.size()), Parts::Kind::Other};
    line.kind = parts(line).kind;
    lines_.insert(lines_.begin() + at, line);
    for (qsizetype& s : sections_)
        if (s >= at) ++s;
    if (line.kind == Parts::Kind::Section) {
        sections_.insert(std::upper_bound(sections_.begin(), sections_.end(), at), at);
    }
}

bool Document::setValue(const QString& section, const QString& key, const QString& value) {
    // One key is one line: a line break inside the value would start a line of its own.
    QString flat = value;
    flat.replace(u'\r', u' ').replace(u'\n', u' ');

    const auto sectionPos = findSection(section);
    if (!sectionPos) {
        if (!lines_.empty() && lines_.back().kind != Parts::Kind::Blank) insertLine(qsizetype(lines_.size()), {});
        insertLine(qsizetype(lines_.size()), encode(QString(QLatin1Char('[') + section + QLatin1Char(']'))));
        insertLine(qsizetype(lines_.size()), encode(QString(key + QLatin1Char('=') + flat)));
        return true;
    }

    if (const auto at = findKey(*sectionPos, key)) {
        // Keep everything up to the value as it is: the key's own spelling and the blanks around '='.
        // A value that brings blanks of its own takes the place of those after '=', or they would add up
        // at every write.
        const Line& line = lines_[*at];
        const Parts p = parts(line);
        const Units u = units(line);
        qsizetype keep = p.equals + 1;
        if (flat.isEmpty() || !isBlank(flat.front().unicode())) {
            while (keep < line.length / unitSize() && isBlank(u[keep])) ++keep;
        }
        const QByteArray text = content_.mid(line.start, keep * unitSize()) + encode(flat);
        if (text.size() == line.length &&
            std::memcmp(text.constData(), content_.constData() + line.start, std::size_t(line.length)) == 0)
            return false;
        replaceLine(*at, text);
        return true;
    }

    // After the section's last non-blank line, so the blank lines that part it from the next stay there.
    qsizetype at = sectionEnd(*sectionPos);
    while (at > sections_[*sectionPos] + 1 && lines_[at - 1].kind == Parts::Kind::Blank) --at;
    insertLine(at, encode(QString(key + QLatin1Char('=') + flat)));
    return true;
}

// ---- The file on disk ------------------------------------------------------------------------------------

struct FileDescriptor {
    int fd = -1;
    FileDescriptor() = default;
    explicit FileDescriptor(int f) : fd(f) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, std::size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Rewrites the file where it stands: its inode, owner, mode, links and attributes stay. Not atomic, so
// only where a new file cannot take its place; the room is taken first, so a full disk refuses before a
// byte of the old text is touched.
bool writeInPlace(int fd, const QByteArray& bytes, off_t oldSize) {
    if (bytes.size() > oldSize && ::fallocate(fd, 0, 0, off_t(bytes.size())) != 0 && errno != EOPNOTSUPP) return false;
    return writeAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0;
}

QByteArray folderOf(const QByteArray& file) {
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0) return ".";
    return slash == 0 ? QByteArray("/") : file.left(slash);
}

// Reads the whole file into one buffer of the size it had; nothing when it cannot be read.
std::optional<QByteArray> readBytes(int fd, off_t sizeHint) {
    QByteArray bytes(qsizetype(sizeHint) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(bytes.size() * 2);  // it grew meanwhile
        const ssize_t n = ::read(fd, bytes.data() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

// The file still holds `expected`, the bytes the new text was made from (a missing file holds nothing).
bool stillHolds(const QByteArray& file, const QByteArray& expected) {
    const FileDescriptor fd(::open(file.constData(), O_RDONLY | O_CLOEXEC));
    if (fd.fd < 0) return errno == ENOENT && expected.isEmpty();
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0 || st.st_size != expected.size()) return false;
    const std::optional<QByteArray> bytes = readBytes(fd.fd, st.st_size);
    return bytes && *bytes == expected;
}

// Extended attributes or an access list on the file, which a new file in its place would not have. The
// security label is not counted: every file has one where labels are kept, and a new file gets the one
// its folder gives, as the old one did.
bool hasAttributes(int fd) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size <= 0) return false;
    QByteArray names(qsizetype(size), '\0');
    const ssize_t got = ::flistxattr(fd, names.data(), std::size_t(names.size()));
    if (got < 0) return true;  // they grew meanwhile: there are some
    for (const QByteArray& name : names.left(got).split('\0'))
        if (!name.isEmpty() && name != "security.selinux") return true;
    return false;
}

enum class Store { Done, Refused, Changed };

// Replaces the file's content, provided the file still holds `expected`: what the new text was made from.
// Otherwise it returns Changed and leaves the file alone, for the caller to read it again and remake its
// change, since replacing it would undo what another program wrote in between (or, had the read caught
// that program's rewrite half done, keep only that half).
//
// Where the folder takes a new file, the text goes into a temporary file beside it that then takes its
// place in one step, so a crash never leaves half a settings file; the new file gets the old one's owner
// and mode. Where that cannot be done without changing what the file is (a folder that refuses new files,
// an owner this user cannot give, a file with more than one name, extended attributes or an access list,
// a mount point), it is written in place. Returns Refused when the system refuses the write.
Store storeBytes(const QString& path, const QByteArray& bytes, const QByteArray& expected) {
    const QByteArray given = QFile::encodeName(path);
    auto written = [](bool ok) { return ok ? Store::Done : Store::Refused; };
    // Write what the path leads to: the file behind a symbolic link, not the link.
    QByteArray target = given;
    if (char* real = ::realpath(given.constData(), nullptr)) {
        target = real;
        std::free(real);
    } else {
        struct stat link {};
        if (::lstat(given.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
            // A link to a file not there yet: create it through the link.
            const FileDescriptor created(::open(given.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
            if (created.fd < 0) return Store::Refused;
            if (!stillHolds(given, expected)) return Store::Changed;
            return written(writeInPlace(created.fd, bytes, 0));
        }
    }

    struct stat st {};
    const bool exists = ::stat(target.constData(), &st) == 0;
    FileDescriptor original;
    auto inPlace = [&] {
        if (!exists) return Store::Refused;
        if (!stillHolds(target, expected)) return Store::Changed;
        return written(writeInPlace(original.fd, bytes, st.st_size));
    };
    if (exists) {
        // A file the system will not let this user write stays as it is, even where the folder would
        // let a new file take its place.
        if (!S_ISREG(st.st_mode)) return Store::Refused;
        original.fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
        if (original.fd < 0) return Store::Refused;
        if (st.st_nlink > 1 || hasAttributes(original.fd)) return inPlace();
    }

    const QByteArray prefix = folderOf(target) + "/." + target.mid(target.lastIndexOf('/') + 1) + '.';
    QByteArray tempName;
    FileDescriptor temp;
    for (int attempt = 0; attempt < 16 && temp.fd < 0; ++attempt) {
        tempName = prefix + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // 0666 through the umask and the folder's default rights, as any new file of this user.
        temp.fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temp.fd < 0 && errno != EEXIST) break;
    }
    if (temp.fd < 0) return inPlace();

    auto discard = [&] {
        ::close(temp.fd);
        temp.fd = -1;
        ::unlink(tempName.constData());
    };
    if (exists) {
        struct stat made {};
        const bool ownerKept =
            ::fstat(temp.fd, &made) == 0 &&
            ((made.st_uid == st.st_uid && made.st_gid == st.st_gid) || ::fchown(temp.fd, st.st_uid, st.st_gid) == 0);
        if (!ownerKept || ::fchmod(temp.fd, st.st_mode & 07777) != 0) {
            discard();
            return inPlace();
        }
    }
    if (!writeAll(temp.fd, bytes) || ::fsync(temp.fd) != 0) {
        discard();
        return Store::Refused;
    }
    ::close(temp.fd);
    temp.fd = -1;
    // As late as can be, so that the moment in which another program's write could still be lost is
    // as short as can be.
    if (!stillHolds(target, expected)) {
        ::unlink(tempName.constData());
        return Store::Changed;
    }
    if (::rename(tempName.constData(), target.constData()) != 0) {
        ::unlink(tempName.constData());
        return inPlace();
    }
    // The rename itself lives in the folder.
    const FileDescriptor folder(::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd >= 0) ::fsync(folder.fd);
    return Store::Done;
}

// What tells one state of the file from another without reading it.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{}, changed{};

    static Stamp of(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }

    bool operator==(const Stamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

qint64 nanoseconds(const timespec& t) {
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

struct IniFile::Cache {
    std::optional<Document> document;
    Stamp stamp;
    // The stamp alone shows the document still matches the file (see refresh()).
    bool trusted = false;
    // The encoding of an 8-bit file, once decided; the file's own byte order mark overrules it.
    std::optional<Encoding> decided;

    Document* refresh(const QString& path);
    Document parse(QByteArray bytes);
};

// Reads the file when it may have changed since it was last read or written. The stamp (device, inode,
// size, modification and status-change times) changes with every write by anyone (a replacement, an
// edit in place, even one that puts the old modification time back, which moves the status-change
// time), except a second write within one tick of a coarse file system clock. So the stamp is trusted
// only when the file's times were at least a tick old when it was read; otherwise the next read reads
// the bytes again and parses them only when they differ. Reading 50 MB and comparing costs a few
// milliseconds; parsing them was what made every read slow.
//
// A read is taken for the whole file only when the file held still while it was read, and when it is
// not an empty (or missing) file where the store last saw text: that may be another program's rewrite
// caught half done. Either reads again (see kReadAttempts).
Document* IniFile::Cache::refresh(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 1;; ++attempt) {
        const bool lastTry = attempt == kReadAttempts;
        auto pause = [attempt] { std::this_thread::sleep_for(std::chrono::milliseconds(1 << (attempt - 1))); };
        const bool hadText = document && !document->bytes().isEmpty();

        struct stat st {};
        if (::stat(name.constData(), &st) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) return nullptr;
            if (hadText && !lastTry) {
                pause();
                continue;
            }
            document.emplace(QByteArray(), decided.value_or(Encoding::Windows1252), 0);
            trusted = false;
            return &*document;
        }
        if (document && trusted && Stamp::of(st) == stamp) return &*document;

        const FileDescriptor file(::open(name.constData(), O_RDONLY | O_CLOEXEC));
        struct stat before {
        }, after{};
        if (file.fd < 0 || ::fstat(file.fd, &before) != 0 || !S_ISREG(before.st_mode)) return nullptr;
        std::optional<QByteArray> bytes = readBytes(file.fd, before.st_size);
        if (!bytes || ::fstat(file.fd, &after) != 0) return nullptr;
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const qint64 newest = std::max(nanoseconds(before.st_mtim), nanoseconds(before.st_ctim));

        const bool heldStill = Stamp::of(after) == Stamp::of(before);
        if ((!heldStill || (bytes->isEmpty() && hadText)) && !lastTry) {
            pause();
            continue;
        }

        if (!document || document->bytes() != *bytes) document.emplace(parse(std::move(*bytes)));
        stamp = Stamp::of(before);
        trusted = heldStill && nanoseconds(now) - newest > kClockTickNs;
        return &*document;
    }
}

Document IniFile::Cache::parse(QByteArray bytes) {
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) {
        decided = Encoding::Utf8;
        return Document(std::move(bytes), Encoding::Utf8, 3);
    }
    if (view.startsWith("\xFF\xFE")) return Document(std::move(bytes), Encoding::Utf16LE, 2);
    if (view.startsWith("\xFE\xFF")) return Document(std::move(bytes), Encoding::Utf16BE, 2);
    // Plain ASCII reads the same either way and leaves the question open.
    if (!decided && hasNonAscii(view)) decided = view.isValidUtf8() ? Encoding::Utf8 : Encoding::Windows1252;
    return Document(std::move(bytes), decided.value_or(Encoding::Windows1252), 0);
}

IniWriteError::IniWriteError(const QString& nativePath, Reason reason)
    : std::runtime_error((reason == Reason::KeptChanging
                              ? QStringLiteral("Unable to write to %1: another program kept changing it")
                              : QStringLiteral("Unable to write to %1"))
                             .arg(nativePath)
                             .toStdString()) {}

IniFile::IniFile(QString path) : path_(std::move(path)), cache_(std::make_unique<Cache>()) {}

IniFile::~IniFile() = default;

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    const Document* doc = cache_->refresh(path_);
    if (!doc) return defaultValue;
    return doc->value(section, key).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    const auto number = parseStrictInteger(readString(section, key, QString()));
    return number ? *number != 0 : defaultValue;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QString nativePath = QDir::toNativeSeparators(QFileInfo(path_).absoluteFilePath());
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        // A file we cannot read must not be replaced by one that holds only the new key.
        Document* doc = cache_->refresh(path_);
        if (!doc) throw IniWriteError(nativePath);
        const QByteArray read = doc->bytes();
        if (!doc->setValue(section, key, value)) return;

        switch (storeBytes(path_, doc->bytes(), read)) {
            case Store::Refused:
                cache_->document.reset();
                throw IniWriteError(nativePath);
            case Store::Changed:
                // The document now holds a text the file never had: the next refresh reads the file.
                cache_->trusted = false;
                continue;
            case Store::Done:
                break;
        }
        // The first accented text this program writes into a plain-ASCII file decides it, as the ERP's.
        if (!cache_->decided && !isWide(doc->encoding()) &&
            (hasNonAscii(section) || hasNonAscii(key) || hasNonAscii(QStringView(value))))
            cache_->decided = doc->encoding();
        // Just written, so within the tick in which another write would leave the same stamp.
        struct stat st {};
        cache_->trusted = false;
        if (::stat(QFile::encodeName(path_).constData(), &st) == 0) cache_->stamp = Stamp::of(st);
        return;
    }
    throw IniWriteError(nativePath, IniWriteError::Reason::KeptChanging);
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeInteger(const QString& section, const QString& key, qint64 value) {
    writeString(section, key, QString::number(value));
}

}  // namespace db
