#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// The operating system refused to write the settings file. what() is "Unable to write to <path>", the
// file's full native path, and is shown to the operator as it is.
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString& nativePath);

    QString text() const { return QString::fromUtf8(what()); }
};

// The settings file shared with the ERP, kept by the rules of Windows profile files: section and key
// names match without regard to case, values are read trimmed and cut at 2047 characters, and a write
// touches only the one line it changes (or adds), so lines the program does not know, comments, line
// endings and the file's encoding all survive.
//
// Nothing is cached: every read goes to the file, every write reaches it at once through a temporary
// file and an atomic rename. Reading never fails (a missing file or key gives the default); a refused
// write throws IniWriteError.
class IniFile {
public:
    explicit IniFile(QString path);

    QString path() const { return path_; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // True for a whole number other than 0, false for 0, the default for anything else.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeInteger(const QString& section, const QString& key, qint64 value);

private:
    QString path_;
};

}  // namespace db
