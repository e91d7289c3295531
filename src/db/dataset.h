#pragma once

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "db/column.h"

namespace db {

class Statement;
class Transaction;

// How a field turns its value into text for the screen.
enum class DisplayFormat { Default, Currency };

// What the screen needs to know about a field, declared once and kept across openings.
struct FieldOptions {
    QString title;         // column title in a grid; empty: the name
    int displayWidth = 0;  // in characters; 0: the grid decides
    bool visible = true;
    DisplayFormat format = DisplayFormat::Default;
};

// A column of a data set: the result column plus its options.
struct FieldDef {
    ColumnLayout column;
    FieldOptions options;

    const QString& name() const { return column.name; }
    ColumnKind kind() const { return column.kind; }
};

// A column whose value is not in the database: it takes, for the row's key, a column of another data
// set held in memory. The other set is indexed by its key once per opening, so each value costs a hash
// look-up, not a scan.
struct LookupDef {
    QString name;
    QString keyField;  // in this data set
    class DataSet* source = nullptr;
    QString sourceKeyField;  // in the source
    QString resultField;     // in the source
    int size = 0;            // the value is cut to this many characters; 0: no limit
};

// A query whose rows are all fetched into memory, with a current row, typed fields and display texts:
// what the screen lists and what the report templates read.
class DataSet : public QObject {
    Q_OBJECT
public:
    explicit DataSet(Transaction& transaction, QObject* parent = nullptr);
    ~DataSet() override;

    Transaction& transaction() const { return transaction_; }

    void setSql(const QString& sql);
    QString sql() const;
    void setParam(const QString& name, const QVariant& value);
    // A text the rows are searched for: see Statement::setSearchParam. One that no row can contain
    // (characters the compared columns' character set lacks) lists nothing instead of failing.
    void setSearchParam(const QString& name, const QString& text);
    QVariant param(const QString& name) const;
    // The names of the statement's parameters in order of appearance (upper case).
    QStringList paramNames() const;

    void open();
    void close();
    void reopen() {
        close();
        open();
    }
    bool isOpen() const { return open_; }
    // Counts openings, so indexes built on this set know when to rebuild.
    quint64 openCount() const { return openCount_; }

    // Runs after every successful open, with the rows fetched.
    void setAfterOpen(std::function<void(DataSet&)> hook) { afterOpen_ = std::move(hook); }

    // Fetches the rows of `text`, which gives the same columns as the set's own text, with the set's
    // parameters plus `extra` (upper-case names), in place of any rows fetched before; returns how many.
    using Runner = std::function<int(const QString& text, const QVariantHash& extra)>;
    // How every opening gets its rows, whoever opens the set: by default its own text as it stands. A
    // strategy may run other texts first and keep the rows of the one it accepts; the set's text (sql())
    // stays its own. Each text keeps its prepared statement for the next opening.
    void setOpenStrategy(std::function<void(DataSet& set, const Runner& run)> strategy) {
        openStrategy_ = std::move(strategy);
    }
    void addLookupField(const LookupDef& def);
    // Declares a field's options; declared fields also give a grid its columns and their order.
    void declareField(const QString& name, const FieldOptions& options);
    const QList<QPair<QString, FieldOptions>>& declaredFields() const { return declared_; }

    // For sets on a connection that commits every statement by itself: the transaction is committed
    // as soon as the rows are fetched.
    void setCommitAfterOpen(bool on) { commitAfterOpen_ = on; }

    void setLocale(const QLocale& locale) { locale_ = locale; }
    const QLocale& locale() const { return locale_; }

    // Fields.
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    int fieldIndex(const QString& name) const;    // -1 when absent; letter case does not matter
    int requireField(const QString& name) const;  // throws db::Error when absent
    const FieldDef& fieldDef(int col) const { return fields_[static_cast<std::size_t>(col)]; }
    FieldDef& fieldDef(int col) { return fields_[static_cast<std::size_t>(col)]; }
    FieldDef* fieldDef(const QString& name);
    QStringList fieldNames() const;

    // Rows and the current row.
    int rowCount() const { return rowCount_; }
    bool isEmpty() const { return rowCount_ == 0; }
    int currentRow() const { return current_; }  // 0-based; -1 when empty
    int recNo() const { return current_ + 1; }
    bool eof() const { return eof_; }
    void first();
    void next();
    void setCurrentRow(int row);
    // Makes current the first row whose fields equal the values (exact match); false leaves the current
    // row where it was.
    bool locate(const QStringList& fields, const QVariantList& values);
    bool locate(const QString& field, const QVariant& value) { return locate(QStringList{field}, {value}); }

    // Values of any row.
    bool isNull(int row, int col) const;
    QVariant value(int row, int col) const;
    qint64 asInteger(int row, int col) const;
    double asDouble(int row, int col) const;
    qint64 asMoney(int row, int col) const;  // ten-thousandths
    // An exact decimal as it is stored: the value times 10^-scale of its column (0 for NULL).
    qint64 asScaledInteger(int row, int col) const;
    QString asString(int row, int col) const;
    QString displayText(int row, int col) const;
    QByteArray blob(int row, int col) const;

    // Values of the current row by field name; a NULL or a missing current row reads as null.
    QVariant value(const QString& field) const;
    QString asString(const QString& field) const;
    qint64 asInteger(const QString& field) const;

signals:
    void opened();
    void closed();
    void currentRowChanged(int row);

private:
    int fetchFrom(Statement& statement);
    Statement& statementFor(const QString& text, const QVariantHash& extra);
    void planCopies();
    void appendRow(const unsigned char* message);
    void clearRows();
    char* roomForRow();
    const char* cell(int row, int col) const;  // nullptr for NULL
    QVariant lookupValue(int row, const FieldDef& field) const;
    int lookupRow(const LookupDef& def, int row) const;

    Transaction& transaction_;
    std::unique_ptr<Statement> statement_;
    std::unique_ptr<Statement> otherStatement_;  // the open strategy's other text
    std::function<void(DataSet&, const Runner&)> openStrategy_;
    std::vector<FieldDef> fields_;
    QHash<QString, int> fieldByName_;
    std::vector<LookupDef> lookups_;
    QList<QPair<QString, FieldOptions>> declared_;
    int columnCount_ = 0;  // fields that come from the query; lookups follow them
    // Rows are packed into blocks that never move once filled, so a large list grows without copying
    // what it already holds. A row starts with one 32-bit offset per fetched column (from the row's
    // start; all ones for NULL), then the values' bytes as they arrived (text as a 2-byte length and
    // its bytes, CHAR already stripped of its padding). Grown by hand: a std::vector would zero every
    // byte it grows by. The blocks stay across openings, so a reopen fills them again without growing.
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    std::vector<Block> blocks_;
    std::size_t block_ = 0;      // the block being filled
    std::size_t blockUsed_ = 0;  // its bytes taken
    std::vector<const char*> rows_;
    // How each fetched column is copied, worked out once per opening.
    struct CopyPlan {
        unsigned offset;
        unsigned nullOffset;
        unsigned length;
        enum class Kind : unsigned char { Fixed, Varying, Char } kind;
    };
    std::vector<CopyPlan> plan_;
    std::size_t maxRowBytes_ = 0;  // offsets included
    int rowCount_ = 0;
    int current_ = -1;
    bool eof_ = true;
    bool open_ = false;
    bool commitAfterOpen_ = false;
    quint64 openCount_ = 0;
    std::function<void(DataSet&)> afterOpen_;
    QLocale locale_ = QLocale::system();

    struct LookupIndex {
        quint64 sourceOpenCount = 0;
        QHash<qint64, int> rowByKey;
    };
    mutable std::vector<LookupIndex> lookupIndexes_;
};

// Runs a read that shows the program's own write, just committed. An attachment found lost there (the
// server threw it out since the last command) is attached again at once and the read runs once more:
// the write is recorded, and the screen must not contradict the database until the next command. A
// failure that remains is a RefreshError.
void readAfterWrite(const std::function<void()>& read);

// Closes and opens `set` again the same way.
void reopenAfterWrite(DataSet& set);

}  // namespace db
