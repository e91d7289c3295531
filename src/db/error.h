#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

namespace db {

// A database failure. The text is the client library's own message (never the password); the codes
// are every error code of the status vector, so callers can recognise a lock conflict or a lost
// connection without parsing the text.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text, QList<long> codes = {});

    QString text() const { return QString::fromUtf8(what()); }
    const QList<long>& codes() const { return codes_; }
    bool hasCode(long code) const { return codes_.contains(code); }

    bool isLockConflict() const;
    bool isConnectionLost() const;

private:
    QList<long> codes_;
};

// A read that failed after the program's own write was committed: the write stands, only what the
// screen shows is behind it. Callers tell the operator so rather than report the write as failed.
class RefreshError : public Error {
public:
    explicit RefreshError(const Error& cause) : Error(cause) {}
};

}  // namespace db
