#include "db/statement.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTime>
#include <cstring>

#include "db/connection.h"
#include "db/error.h"
#include "db/transaction.h"

namespace db {

namespace {

constexpr unsigned kUtf8CharSet = 4;

ColumnKind kindOf(unsigned sqlType, int scale) {
    switch (sqlType) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: return scale < 0 ? ColumnKind::Decimal : ColumnKind::Integer;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return ColumnKind::Float;
        case SQL_TYPE_DATE: return ColumnKind::Date;
        case SQL_TYPE_TIME: return ColumnKind::Time;
        case SQL_TIMESTAMP: return ColumnKind::Timestamp;
        case SQL_BLOB: return ColumnKind::Blob;
        case SQL_BOOLEAN: return ColumnKind::Boolean;
        default: return ColumnKind::Text;
    }
}

template <typename T>
void store(QByteArray& buf, unsigned offset, T v) {
    std::memcpy(buf.data() + offset, &v, sizeof v);
}

}  // namespace

QStringList uniqueColumnNames(const QStringList& names) {
    QStringList out;
    QSet<QString> used;
    out.reserve(names.size());
    for (const QString& name : names) {
        QString unique = name;
        for (int n = 1; used.contains(unique.toUpper()); ++n) unique = name + QString::number(n);
        used.insert(unique.toUpper());
        out.append(unique);
    }
    return out;
}

Statement::Statement(Transaction& transaction) : transaction_(transaction) {}

Statement::~Statement() { release(); }

void Statement::release() {
    if (output_) {
        output_->release();
        output_ = nullptr;
    }
    if (statement_) {
        // A statement of a lost or closed attachment is only dropped; freeing it could reach the server.
        if (transaction_.connection().isConnected() && preparedGeneration_ == transaction_.connection().generation()) {
            try {
                transaction_.connection().call([&](Firebird::ThrowStatusWrapper& st) { statement_->free(&st); });
                statement_ = nullptr;
            } catch (const Error&) {
            }
        }
        if (statement_) statement_->release();
        statement_ = nullptr;
    }
}

void Statement::setSql(const QString& sql) {
    if (sql == sql_) return;
    release();
    sql_ = sql;
    parsed_ = parseNamedParameters(sql);
    widened_ = QList<bool>(parsed_.names.size(), false);
}

void Statement::setParam(const QString& name, const QVariant& value) { params_.insert(name.toUpper(), value); }

QVariant Statement::param(const QString& name) const { return params_.value(name.toUpper()); }

bool Statement::hasParam(const QString& name) const { return parsed_.names.contains(name.toUpper()); }

bool Statement::isSelect() const { return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd; }

void Statement::prepare() {
    Connection& conn = transaction_.connection();
    if (statement_ && conn.isConnected() && preparedGeneration_ == conn.generation()) return;
    release();
    Firebird::ITransaction* tra = transaction_.handle();
    QString sqlText = parsed_.sql;
    for (qsizetype i = parsed_.positions.size() - 1; i >= 0; --i) {
        if (i < widened_.size() && widened_[i])
            sqlText.replace(parsed_.positions[i], 1, QStringLiteral("cast(? as varchar(8191) character set utf8)"));
    }
    const QByteArray text = sqlText.toUtf8();
    describedTextChars_.clear();
    conn.call([&](Firebird::ThrowStatusWrapper& st) {
        statement_ = conn.attachment()->prepare(&st, tra, static_cast<unsigned>(text.size()), text.constData(), 3,
                                                Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        type_ = statement_->getType(&st);
        output_ = statement_->getOutputMetadata(&st);
        Firebird::IMessageMetadata* in = statement_->getInputMetadata(&st);
        for (unsigned i = 0; i < in->getCount(&st); ++i) {
            const unsigned t = in->getType(&st, i) & ~1u;
            // The server measures text parameters in characters: its length in bytes over the
            // widest character of the parameter's character set.
            unsigned chars = 0;
            if (t == SQL_TEXT || t == SQL_VARYING) {
                const unsigned cs = in->getCharSet(&st, i) & 0xFF;
                const unsigned widest = cs == kUtf8CharSet ? 4 : cs == 3 ? 3 : 1;
                chars = qMax(1u, in->getLength(&st, i) / widest);
            }
            describedTextChars_.append(chars);
        }
        in->release();
    });
    preparedGeneration_ = conn.generation();
    describeOutput();
}

void Statement::describeOutput() {
    columns_.clear();
    Connection& conn = transaction_.connection();
    conn.call([&](Firebird::ThrowStatusWrapper& st) {
        const unsigned count = output_->getCount(&st);
        QStringList aliases;
        for (unsigned i = 0; i < count; ++i) {
            ColumnLayout col;
            const char* alias = output_->getAlias(&st, i);
            col.sourceName = QString::fromUtf8(alias && *alias ? alias : output_->getField(&st, i));
            col.sqlType = output_->getType(&st, i) & ~1u;
            col.subType = output_->getSubType(&st, i);
            col.scale = output_->getScale(&st, i);
            col.length = output_->getLength(&st, i);
            col.charSet = output_->getCharSet(&st, i);
            col.offset = output_->getOffset(&st, i);
            col.nullOffset = output_->getNullOffset(&st, i);
            col.kind = kindOf(col.sqlType, col.scale);
            aliases.append(col.sourceName);
            columns_.push_back(col);
        }
        const QStringList names = uniqueColumnNames(aliases);
        for (unsigned i = 0; i < count; ++i) columns_[i].name = names[static_cast<int>(i)];
        outBuffer_.assign(output_->getMessageLength(&st), 0);
    });
}

bool Statement::widenForLongTexts() {
    bool changed = false;
    for (qsizetype i = 0; i < parsed_.names.size() && i < describedTextChars_.size(); ++i) {
        const unsigned limit = describedTextChars_[i];
        if (limit == 0 || widened_[i]) continue;
        const QVariant v = params_.value(parsed_.names[i]);
        if (v.typeId() == QMetaType::QString && static_cast<unsigned>(v.toString().size()) > limit) {
            widened_[i] = true;
            changed = true;
        }
    }
    if (changed) {
        release();
        prepare();
    }
    return changed;
}

QByteArray Statement::buildInput(Firebird::IMessageMetadata** meta) {
    *meta = nullptr;
    QByteArray buffer;
    Connection& conn = transaction_.connection();
    conn.call([&](Firebird::ThrowStatusWrapper& st) {
        Firebird::IMessageMetadata* described = statement_->getInputMetadata(&st);
        const unsigned count = described->getCount(&st);
        if (count == 0) {
            *meta = described;
            return;
        }
        Firebird::IMetadataBuilder* builder = described->getBuilder(&st);
        described->release();
        QList<QByteArray> texts(count);
        QList<QVariant> values(count);
        for (unsigned i = 0; i < count; ++i) {
            const QString name = i < static_cast<unsigned>(parsed_.names.size()) ? parsed_.names[static_cast<int>(i)] : QString();
            const QVariant v = params_.value(name);
            values[static_cast<int>(i)] = v;
            if (v.isNull()) continue;  // keep the server's own type; only the null flag is sent
            switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Short:
                case QMetaType::UShort:
                    builder->setType(&st, i, SQL_INT64 + 1);
                    builder->setLength(&st, i, sizeof(qint64));
                    builder->setScale(&st, i, 0);
                    builder->setSubType(&st, i, 0);
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    builder->setType(&st, i, SQL_DOUBLE + 1);
                    builder->setLength(&st, i, sizeof(double));
                    builder->setScale(&st, i, 0);
                    builder->setSubType(&st, i, 0);
                    break;
                case QMetaType::Bool:
                    builder->setType(&st, i, SQL_BOOLEAN + 1);
                    builder->setLength(&st, i, 1);
                    builder->setScale(&st, i, 0);
                    break;
                case QMetaType::QDate:
                    builder->setType(&st, i, SQL_TYPE_DATE + 1);
                    builder->setLength(&st, i, 4);
                    builder->setScale(&st, i, 0);
                    break;
                case QMetaType::QTime:
                    builder->setType(&st, i, SQL_TYPE_TIME + 1);
                    builder->setLength(&st, i, 4);
                    builder->setScale(&st, i, 0);
                    break;
                case QMetaType::QDateTime:
                    builder->setType(&st, i, SQL_TIMESTAMP + 1);
                    builder->setLength(&st, i, 8);
                    builder->setScale(&st, i, 0);
                    break;
                default: {
                    const QByteArray bytes = v.toString().toUtf8();
                    texts[static_cast<int>(i)] = bytes;
                    builder->setType(&st, i, SQL_VARYING + 1);
                    builder->setLength(&st, i, static_cast<unsigned>(qMax<qsizetype>(1, bytes.size())));
                    builder->setCharSet(&st, i, kUtf8CharSet);
                    builder->setSubType(&st, i, 0);
                    builder->setScale(&st, i, 0);
                    break;
                }
            }
        }
        *meta = builder->getMetadata(&st);
        builder->release();
        buffer.fill('\0', (*meta)->getMessageLength(&st));
        for (unsigned i = 0; i < count; ++i) {
            const QVariant& v = values[static_cast<int>(i)];
            const unsigned off = (*meta)->getOffset(&st, i);
            const unsigned nullOff = (*meta)->getNullOffset(&st, i);
            store<qint16>(buffer, nullOff, v.isNull() ? -1 : 0);
            if (v.isNull()) continue;
            switch ((*meta)->getType(&st, i) & ~1u) {
                case SQL_INT64: store<qint64>(buffer, off, v.toLongLong()); break;
                case SQL_DOUBLE: store<double>(buffer, off, v.toDouble()); break;
                case SQL_BOOLEAN: store<unsigned char>(buffer, off, v.toBool() ? 1 : 0); break;
                case SQL_TYPE_DATE: store<qint32>(buffer, off, iscFromDate(v.toDate())); break;
                case SQL_TYPE_TIME: store<quint32>(buffer, off, iscFromTime(v.toTime())); break;
                case SQL_TIMESTAMP:
                    store<qint32>(buffer, off, iscFromDate(v.toDateTime().date()));
                    store<quint32>(buffer, off + 4, iscFromTime(v.toDateTime().time()));
                    break;
                case SQL_VARYING: {
                    const QByteArray& bytes = texts[static_cast<int>(i)];
                    store<quint16>(buffer, off, static_cast<quint16>(bytes.size()));
                    std::memcpy(buffer.data() + off + 2, bytes.constData(), static_cast<size_t>(bytes.size()));
                    break;
                }
                default: break;
            }
        }
    });
    return buffer;
}

void Statement::execute() {
    prepare();
    widenForLongTexts();
    Firebird::IMessageMetadata* inMeta = nullptr;
    QByteArray input = buildInput(&inMeta);
    returned_.clear();
    Connection& conn = transaction_.connection();
    Firebird::ITransaction* tra = transaction_.handle();
    try {
        conn.call([&](Firebird::ThrowStatusWrapper& st) {
            const bool hasOutput = !columns_.empty();
            statement_->execute(&st, tra, inMeta, input.isEmpty() ? nullptr : input.data(),
                                hasOutput ? output_ : nullptr, hasOutput ? outBuffer_.data() : nullptr);
        });
    } catch (...) {
        if (inMeta) inMeta->release();
        throw;
    }
    if (inMeta) inMeta->release();
    for (const ColumnLayout& col : columns_) {
        const bool isNull = *reinterpret_cast<const qint16*>(outBuffer_.data() + col.nullOffset) != 0;
        returned_.append(isNull ? QVariant() : decodeValue(col, outBuffer_.data() + col.offset));
    }
}

QVariant Statement::returned(const QString& column) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(column, Qt::CaseInsensitive) == 0 && static_cast<qsizetype>(i) < returned_.size())
            return returned_[static_cast<qsizetype>(i)];
    return {};
}

void Statement::fetch(const std::function<void(const unsigned char*)>& row) {
    prepare();
    widenForLongTexts();
    Firebird::IMessageMetadata* inMeta = nullptr;
    QByteArray input = buildInput(&inMeta);
    Connection& conn = transaction_.connection();
    Firebird::ITransaction* tra = transaction_.handle();
    Firebird::IResultSet* cursor = nullptr;
    try {
        conn.call([&](Firebird::ThrowStatusWrapper& st) {
            cursor = statement_->openCursor(&st, tra, inMeta, input.isEmpty() ? nullptr : input.data(), output_, 0);
            unsigned char* buf = outBuffer_.data();
            while (cursor->fetchNext(&st, buf) == Firebird::IStatus::RESULT_OK) row(buf);
            cursor->close(&st);
            cursor = nullptr;
        });
    } catch (...) {
        if (cursor) cursor->release();
        if (inMeta) inMeta->release();
        throw;
    }
    if (inMeta) inMeta->release();
}

}  // namespace db
