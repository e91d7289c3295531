/*
 * Holds the rows that a Statement fetches within a Transaction and shows them as named fields with
 * a current row. open() either hands the work to an installed opener and waits for it, or fills
 * the Rows itself. buildFields then maps the fetched columns, followed by the lookup fields, to
 * indexes, and finishOpening places the cursor and emits the signals. Values are read from raw
 * cell bytes according to column kind. Lookup fields resolve through another open DataSet, by way
 * of a key index per lookup that is rebuilt whenever that source reopens. readAfterWrite reads
 * once more after a lost connection and turns any other failure into a RefreshError.
 */
#include "db/dataset.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cstring>

#include "db/connection.h"
#include "db/conversions.h"
#include "db/error.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace db {

namespace {

// memcpy reads a value from a cell buffer of any alignment without breaking aliasing rules.
template <typename T>
T load(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Gives the stored integer at its SQL width, which for a scaled NUMERIC is the unscaled value;
// other SQL types give 0.
qint64 rawInteger(const ColumnLayout& col, const char* p) {
    switch (col.sqlType) {
        case SQL_SHORT:
            return load<qint16>(p);
        case SQL_LONG:
            return load<qint32>(p);
        case SQL_INT64:
            return load<qint64>(p);
        default:
            return 0;
    }
}

}  // namespace

DataSet::DataSet(Transaction& transaction, QObject* parent)
    : QObject(parent), transaction_(transaction), statement_(std::make_unique<Statement>(transaction)) {}

DataSet::~DataSet() = default;

void DataSet::setSql(const QString& sql) {
    statement_->setSql(sql);
}

QString DataSet::sql() const {
    return statement_->sql();
}

void DataSet::setParam(const QString& name, const QVariant& value) {
    statement_->setParam(name, value);
}

void DataSet::setSearchParam(const QString& name, const QString& text) {
    statement_->setSearchParam(name, text);
}

QVariant DataSet::param(const QString& name) const {
    return statement_->param(name);
}

QStringList DataSet::paramNames() const {
    return statement_->paramNames();
}

Params DataSet::params() const {
    return statement_->params();
}

void DataSet::addLookupField(const LookupDef& def) {
    lookups_.push_back(def);
    // lookupIndexes_ runs parallel to lookups_, because lookupRow finds its index from a def's
    // position in lookups_, so the two must grow together.
    lookupIndexes_.emplace_back();
}

// Options are matched to fields case-insensitively, and declaring a name again replaces its
// options. buildFields applies them, so they last across every open.
void DataSet::declareField(const QString& name, const FieldOptions& options) {
    for (auto& entry : declared_) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = options;
            return;
        }
    }
    declared_.append({name, options});
}

void DataSet::close() {
    const bool wasOpen = open_;
    open_ = false;
    rows_.clear();
    current_ = -1;
    eof_ = true;
    // closed is emitted only when the set actually goes from open to closed.
    if (wasOpen) emit closed();
}

void DataSet::open() {
    if (open_) return;
    if (opener_) {
        // Asked like any opening elsewhere, then waited for: whoever calls open() expects the rows.
        struct Result {
            bool in = false;
            std::exception_ptr error;
        };
        // The result is shared, so each callback holds it by value instead of pointing into this
        // frame.
        auto result = std::make_shared<Result>();
        opener_->open(*this, {[result] { result->in = true; }, [result](std::exception_ptr e) {
                                  result->in = true;
                                  result->error = std::move(e);
                              }},
                      Reading::Fresh);
        while (!result->in) opener_->wait(*this);
        if (result->error) std::rethrow_exception(result->error);
        return;
    }
    // open_ is already false at this point, so this resets only the rows and the cursor, without
    // emitting closed.
    close();
    // Connects again when the attachment was lost or never made; a failure leaves the set closed.
    try {
        rows_.fill(*statement_);
    } catch (...) {
        close();
        throw;
    }
    buildFields();
    // The rows are already held in rows_ when the transaction commits.
    if (commitAfterOpen_) transaction_.commit();
    finishOpening();
}

void DataSet::reopen(WhenDone then, Reading how) {
    if (opener_) {
        opener_->open(*this, std::move(then), how);
        return;
    }
    try {
        if (how == Reading::AfterWrite) {
            reopenAfterWrite(*this);
        } else {
            reopen();
        }
    } catch (...) {
        // Without a failed callback the exception reaches the caller; ok runs only on success.
        if (!then.failed) throw;
        then.failed(std::current_exception());
        return;
    }
    if (then.ok) then.ok();
}

// Takes rows fetched elsewhere: no statement runs, and no commit takes place.
void DataSet::openWith(Rows rows) {
    close();
    rows_ = std::move(rows);
    buildFields();
    finishOpening();
}

void DataSet::finishOpening() {
    open_ = true;
    ++openCount_;
    // The cursor goes to the first row, or to -1 with eof set when the set is empty. afterOpen_
    // runs last, after both signals.
    current_ = rowCount() > 0 ? 0 : -1;
    eof_ = rowCount() == 0;
    emit opened();
    emit currentRowChanged(current_);
    if (afterOpen_) afterOpen_(*this);
}

void DataSet::buildFields() {
    fields_.clear();
    fieldByName_.clear();
    // Fetched columns take indexes 0 to columnCount_-1 and lookup fields come after them; an index
    // at or beyond columnCount_ has no cell.
    for (const ColumnLayout& col : rows_.columns()) fields_.push_back(FieldDef{col, {}});
    columnCount_ = static_cast<int>(fields_.size());
    for (const LookupDef& def : lookups_) {
        ColumnLayout col;
        col.name = col.sourceName = def.name;
        col.kind = ColumnKind::Lookup;
        fields_.push_back(FieldDef{col, {}});
    }
    for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
        const QString key = fields_[static_cast<std::size_t>(i)].column.name.toUpper();
        // Keys are uppercased, and the first field with a name wins, so a lookup named like a
        // column can be reached only by its index.
        if (!fieldByName_.contains(key)) fieldByName_.insert(key, i);
    }
    for (const auto& [name, options] : declared_) {
        const int i = fieldIndex(name);
        // A declaration that names no field of this open is skipped.
        if (i >= 0) fields_[static_cast<std::size_t>(i)].options = options;
    }
}

const char* DataSet::cell(int row, int col) const {
    return col < columnCount_ ? rows_.cell(row, col) : nullptr;
}

int DataSet::fieldIndex(const QString& name) const {
    return fieldByName_.value(name.toUpper(), -1);
}

int DataSet::requireField(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw Error(QStringLiteral("Field '%1' not found").arg(name));
    return i;
}

FieldDef* DataSet::fieldDef(const QString& name) {
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &fields_[static_cast<std::size_t>(i)];
}

QStringList DataSet::fieldNames() const {
    QStringList names;
    for (const FieldDef& f : fields_) names.append(f.column.name);
    return names;
}

void DataSet::first() {
    setCurrentRow(0);
}

void DataSet::next() {
    if (current_ + 1 < rowCount()) {
        setCurrentRow(current_ + 1);
    } else {
        // At the last row, current_ stays put and no signal is emitted; only eof_ changes.
        eof_ = true;
    }
}

void DataSet::setCurrentRow(int row) {
    if (rowCount() == 0) {
        current_ = -1;
        eof_ = true;
        return;
    }
    // Out-of-range rows are clamped: 10 on a 3-row set goes to row 2. The signal fires even when
    // the row is unchanged.
    current_ = qBound(0, row, rowCount() - 1);
    eof_ = false;
    emit currentRowChanged(current_);
}

// Null matches only null. When either side is a string the two are compared as text, so "5"
// matches an integer 5; otherwise QVariant equality decides. values needs an entry for each name,
// and an unknown name throws. The first matching row becomes current.
bool DataSet::locate(const QStringList& fieldNamesToMatch, const QVariantList& values) {
    QList<int> cols;
    for (const QString& f : fieldNamesToMatch) cols.append(requireField(f));
    for (int r = 0; r < rowCount(); ++r) {
        bool match = true;
        for (int i = 0; i < cols.size() && match; ++i) {
            const QVariant v = value(r, cols[i]);
            const QVariant& want = values[i];
            if (v.isNull() || want.isNull()) {
                match = v.isNull() && want.isNull();
            } else if (v.typeId() == QMetaType::QString || want.typeId() == QMetaType::QString) {
                match = v.toString() == want.toString();
            } else {
                match = v == want;
            }
        }
        if (match) {
            setCurrentRow(r);
            return true;
        }
    }
    return false;
}

bool DataSet::isNull(int row, int col) const {
    // A lookup field has no cell, so it is null when the lookup resolves nothing.
    if (col >= columnCount_) return lookupValue(row, fields_[static_cast<std::size_t>(col)]).isNull();
    return cell(row, col) == nullptr;
}

QVariant DataSet::value(int row, int col) const {
    if (col < 0 || col >= fieldCount()) return {};
    const FieldDef& f = fields_[static_cast<std::size_t>(col)];
    if (f.column.kind == ColumnKind::Lookup) return lookupValue(row, f);
    // The fetched cell holds the blob's id, so the contents come from the server on each call.
    if (f.column.kind == ColumnKind::Blob) return cell(row, col) ? QVariant(blob(row, col)) : QVariant();
    return rows_.value(row, col);
}

qint64 DataSet::asInteger(int row, int col) const {
    if (col < 0 || col >= fieldCount()) return 0;
    const ColumnLayout& c = fields_[static_cast<std::size_t>(col)].column;
    const char* p = col < columnCount_ ? cell(row, col) : nullptr;
    // Integer columns are read straight from their bytes. Decimal and float values go through a
    // double and are truncated toward zero, so 2.9 gives 2.
    if (p && (c.kind == ColumnKind::Integer)) return rawInteger(c, p);
    const QVariant v = value(row, col);
    if (c.kind == ColumnKind::Decimal || c.kind == ColumnKind::Float) return static_cast<qint64>(v.toDouble());
    return v.toLongLong();
}

double DataSet::asDouble(int row, int col) const {
    return value(row, col).toDouble();
}

// Null cells and lookup fields give 0. Exact columns pass their raw integer and scale to
// decimalToMoney; the rest are scaled by 10000 and rounded, so 2.675 gives 26750.
qint64 DataSet::asMoney(int row, int col) const {
    if (col < 0 || col >= fieldCount()) return 0;
    const ColumnLayout& c = fields_[static_cast<std::size_t>(col)].column;
    const char* p = col < columnCount_ ? cell(row, col) : nullptr;
    if (!p) return 0;
    if (c.kind == ColumnKind::Integer || c.kind == ColumnKind::Decimal)
        return decimalToMoney(rawInteger(c, p), c.scale);
    return qRound64(value(row, col).toDouble() * 10000.0);
}

// Only fetched columns count. A NUMERIC(9,2) holding 12.34 gives 1234.
qint64 DataSet::asScaledInteger(int row, int col) const {
    if (col < 0 || col >= columnCount_) return 0;
    const char* p = cell(row, col);
    return p ? rawInteger(fields_[static_cast<std::size_t>(col)].column, p) : 0;
}

QString DataSet::asString(int row, int col) const {
    const QVariant v = value(row, col);
    if (v.isNull()) return {};
    // Strings come back as they are, and everything else as its display text.
    if (v.typeId() == QMetaType::QString) return v.toString();
    return displayText(row, col);
}

QString DataSet::displayText(int row, int col) const {
    if (col < 0 || col >= fieldCount()) return {};
    const FieldDef& f = fields_[static_cast<std::size_t>(col)];
    // Only what was fetched: a grid asks for this text at every paint, and a blob's contents would
    // cost a trip to the server per cell.
    if (f.column.kind == ColumnKind::Blob) return isNull(row, col) ? QString() : QStringLiteral("(BLOB)");
    const QVariant v = value(row, col);
    if (v.isNull()) return {};
    const bool currency = f.options.format == DisplayFormat::Currency;
    // Exact decimals are written from their digits, never through a binary double, so an amount reads
    // on screen as the printed document gives it: 2,6750 is 2,68 in both.
    const char* p = col < columnCount_ ? cell(row, col) : nullptr;
    switch (f.column.kind) {
        case ColumnKind::Integer:
            if (currency) return formatExactCurrency(v.toLongLong(), 0, locale_);
            return QString::number(v.toLongLong());
        case ColumnKind::Decimal:
            if (p) {
                const qint64 units = rawInteger(f.column, p);
                // Firebird keeps the scale as a negative number, so it is negated here. With
                // decimals at -1, units 26750 at scale -4 becomes "2,675" under pt_BR.
                return currency ? formatExactCurrency(units, -f.column.scale, locale_)
                                : formatExactDecimal(units, -f.column.scale, -1, locale_);
            }
            [[fallthrough]];
        case ColumnKind::Float:
            if (currency) {
                // A binary amount rounds from the decimal it was written as, as the report engine does.
                if (const auto exact = shortestDecimal(v.toDouble()))
                    return formatExactCurrency(exact->first, exact->second, locale_);
                return locale_.toCurrencyString(v.toDouble());
            }
            // The 'g' format can add group separators, and they are stripped so a plain number
            // never shows them.
            return locale_.toString(v.toDouble(), 'g', 15).remove(locale_.groupSeparator());
        case ColumnKind::Date:
            return locale_.toString(v.toDate(), QLocale::ShortFormat);
        case ColumnKind::Time:
            return locale_.toString(v.toTime(), QLocale::ShortFormat);
        case ColumnKind::Timestamp:
            return locale_.toString(v.toDateTime(), QLocale::ShortFormat);
        case ColumnKind::Boolean:
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case ColumnKind::Blob:
            return QStringLiteral("(BLOB)");
        default:
            return v.toString();
    }
}

// The cell holds the blob id, and the contents are read with this set's transaction in 32 KiB
// segments. conn.call turns client failures into db::Error. Each full or partial segment is
// appended, and any other result ends the read. Text blobs (subtype 1) are decoded from their
// character set and returned as UTF-8.
QByteArray DataSet::blob(int row, int col) const {
    const char* p = cell(row, col);
    if (!p) return {};
    ISC_QUAD id;
    std::memcpy(&id, p, sizeof id);
    QByteArray out;
    Connection& conn = transaction_.connection();
    Firebird::ITransaction* tra = transaction_.handle();
    conn.call([&](Firebird::ThrowStatusWrapper& st) {
        Firebird::IBlob* b = conn.attachment()->openBlob(&st, tra, &id, 0, nullptr);
        char buffer[32768];
        unsigned got = 0;
        for (;;) {
            const int rc = b->getSegment(&st, sizeof buffer, buffer, &got);
            if (rc == Firebird::IStatus::RESULT_OK || rc == Firebird::IStatus::RESULT_SEGMENT) {
                out.append(buffer, got);
                continue;
            }
            break;
        }
        b->close(&st);
    });
    const ColumnLayout& c = fields_[static_cast<std::size_t>(col)].column;
    if (c.subType == 1) return decodeText(c.charSet, out.constData(), out.size()).toUtf8();
    return out;
}

int DataSet::lookupRow(const LookupDef& def, int row) const {
    // def must be an element of lookups_, because its index comes from pointer arithmetic.
    const std::size_t idx = static_cast<std::size_t>(&def - lookups_.data());
    DataSet* src = def.source;
    if (!src || !src->isOpen()) return -1;
    const int keyCol = fieldIndex(def.keyField);
    if (keyCol < 0 || isNull(row, keyCol)) return -1;
    LookupIndex& index = lookupIndexes_[idx];
    // The index is rebuilt each time the source's open count differs from the one it was built
    // for. Keys are compared as integers via asInteger.
    if (index.sourceOpenCount != src->openCount()) {
        index.rowByKey.clear();
        index.sourceOpenCount = src->openCount();
        const int srcKey = src->fieldIndex(def.sourceKeyField);
        if (srcKey >= 0) {
            index.rowByKey.reserve(src->rowCount());
            // The first row with a key wins, as a linear search would find it.
            for (int r = src->rowCount() - 1; r >= 0; --r)
                if (!src->isNull(r, srcKey)) index.rowByKey.insert(src->asInteger(r, srcKey), r);
        }
    }
    return index.rowByKey.value(asInteger(row, keyCol), -1);
}

QVariant DataSet::lookupValue(int row, const FieldDef& field) const {
    // A lookup is found by its exact, case-sensitive name, and its text is cut to def.size
    // characters when that is positive.
    for (const LookupDef& def : lookups_) {
        if (def.name != field.column.name) continue;
        const int srcRow = lookupRow(def, row);
        if (srcRow < 0) return {};
        const int resultCol = def.source->fieldIndex(def.resultField);
        if (resultCol < 0 || def.source->isNull(srcRow, resultCol)) return {};
        QString text = def.source->asString(srcRow, resultCol);
        if (def.size > 0) text.truncate(def.size);
        return text;
    }
    return {};
}

// These accessors read the current row; an unknown name gives an empty value or 0.
QVariant DataSet::value(const QString& field) const {
    const int col = fieldIndex(field);
    return col < 0 ? QVariant() : value(current_, col);
}

QString DataSet::asString(const QString& field) const {
    const int col = fieldIndex(field);
    return col < 0 ? QString() : asString(current_, col);
}

qint64 DataSet::asInteger(const QString& field) const {
    const int col = fieldIndex(field);
    return col < 0 ? 0 : asInteger(current_, col);
}

// The first attempt passes a RefreshError on unchanged and turns any other Error into a
// RefreshError, except a lost connection, which falls through to one more attempt. That second
// attempt wraps any Error. Exceptions that are not Error pass through untouched.
void readAfterWrite(const std::function<void()>& read) {
    try {
        read();
        return;
    } catch (const RefreshError&) {
        throw;
    } catch (const Error& e) {
        if (!e.isConnectionLost()) throw RefreshError(e);
    }
    try {
        read();
    } catch (const RefreshError&) {
        throw;
    } catch (const Error& e) {
        throw RefreshError(e);
    }
}

void reopenAfterWrite(DataSet& set) {
    readAfterWrite([&set] { set.reopen(); });
}

}  // namespace db
