#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <vector>

#include "db/column.h"
#include "db/namedparams.h"

namespace Firebird {
class IStatement;
class IMessageMetadata;
}  // namespace Firebird

namespace db {

class Connection;
class Transaction;

// A prepared statement with named parameters. One value binds every occurrence of a name.
// Text parameters travel as VARCHAR in UTF-8 with their own length, so a search text longer than the
// column it is compared with is not refused as a truncation.
class Statement {
public:
    explicit Statement(Transaction& transaction);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Transaction& transaction() const { return transaction_; }

    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    const QStringList& paramNames() const { return parsed_.names; }

    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    bool hasParam(const QString& name) const;
    void clearParams() { params_.clear(); }

    // Prepares when the text changed or the attachment was replaced since the last prepare.
    void prepare();
    bool isSelect() const;
    const std::vector<ColumnLayout>& columns() const { return columns_; }

    // Runs a statement that returns no cursor. A statement that returns one row (insert ... returning,
    // execute procedure) fills returnedRow().
    void execute();
    const QVariantList& returnedRow() const { return returned_; }
    QVariant returned(const QString& column) const;

    // Opens a cursor and calls `row` with the message buffer of each fetched row.
    void fetch(const std::function<void(const unsigned char*)>& row);

    void release();

private:
    void describeOutput();
    // Text values longer than the server's idea of their parameter: prepare again with those
    // placeholders widened, so a long search text is compared rather than refused as a truncation.
    bool widenForLongTexts();
    QByteArray buildInput(Firebird::IMessageMetadata** meta);

    Transaction& transaction_;
    QString sql_;
    ParsedStatement parsed_;
    QHash<QString, QVariant> params_;
    QList<unsigned> describedTextChars_;  // per placeholder: length of a text parameter in characters, 0 otherwise
    QList<bool> widened_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IMessageMetadata* output_ = nullptr;
    unsigned type_ = 0;
    quint64 preparedGeneration_ = 0;
    std::vector<ColumnLayout> columns_;
    std::vector<unsigned char> outBuffer_;
    QVariantList returned_;
};

// Makes repeated column names unique: the second NOME becomes NOME1, the third NOME2.
QStringList uniqueColumnNames(const QStringList& names);

}  // namespace db
