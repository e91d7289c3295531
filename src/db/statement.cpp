/*
 * Prepares Firebird statements whose SQL uses named placeholders, binds values into an input
 * message built anew for each run, and runs the statement once (execute) or through a cursor
 * (fetch). prepare rewrites placeholders as casts according to slots_, describes the input once
 * per text and describes the output on every prepare. The statement handle is valid only for the
 * connection generation recorded in preparedGeneration_. Each run follows the same order: prepare,
 * then widenForLongTexts (which may prepare again), then buildInput, then the server call. fetch
 * retries once, with non-ASCII search texts sent as nulls, when the server cannot transliterate
 * them.
 */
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

// Character set number that describeInput compares parameters with and that buildInput sets on the
// text it sends.
constexpr unsigned kUtf8CharSet = 4;
// The longest VARCHAR a message carries, and the widest one in UTF-8 (four bytes a character) that a
// placeholder is cast to.
constexpr qsizetype kMaxVarcharBytes = 32765;
// 32765 / 4 = 8191 characters; at four bytes each that is 32764 bytes, which still fits
// kMaxVarcharBytes.
constexpr qsizetype kWideVarcharChars = kMaxVarcharBytes / 4;
// isc_transliteration_failed: a character the target character set lacks.
constexpr long kTransliterationFailed = 335544565L;

// Callers pass the type with the nullable bit already masked off.
bool isText(unsigned sqlType) {
    return sqlType == SQL_TEXT || sqlType == SQL_VARYING;
}

// Counts code points, not UTF-16 units: each low surrogate takes one off, so "a" followed by an
// emoji (3 units) counts as 2.
qsizetype codePoints(const QString& text) {
    qsizetype n = text.size();
    for (QChar c : text)
        if (c.isLowSurrogate()) --n;
    return n;
}

// The count is in code points, as computed by codePoints.
Error tooLongToSend(const QString& name, qsizetype chars) {
    return Error(QStringLiteral("The text given for :%1 is too long to send (%2 characters)").arg(name).arg(chars));
}

// An integer type with a negative scale is fixed-point, so SQL_LONG with scale -2 gives Decimal.
// Any type not listed, CHAR and VARCHAR included, falls through to Text.
ColumnKind kindOf(unsigned sqlType, int scale) {
    switch (sqlType) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            return scale < 0 ? ColumnKind::Decimal : ColumnKind::Integer;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return ColumnKind::Float;
        case SQL_TYPE_DATE:
            return ColumnKind::Date;
        case SQL_TYPE_TIME:
            return ColumnKind::Time;
        case SQL_TIMESTAMP:
            return ColumnKind::Timestamp;
        case SQL_BLOB:
            return ColumnKind::Blob;
        case SQL_BOOLEAN:
            return ColumnKind::Boolean;
        default:
            return ColumnKind::Text;
    }
}

// memcpy writes at any offset whatever its alignment. The buffer must already be at least offset +
// sizeof(T) bytes long.
template <typename T>
void store(QByteArray& buf, unsigned offset, T v) {
    std::memcpy(buf.data() + offset, &v, sizeof v);
}

}  // namespace

// Names are compared in upper case, and suffixes are tried from 1 upward until one is free.
// ["ID","id","ID1"] becomes ["ID","id1","ID11"], because the third name clashes with the "ID1"
// that the second one just took.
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

Statement::~Statement() {
    release();
}

// Output metadata is released first; the statement is then freed on the server or only released
// locally.
void Statement::release() {
    if (output_) {
        output_->release();
        output_ = nullptr;
    }
    if (statement_) {
        // A statement of a lost or closed attachment is only dropped; freeing it could reach the server.
        if (transaction_.connection().isConnected() && preparedGeneration_ == transaction_.connection().generation()) {
            try {
                // statement_ is cleared only when free succeeds. A failure is swallowed so the
                // destructor never throws, and the handle then falls through to the local release
                // below.
                transaction_.connection().call([&](Firebird::ThrowStatusWrapper& st) { statement_->free(&st); });
                statement_ = nullptr;
            } catch (const Error&) {
            }
        }
        if (statement_) statement_->release();
        statement_ = nullptr;
    }
}

// Setting the same text keeps the prepared statement and its widened slots. New text drops both so
// the next prepare describes its input afresh. Values already set are kept either way.
void Statement::setSql(const QString& sql) {
    if (sql == sql_) return;
    release();
    sql_ = sql;
    parsed_ = parseNamedParameters(sql);
    slots_.clear();
}

// Keys are upper-cased, so names match without regard to case. Setting a plain value also removes
// any search mark the name had.
void Statement::setParam(const QString& name, const QVariant& value) {
    params_.insert(name.toUpper(), value);
    searchParams_.remove(name.toUpper());
}

void Statement::setSearchParam(const QString& name, const QString& text) {
    params_.insert(name.toUpper(), text);
    searchParams_.insert(name.toUpper());
}

QVariant Statement::param(const QString& name) const {
    return params_.value(name.toUpper());
}

// Pairs each value with whether its name is marked as a search text, so setParams can restore
// both.
Params Statement::params() const {
    Params out;
    for (auto it = params_.cbegin(); it != params_.cend(); ++it)
        out.insert(it.key(), ParamValue{it.value(), searchParams_.contains(it.key())});
    return out;
}

// Replaces every value and search mark, not just the names given.
void Statement::setParams(const Params& params) {
    clearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        params_.insert(it.key().toUpper(), it->value);
        if (it->search) searchParams_.insert(it.key().toUpper());
    }
}

// Checks the names parsed from the SQL text, not the values set.
bool Statement::hasParam(const QString& name) const {
    return parsed_.names.contains(name.toUpper());
}

// type_ comes from the last prepare and is 0 before the first one, so this is false until then.
bool Statement::isSelect() const {
    return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd;
}

void Statement::prepare() {
    Connection& conn = transaction_.connection();
    // Reuses the handle only if the attachment it was prepared on is still the current one.
    if (statement_ && conn.isConnected() && preparedGeneration_ == conn.generation()) return;
    release();
    Firebird::ITransaction* tra = transaction_.handle();
    QString sqlText = parsed_.sql;
    // Walks from the last placeholder to the first. Each replacement swaps one character for a
    // longer cast, which shifts everything after it; going backwards keeps the earlier positions
    // valid.
    for (qsizetype i = parsed_.positions.size() - 1; i >= 0; --i) {
        const Widening w =
            i < static_cast<qsizetype>(slots_.size()) ? slots_[static_cast<std::size_t>(i)].widening : Widening::None;
        if (w == Widening::Varchar)
            sqlText.replace(parsed_.positions[i], 1,
                            QStringLiteral("cast(? as varchar(%1) character set utf8)").arg(kWideVarcharChars));
        else if (w == Widening::Blob)
            sqlText.replace(parsed_.positions[i], 1,
                            QStringLiteral("cast(? as blob sub_type text character set utf8)"));
    }
    const QByteArray text = sqlText.toUtf8();
    conn.call([&](Firebird::ThrowStatusWrapper& st) {
        // Arguments after the text are the SQL dialect and a request to fetch metadata with the
        // prepare.
        statement_ = conn.attachment()->prepare(&st, tra, static_cast<unsigned>(text.size()), text.constData(), 3,
                                                Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        type_ = statement_->getType(&st);
        output_ = statement_->getOutputMetadata(&st);
        // Widened placeholders describe as the cast, not as what they are compared with: keep the first
        // description of the text.
        if (slots_.empty()) describeInput(st);
    });
    // Recorded only after the server call succeeds, so a failed prepare is not later taken as a
    // valid one.
    preparedGeneration_ = conn.generation();
    // Runs outside the call above because it makes its own conn.call.
    describeOutput();
}

void Statement::describeInput(Firebird::ThrowStatusWrapper& st) {
    Firebird::IMessageMetadata* in = statement_->getInputMetadata(&st);
    // Releases the metadata even when a later call on it throws.
    struct Releaser {
        Firebird::IMessageMetadata* m;
        ~Releaser() { m->release(); }
    } releaser{in};
    const unsigned count = in->getCount(&st);
    // Resets every slot, dropping any earlier widenings.
    slots_.assign(count, Slot{});
    for (unsigned i = 0; i < count; ++i) {
        Slot& slot = slots_[i];
        // Clears the low bit, which marks the type as nullable.
        slot.sqlType = in->getType(&st, i) & ~1u;
        if (isText(slot.sqlType)) {
            const unsigned charSet = in->getCharSet(&st, i) & 0xFF;
            // The server measures text parameters in characters: its length in bytes over the widest
            // character of the parameter's character set.
            const unsigned widest = charSet == kUtf8CharSet ? 4 : charSet == 3 ? 3 : 1;
            // A UTF-8 VARCHAR(10) reports 40 bytes, and 40 / 4 gives 10 characters. qMax keeps the
            // result at least 1.
            slot.chars = qMax(1u, in->getLength(&st, i) / widest);
        }
    }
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
            // Uses the field name when the alias is null or empty.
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
        // Repeated names such as two NOME columns become NOME and NOME1, so returned() can tell
        // them apart.
        const QStringList names = uniqueColumnNames(aliases);
        for (unsigned i = 0; i < count; ++i) columns_[i].name = names[static_cast<int>(i)];
        // One zeroed buffer sized to the output message. execute and every fetched row write into
        // it in place.
        outBuffer_.assign(output_->getMessageLength(&st), 0);
    });
}

void Statement::widenForLongTexts(const QList<bool>& asNull) {
    bool changed = false;
    bool toBlob = false;
    QString tooLongName;
    qsizetype tooLongChars = 0;
    // Stops at whichever is shorter, the described slots or the parsed names.
    for (std::size_t i = 0; i < slots_.size() && i < static_cast<std::size_t>(parsed_.names.size()); ++i) {
        Slot& slot = slots_[i];
        const QString& name = parsed_.names[static_cast<qsizetype>(i)];
        const QVariant v = params_.value(name);
        // Nulls and non-text values need no widening, and a BLOB placeholder already takes any
        // length.
        if (v.isNull() || v.typeId() != QMetaType::QString || slot.sqlType == SQL_BLOB) continue;
        if (static_cast<qsizetype>(i) < asNull.size() && asNull[static_cast<qsizetype>(i)]) continue;
        const QString text = v.toString();
        const qsizetype chars = codePoints(text);
        // At most four UTF-8 bytes a character: a text that a wide VARCHAR holds also fits a message.
        Widening need = Widening::None;
        if (chars > kWideVarcharChars) {
            // Beyond 8191 characters only a BLOB can carry the text. A placeholder of a non-text
            // type, such as an integer, cannot be cast to one, so this fails at once.
            if (!isText(slot.sqlType)) throw tooLongToSend(name, chars);
            need = Widening::Blob;
        } else if (isText(slot.sqlType) && static_cast<qsizetype>(slot.chars) < chars) {
            // A VARCHAR(10) placeholder given 15 characters is widened to a UTF-8 VARCHAR; one
            // given 9000 characters becomes a text BLOB.
            need = Widening::Varchar;
        }
        // Widening only ever grows, since the enum is ordered None < Varchar < Blob. It lasts for
        // this SQL text until setSql resets the slots.
        if (need > slot.widening) {
            slot.widening = need;
            changed = true;
            if (need == Widening::Blob) {
                toBlob = true;
                // If several placeholders become BLOBs, the last one is reported.
                tooLongName = name;
                tooLongChars = chars;
            }
        }
    }
    if (!changed) return;
    // prepare keeps slots_ because it is no longer empty, so the placeholders keep the types they
    // were first described with.
    release();
    try {
        prepare();
    } catch (const Error& e) {
        // Where the statement takes no BLOB, a text that long cannot be sent at all.
        if (toBlob && !e.isConnectionLost()) throw tooLongToSend(tooLongName, tooLongChars);
        throw;
    }
}

QList<bool> Statement::searchesBeyondAscii() const {
    // One entry per described placeholder. Only names marked by setSearchParam can be set, and any
    // UTF-16 unit of 0x80 or above sets them.
    QList<bool> out(static_cast<qsizetype>(slots_.size()), false);
    for (qsizetype i = 0; i < out.size() && i < parsed_.names.size(); ++i) {
        const QString& name = parsed_.names[i];
        if (!searchParams_.contains(name)) continue;
        for (QChar c : params_.value(name).toString())
            if (c.unicode() >= 0x80) {
                out[i] = true;
                break;
            }
    }
    return out;
}

// Builds input metadata from the described one, with each non-null value's type taken from its
// QVariant type; the server converts to the parameter's type. With no parameters the described
// metadata itself is returned and the buffer stays empty. The caller must release *meta.
QByteArray Statement::buildInput(Firebird::IMessageMetadata** meta, const QList<bool>& asNull) {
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
        std::vector<unsigned> describedTypes(count);
        std::vector<int> describedSubTypes(count);
        for (unsigned i = 0; i < count; ++i) {
            describedTypes[i] = described->getType(&st, i) & ~1u;
            describedSubTypes[i] = described->getSubType(&st, i);
        }
        Firebird::IMetadataBuilder* builder = described->getBuilder(&st);
        // The builder starts from the described types, so it no longer needs the described
        // metadata.
        described->release();
        struct Releaser {
            Firebird::IMetadataBuilder* b;
            ~Releaser() { b->release(); }
        } releaser{builder};
        QList<QByteArray> texts(count);
        QList<QVariant> values(count);
        for (unsigned i = 0; i < count; ++i) {
            const auto at = static_cast<qsizetype>(i);
            const QString name = at < parsed_.names.size() ? parsed_.names[at] : QString();
            // A placeholder marked in asNull is sent as null whatever value it was given.
            const QVariant v = at < asNull.size() && asNull[at] ? QVariant() : params_.value(name);
            values[at] = v;
            if (v.isNull()) continue;  // keep the server's own type; only the null flag is sent
            switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Short:
                case QMetaType::UShort:
                    // The +1 sets the nullable bit, so the null indicator written below is
                    // honoured.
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
                    // Every other variant type, strings included, is sent as its toString() text
                    // in UTF-8.
                    const QByteArray bytes = v.toString().toUtf8();
                    texts[at] = bytes;
                    // Checks the type as described. A placeholder widened to a BLOB is described
                    // as one, so long texts reach this branch.
                    if (describedTypes[i] == SQL_BLOB) {
                        // Written into a blob of its own; a text blob is told it holds UTF-8.
                        if (describedSubTypes[i] == 1) builder->setCharSet(&st, i, kUtf8CharSet);
                        break;
                    }
                    // The length travels in two bytes: a longer text must never go out cut or as null.
                    if (bytes.size() > kMaxVarcharBytes) throw tooLongToSend(name, codePoints(v.toString()));
                    builder->setType(&st, i, SQL_VARYING + 1);
                    // An empty text still declares length 1, while its written length below is 0.
                    builder->setLength(&st, i, static_cast<unsigned>(qMax<qsizetype>(1, bytes.size())));
                    builder->setCharSet(&st, i, kUtf8CharSet);
                    builder->setSubType(&st, i, 0);
                    builder->setScale(&st, i, 0);
                    break;
                }
            }
        }
        *meta = builder->getMetadata(&st);
        // The buffer is zero-filled, so slots that nothing is written to stay zero.
        buffer.fill('\0', (*meta)->getMessageLength(&st));
        for (unsigned i = 0; i < count; ++i) {
            const QVariant& v = values[static_cast<qsizetype>(i)];
            const unsigned off = (*meta)->getOffset(&st, i);
            const unsigned nullOff = (*meta)->getNullOffset(&st, i);
            // The null indicator is -1 for null and 0 otherwise. Nulls keep their described type
            // and are skipped after this line.
            store<qint16>(buffer, nullOff, v.isNull() ? -1 : 0);
            if (v.isNull()) continue;
            switch ((*meta)->getType(&st, i) & ~1u) {
                case SQL_INT64:
                    store<qint64>(buffer, off, v.toLongLong());
                    break;
                case SQL_DOUBLE:
                    store<double>(buffer, off, v.toDouble());
                    break;
                case SQL_BOOLEAN:
                    store<unsigned char>(buffer, off, v.toBool() ? 1 : 0);
                    break;
                case SQL_TYPE_DATE:
                    store<qint32>(buffer, off, iscFromDate(v.toDate()));
                    break;
                case SQL_TYPE_TIME:
                    store<quint32>(buffer, off, iscFromTime(v.toTime()));
                    break;
                case SQL_TIMESTAMP:
                    store<qint32>(buffer, off, iscFromDate(v.toDateTime().date()));
                    // A timestamp is its date in the first four bytes and its time in the next
                    // four.
                    store<quint32>(buffer, off + 4, iscFromTime(v.toDateTime().time()));
                    break;
                case SQL_VARYING: {
                    const QByteArray& bytes = texts[static_cast<qsizetype>(i)];
                    // Two-byte length followed by the bytes. Texts over kMaxVarcharBytes were
                    // refused above, so the length fits.
                    store<quint16>(buffer, off, static_cast<quint16>(bytes.size()));
                    std::memcpy(buffer.data() + off + 2, bytes.constData(), static_cast<size_t>(bytes.size()));
                    break;
                }
                case SQL_BLOB:
                    writeBlob(st, texts[static_cast<qsizetype>(i)],
                              reinterpret_cast<unsigned char*>(buffer.data() + off));
                    break;
                default:
                    break;
            }
        }
    });
    return buffer;
}

// Creates a blob in this transaction and writes it in segments of at most 32768 bytes: 70000 bytes
// go as 32768, 32768 and 4464. Empty input writes no segment and makes an empty blob. The blob id
// is copied into the message slot at `id` only after close succeeds; on any error the handle is
// released and the error rethrown.
void Statement::writeBlob(Firebird::ThrowStatusWrapper& st, const QByteArray& bytes, unsigned char* id) {
    ISC_QUAD quad{};
    Firebird::IBlob* blob =
        transaction_.connection().attachment()->createBlob(&st, transaction_.handle(), &quad, 0, nullptr);
    try {
        constexpr qsizetype kSegment = 32768;
        for (qsizetype at = 0; at < bytes.size(); at += kSegment) {
            const qsizetype n = qMin(kSegment, bytes.size() - at);
            blob->putSegment(&st, static_cast<unsigned>(n), bytes.constData() + at);
        }
        blob->close(&st);
    } catch (...) {
        blob->release();
        throw;
    }
    std::memcpy(id, &quad, sizeof quad);
}

void Statement::execute() {
    prepare();
    // No placeholder is forced to null here, unlike the retry path in fetch.
    widenForLongTexts({});
    Firebird::IMessageMetadata* inMeta = nullptr;
    QByteArray input = buildInput(&inMeta, {});
    // Cleared before the run, so a failed run leaves no stale row.
    returned_.clear();
    Connection& conn = transaction_.connection();
    Firebird::ITransaction* tra = transaction_.handle();
    try {
        conn.call([&](Firebird::ThrowStatusWrapper& st) {
            const bool hasOutput = !columns_.empty();
            // The output message is passed only when the statement describes columns.
            statement_->execute(&st, tra, inMeta, input.isEmpty() ? nullptr : input.data(),
                                hasOutput ? output_ : nullptr, hasOutput ? outBuffer_.data() : nullptr);
        });
    } catch (...) {
        // inMeta is released whether or not the run succeeds.
        if (inMeta) inMeta->release();
        throw;
    }
    if (inMeta) inMeta->release();
    for (const ColumnLayout& col : columns_) {
        // A nonzero null indicator makes the column a null QVariant.
        const bool isNull = *reinterpret_cast<const qint16*>(outBuffer_.data() + col.nullOffset) != 0;
        returned_.append(isNull ? QVariant() : decodeValue(col, outBuffer_.data() + col.offset));
    }
}

// Matches the uniqued column names without regard to case. Gives a null QVariant when no column
// matches or nothing has been returned.
QVariant Statement::returned(const QString& column) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(column, Qt::CaseInsensitive) == 0 && static_cast<qsizetype>(i) < returned_.size())
            return returned_[static_cast<qsizetype>(i)];
    return {};
}

void Statement::fetch(const std::function<void(const unsigned char*)>& row) {
    // Records whether any row reached the caller. A retry after that would hand the same rows over
    // a second time.
    bool delivered = false;
    const auto counting = [&](const unsigned char* message) {
        delivered = true;
        row(message);
    };
    try {
        fetchWith(counting, {});
    } catch (const Error& e) {
        // Only the server knows the character sets of the columns a search text meets. When one lacks
        // a character of the text, that comparison cannot hold for any row: ask again with the search
        // texts that go beyond ASCII (which every character set has) given as nulls.
        if (delivered || !e.hasCode(kTransliterationFailed)) throw;
        const QList<bool> unmatchable = searchesBeyondAscii();
        // Without a non-ASCII search text, sending nulls would change nothing, so the error
        // stands.
        if (!unmatchable.contains(true)) throw;
        fetchWith(counting, unmatchable);
    }
}

// Each row is handed over in outBuffer_, which the next fetch overwrites; the pointer is only good
// during the callback.
void Statement::fetchWith(const std::function<void(const unsigned char*)>& row, const QList<bool>& asNull) {
    prepare();
    widenForLongTexts(asNull);
    Firebird::IMessageMetadata* inMeta = nullptr;
    QByteArray input = buildInput(&inMeta, asNull);
    Connection& conn = transaction_.connection();
    Firebird::ITransaction* tra = transaction_.handle();
    Firebird::IResultSet* cursor = nullptr;
    try {
        conn.call([&](Firebird::ThrowStatusWrapper& st) {
            cursor = statement_->openCursor(&st, tra, inMeta, input.isEmpty() ? nullptr : input.data(), output_, 0);
            unsigned char* buf = outBuffer_.data();
            while (cursor->fetchNext(&st, buf) == Firebird::IStatus::RESULT_OK) row(buf);
            cursor->close(&st);
            // Cleared after a successful close, so the handler below releases only a cursor that
            // was not closed.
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
