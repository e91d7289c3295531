#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

namespace db {

// The settings file could not be written. what() is "Unable to write to <path>", the file's full native
// path, when the operating system refused the write, and that followed by ": another program kept
// changing it" when another program's writes kept getting in between; it is shown to the operator as it
// is.
class IniWriteError : public std::runtime_error {
public:
    enum class Reason { Refused, KeptChanging };

    explicit IniWriteError(const QString& nativePath, Reason reason = Reason::Refused);

    QString text() const { return QString::fromUtf8(what()); }
};

// The settings file shared with the ERP, kept by the rules of Windows profile files: section and key
// names match without regard to case, values are read trimmed and cut at 2047 characters, and a write
// touches only the one line it changes (or adds), so lines the program does not know, comments, line
// endings and the file's encoding all survive.
//
// Every read sees the file as it is now, whoever changed it: the parsed file is kept between calls, but
// only while the file's identity, size and times show it unchanged (see refresh() in the source). The
// ERP rewrites the file in place, emptying it first: a read that catches the file changing, or empty
// where it had text, reads it again. A write reaches the file at once, and only when it changes the
// file's bytes; it replaces the file only while the file still holds what the change was made from, and
// otherwise makes the change again on the file as it is now. Reading never fails (a missing or
// unreadable file or key gives the default); a refused write, or one that other writes kept getting in
// the way of, throws IniWriteError.
//
// The encoding is decided once, the first time the file's bytes need one: a byte order mark (UTF-8,
// UTF-16 either way round) says it; otherwise a file of valid UTF-8 with non-ASCII bytes is UTF-8 and
// any other is the ERP's Windows-1252. Later reads and writes keep that decision.
//
// One thread at a time: the program uses it from the user-interface thread only.
class IniFile {
public:
    explicit IniFile(QString path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    QString path() const { return path_; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // True for a whole number other than 0, false for 0, the default for anything else.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeInteger(const QString& section, const QString& key, qint64 value);

private:
    struct Cache;

    QString path_;
    std::unique_ptr<Cache> cache_;
};

}  // namespace db
