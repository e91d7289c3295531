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

constexpr quint32 kNullCell = ~quint32{0};
// Large enough that a list of tens of thousands of rows takes few blocks, small enough that a short
// list wastes little.
constexpr std::size_t kBlockBytes = 1024 * 1024;

template <typename T>
T load(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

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

void DataSet::addLookupField(const LookupDef& def) {
    lookups_.push_back(def);
    lookupIndexes_.emplace_back();
}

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
    clearRows();
    current_ = -1;
    eof_ = true;
    if (wasOpen) emit closed();
}

void DataSet::open() {
    if (open_) return;
    close();
    // Connects again when the attachment was lost or never made; a failure leaves the set closed.
    try {
        if (openStrategy_) {
            bool ran = false;
            openStrategy_(*this, [&](const QString& text, const QVariantHash& extra) {
                ran = true;
                return fetchFrom(statementFor(text, extra));
            });
            if (!ran) fetchFrom(*statement_);
        } else {
            fetchFrom(*statement_);
        }
    } catch (...) {
        close();
        throw;
    }
    if (commitAfterOpen_) transaction_.commit();
    open_ = true;
    ++openCount_;
    current_ = rowCount_ > 0 ? 0 : -1;
    eof_ = rowCount_ == 0;
    emit opened();
    emit currentRowChanged(current_);
    if (afterOpen_) afterOpen_(*this);
}

Statement& DataSet::statementFor(const QString& text, const QVariantHash& extra) {
    if (text == statement_->sql() && extra.isEmpty()) return *statement_;
    if (!otherStatement_) otherStatement_ = std::make_unique<Statement>(transaction_);
    otherStatement_->setSql(text);
    // A search text stays one in the other text, so that it too lists nothing where no row can match.
    for (const QString& name : otherStatement_->paramNames()) {
        if (extra.contains(name))
            otherStatement_->setParam(name, extra.value(name));
        else if (statement_->isSearchParam(name))
            otherStatement_->setSearchParam(name, statement_->param(name).toString());
        else
            otherStatement_->setParam(name, statement_->param(name));
    }
    return *otherStatement_;
}

void DataSet::clearRows() {
    block_ = 0;
    blockUsed_ = 0;
    rows_.clear();
    rowCount_ = 0;
}

int DataSet::fetchFrom(Statement& statement) {
    clearRows();
    statement.prepare();
    const auto& cols = statement.columns();
    fields_.clear();
    fieldByName_.clear();
    for (const ColumnLayout& col : cols) fields_.push_back(FieldDef{col, {}});
    columnCount_ = static_cast<int>(fields_.size());
    for (const LookupDef& def : lookups_) {
        ColumnLayout col;
        col.name = col.sourceName = def.name;
        col.kind = ColumnKind::Lookup;
        fields_.push_back(FieldDef{col, {}});
    }
    for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
        const QString key = fields_[static_cast<std::size_t>(i)].column.name.toUpper();
        if (!fieldByName_.contains(key)) fieldByName_.insert(key, i);
    }
    for (const auto& [name, options] : declared_) {
        const int i = fieldIndex(name);
        if (i >= 0) fields_[static_cast<std::size_t>(i)].options = options;
    }
    planCopies();
    statement.fetch([this](const unsigned char* message) { appendRow(message); });
    return rowCount_;
}

void DataSet::planCopies() {
    plan_.clear();
    maxRowBytes_ = 0;
    for (int c = 0; c < columnCount_; ++c) {
        const ColumnLayout& col = fields_[static_cast<std::size_t>(c)].column;
        CopyPlan p{col.offset, col.nullOffset, col.length, CopyPlan::Kind::Fixed};
        if (col.sqlType == SQL_VARYING) p.kind = CopyPlan::Kind::Varying;
        if (col.sqlType == SQL_TEXT) p.kind = CopyPlan::Kind::Char;
        plan_.push_back(p);
        maxRowBytes_ += sizeof(quint32) + col.length + 2;
    }
}

char* DataSet::roomForRow() {
    if (block_ < blocks_.size() && blockUsed_ + maxRowBytes_ > blocks_[block_].size) {
        ++block_;
        blockUsed_ = 0;
    }
    if (block_ == blocks_.size()) blocks_.emplace_back();
    Block& b = blocks_[block_];
    if (b.size < maxRowBytes_) {
        b.size = std::max(kBlockBytes, maxRowBytes_);
        b.bytes.reset(new char[b.size]);
    }
    return b.bytes.get() + blockUsed_;
}

void DataSet::appendRow(const unsigned char* message) {
    char* const row = roomForRow();
    char* offsets = row;
    char* dst = row + plan_.size() * sizeof(quint32);
    const char* msg = reinterpret_cast<const char*>(message);
    for (const CopyPlan& col : plan_) {
        if (load<qint16>(msg + col.nullOffset) != 0) {
            std::memcpy(offsets, &kNullCell, sizeof kNullCell);
            offsets += sizeof kNullCell;
            continue;
        }
        const auto offset = static_cast<quint32>(dst - row);
        std::memcpy(offsets, &offset, sizeof offset);
        offsets += sizeof offset;
        const char* p = msg + col.offset;
        switch (col.kind) {
            case CopyPlan::Kind::Varying: {
                const std::size_t n = 2 + load<quint16>(p);
                std::memcpy(dst, p, n);
                dst += n;
                break;
            }
            case CopyPlan::Kind::Char: {
                // CHAR arrives padded to its full width; keep the value without the padding.
                quint16 len = static_cast<quint16>(col.length);
                while (len > 0 && p[len - 1] == ' ') --len;
                std::memcpy(dst, &len, 2);
                std::memcpy(dst + 2, p, len);
                dst += 2 + len;
                break;
            }
            case CopyPlan::Kind::Fixed:
                std::memcpy(dst, p, col.length);
                dst += col.length;
                break;
        }
    }
    blockUsed_ += static_cast<std::size_t>(dst - row);
    rows_.push_back(row);
    ++rowCount_;
}

const char* DataSet::cell(int row, int col) const {
    if (row < 0 || row >= rowCount_ || col < 0 || col >= columnCount_) return nullptr;
    const char* r = rows_[static_cast<std::size_t>(row)];
    const auto offset = load<quint32>(r + static_cast<std::size_t>(col) * sizeof(quint32));
    return offset == kNullCell ? nullptr : r + offset;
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
    if (current_ + 1 < rowCount_) {
        setCurrentRow(current_ + 1);
    } else {
        eof_ = true;
    }
}

void DataSet::setCurrentRow(int row) {
    if (rowCount_ == 0) {
        current_ = -1;
        eof_ = true;
        return;
    }
    current_ = qBound(0, row, rowCount_ - 1);
    eof_ = false;
    emit currentRowChanged(current_);
}

bool DataSet::locate(const QStringList& fieldNamesToMatch, const QVariantList& values) {
    QList<int> cols;
    for (const QString& f : fieldNamesToMatch) cols.append(requireField(f));
    for (int r = 0; r < rowCount_; ++r) {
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
    if (col >= columnCount_) return lookupValue(row, fields_[static_cast<std::size_t>(col)]).isNull();
    return cell(row, col) == nullptr;
}

QVariant DataSet::value(int row, int col) const {
    if (col < 0 || col >= fieldCount()) return {};
    const FieldDef& f = fields_[static_cast<std::size_t>(col)];
    if (f.column.kind == ColumnKind::Lookup) return lookupValue(row, f);
    const char* p = cell(row, col);
    if (!p) return {};
    const ColumnLayout& c = f.column;
    switch (c.kind) {
        case ColumnKind::Text:
            return decodeText(c.charSet, p + 2, load<quint16>(p));
        case ColumnKind::Blob:
            return blob(row, col);
        default:
            return decodeValue(c, reinterpret_cast<const unsigned char*>(p));
    }
}

qint64 DataSet::asInteger(int row, int col) const {
    if (col < 0 || col >= fieldCount()) return 0;
    const ColumnLayout& c = fields_[static_cast<std::size_t>(col)].column;
    const char* p = col < columnCount_ ? cell(row, col) : nullptr;
    if (p && (c.kind == ColumnKind::Integer)) return rawInteger(c, p);
    const QVariant v = value(row, col);
    if (c.kind == ColumnKind::Decimal || c.kind == ColumnKind::Float) return static_cast<qint64>(v.toDouble());
    return v.toLongLong();
}

double DataSet::asDouble(int row, int col) const {
    return value(row, col).toDouble();
}

qint64 DataSet::asMoney(int row, int col) const {
    if (col < 0 || col >= fieldCount()) return 0;
    const ColumnLayout& c = fields_[static_cast<std::size_t>(col)].column;
    const char* p = col < columnCount_ ? cell(row, col) : nullptr;
    if (!p) return 0;
    if (c.kind == ColumnKind::Integer || c.kind == ColumnKind::Decimal)
        return decimalToMoney(rawInteger(c, p), c.scale);
    return qRound64(value(row, col).toDouble() * 10000.0);
}

qint64 DataSet::asScaledInteger(int row, int col) const {
    if (col < 0 || col >= columnCount_) return 0;
    const char* p = cell(row, col);
    return p ? rawInteger(fields_[static_cast<std::size_t>(col)].column, p) : 0;
}

QString DataSet::asString(int row, int col) const {
    const QVariant v = value(row, col);
    if (v.isNull()) return {};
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
    const std::size_t idx = static_cast<std::size_t>(&def - lookups_.data());
    DataSet* src = def.source;
    if (!src || !src->isOpen()) return -1;
    const int keyCol = fieldIndex(def.keyField);
    if (keyCol < 0 || isNull(row, keyCol)) return -1;
    LookupIndex& index = lookupIndexes_[idx];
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
