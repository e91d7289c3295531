#pragma once

#include <QHash>
#include <QSet>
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
class ThrowStatusWrapper;
}  // namespace Firebird

namespace db {

class Connection;
class Transaction;

// A parameter's value as it was set, and whether it was set as a search text (setSearchParam).
struct ParamValue {
    QVariant value;
    bool search = false;

    bool operator==(const ParamValue& other) const { return search == other.search && value == other.value; }
};
// Parameter values by upper-case name: what one statement was given, to give another the same.
using Params = QHash<QString, ParamValue>;

// A prepared statement with named parameters. One value binds every occurrence of a name.
// Text parameters travel in UTF-8 with their own length, so a search text longer than the column it is
// compared with is not refused as a truncation: as a VARCHAR while one fits, as a text BLOB beyond
// that. A text is sent whole or not at all: one that no type here can carry fails with an error.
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
    // A text that rows are searched for: every row the statement lists satisfies a comparison with it
    // (=, containing, like, starting with; never under NOT or IS NULL), and the columns it is compared
    // with share one character set. When that set lacks one of its characters (an emoji or a CJK
    // character against WIN1252), no row can match: fetch() then gives no row instead of the server's
    // "Cannot transliterate".
    void setSearchParam(const QString& name, const QString& text);
    bool isSearchParam(const QString& name) const { return searchParams_.contains(name.toUpper()); }
    QVariant param(const QString& name) const;
    bool hasParam(const QString& name) const;
    void clearParams() {
        params_.clear();
        searchParams_.clear();
    }
    // Every value set so far, and setting them all at once in place of the ones held.
    Params params() const;
    void setParams(const Params& params);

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
    // How a placeholder stands in the text sent to the server.
    enum class Widening { None, Varchar, Blob };
    // One placeholder as the server first described it, and how it is widened since.
    struct Slot {
        unsigned sqlType = 0;  // without the nullable bit
        unsigned chars = 0;    // a CHAR or VARCHAR: its length in characters
        Widening widening = Widening::None;
    };

    void describeOutput();
    void describeInput(Firebird::ThrowStatusWrapper& st);
    // Text values longer than the server's idea of their parameter: prepare again with those
    // placeholders widened, so a long search text is compared rather than refused as a truncation.
    void widenForLongTexts(const QList<bool>& asNull);
    // Per placeholder: true when it is given a search text with characters beyond ASCII.
    QList<bool> searchesBeyondAscii() const;
    // Placeholders marked in `asNull` are sent as nulls.
    void fetchWith(const std::function<void(const unsigned char*)>& row, const QList<bool>& asNull);
    QByteArray buildInput(Firebird::IMessageMetadata** meta, const QList<bool>& asNull);
    void writeBlob(Firebird::ThrowStatusWrapper& st, const QByteArray& bytes, unsigned char* id);

    Transaction& transaction_;
    QString sql_;
    ParsedStatement parsed_;
    QHash<QString, QVariant> params_;
    QSet<QString> searchParams_;
    std::vector<Slot> slots_;  // empty until the first prepare of the text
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
