#pragma once

#include <QString>
#include <QVariantHash>
#include <vector>

namespace Firebird {
class IStatement;
class IMessageMetadata;
}  // namespace Firebird

namespace db {
class Connection;
class Transaction;
}  // namespace db

namespace benchsupport {

// The floor of a query figure: the statement prepared once through the bare OO API, every fetch opening
// a cursor and reading each row into one buffer, converting nothing. Text parameters go as VARCHAR,
// the others as BIGINT, as a bare client would send them. `params` by upper-case name.
class BareQuery {
public:
    BareQuery(db::Connection& connection, db::Transaction& transaction, const QString& sql,
              const QVariantHash& params = {});
    ~BareQuery();
    BareQuery(const BareQuery&) = delete;
    BareQuery& operator=(const BareQuery&) = delete;

    // Returns the number of rows.
    long fetchAll();
    // The same, every row's buffer appended to `rows` as the server sent it: what a bare client that
    // keeps its rows holds.
    long fetchInto(std::vector<unsigned char>& rows);

private:
    db::Connection& connection_;
    db::Transaction& transaction_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IMessageMetadata* out_ = nullptr;
    Firebird::IMessageMetadata* in_ = nullptr;
    std::vector<unsigned char> outBuffer_, inBuffer_;
};

}  // namespace benchsupport
