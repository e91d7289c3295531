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
#include "db/rows.h"
#include "db/statement.h"
#include "db/whendone.h"

namespace db {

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

// How a data set that opens elsewhere (DataSet::Opener) may get its rows.
enum class Reading {
    Fresh,       // sees every write committed before the request
    AfterWrite,  // the same, right after the program's own write: see readAfterWrite
    Shared,      // may share an opening of the same set already on its way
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
    // Every parameter value as set, search texts marked, to run the same text elsewhere.
    Params params() const;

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

    // Where a set gets its rows when they are read elsewhere (on a worker's own attachment, or through
    // other texts): it reads the set's text and parameters as they stand when asked, and hands the rows
    // to openWith on the set's own thread, then runs `then`; a failure closes the set and goes to
    // `then.failed` (when that is empty, the opener tells the operator its own way).
    class Opener {
    public:
        virtual ~Opener() = default;
        virtual void open(DataSet& set, WhenDone then, Reading how) = 0;
        // Blocks until the set's opening on its way, if any, is in.
        virtual void wait(DataSet& set) = 0;
    };
    // With an opener, open() asks it and waits for the rows, and reopen(WhenDone) asks it without
    // waiting. The opener must outlive its use by the set.
    void setOpener(Opener* opener) { opener_ = opener; }
    Opener* opener() const { return opener_; }

    // Reads the rows again and then runs `then`. Through an opener, the rows shown stay until the new ones
    // are in; without one, the set is closed and opened at once, and a failure with no `then.failed`
    // is thrown.
    void reopen(WhenDone then, Reading how = Reading::Fresh);
    // Opens with rows read elsewhere, as if open() had fetched them: the fields are theirs, and the
    // usual signals and the after-open hook follow.
    void openWith(Rows rows);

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
    int rowCount() const { return rows_.count(); }
    bool isEmpty() const { return rowCount() == 0; }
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
    void buildFields();
    void finishOpening();
    const char* cell(int row, int col) const;  // nullptr for NULL
    QVariant lookupValue(int row, const FieldDef& field) const;
    int lookupRow(const LookupDef& def, int row) const;

    Transaction& transaction_;
    std::unique_ptr<Statement> statement_;
    Opener* opener_ = nullptr;
    std::vector<FieldDef> fields_;
    QHash<QString, int> fieldByName_;
    std::vector<LookupDef> lookups_;
    QList<QPair<QString, FieldOptions>> declared_;
    int columnCount_ = 0;  // fields that come from the query; lookups follow them
    Rows rows_;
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
