/*
 * Prepares a statement once through the bare Firebird OO API on the given connection and
 * transaction, then runs it as often as asked with no conversion of the rows. The constructor
 * rebuilds the input metadata so each parameter goes as nullable VARCHAR or BIGINT by the type of
 * its value, and fills one zeroed input buffer. fetchAll and fetchInto each open a cursor with
 * that buffer, read every row into one output buffer and close it; fetchInto also keeps each row's
 * bytes. Every server call runs inside the client's call wrapper with a throwing status.
 */
#include "barequery.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <cstring>

#include "db/connection.h"
#include "db/fbclient.h"
#include "db/namedparams.h"
#include "db/transaction.h"

namespace benchsupport {

BareQuery::BareQuery(db::Connection& connection, db::Transaction& transaction, const QString& sql,
                     const QVariantHash& params)
    : connection_(connection), transaction_(transaction) {
    // The loops below index parsed.names by parameter position to look each value up in params.
    const db::ParsedStatement parsed = db::parseNamedParameters(sql);
    const QByteArray text = parsed.sql.toUtf8();
    connection_.client().call([&](Firebird::ThrowStatusWrapper& st) {
        statement_ =
            connection_.attachment()->prepare(&st, transaction_.handle(), static_cast<unsigned>(text.size()),
                                              text.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        out_ = statement_->getOutputMetadata(&st);
        outBuffer_.resize(out_->getMessageLength(&st));
        in_ = statement_->getInputMetadata(&st);
        // With no parameters, inBuffer_ stays empty and the fetches pass a null input buffer.
        if (in_->getCount(&st) == 0) return;
        Firebird::IMetadataBuilder* b = in_->getBuilder(&st);
        for (unsigned i = 0; i < in_->getCount(&st); ++i) {
            // A name absent from params yields an invalid QVariant, not a QString, so it is sent
            // as BIGINT and toLongLong gives 0.
            const bool isText = params.value(parsed.names[i]).typeId() == QMetaType::QString;
            b->setType(&st, i, isText ? SQL_VARYING + 1 : SQL_INT64 + 1);
            b->setLength(&st, i, isText ? 200 : 8);
            if (isText) b->setCharSet(&st, i, 4);
            b->setScale(&st, i, 0);
        }
        // The server's own metadata is released before in_ takes the built one, whose offsets
        // place the values below.
        in_->release();
        in_ = b->getMetadata(&st);
        b->release();
        // Zero-filled, so every null indicator reads as not null.
        inBuffer_.assign(in_->getMessageLength(&st), 0);
        for (unsigned i = 0; i < in_->getCount(&st); ++i) {
            const QVariant v = params.value(parsed.names[i]);
            unsigned char* p = inBuffer_.data() + in_->getOffset(&st, i);
            if (v.typeId() == QMetaType::QString) {
                const QByteArray bytes = v.toString().toUtf8();
                // VARCHAR layout is a two-byte length then the bytes: "ABC" writes 3, then the
                // three bytes.
                const auto len = static_cast<unsigned short>(bytes.size());
                std::memcpy(p, &len, 2);
                std::memcpy(p + 2, bytes.constData(), len);
            } else {
                const qint64 n = v.toLongLong();
                std::memcpy(p, &n, 8);
            }
        }
    });
}

BareQuery::~BareQuery() {
    try {
        connection_.client().call([&](Firebird::ThrowStatusWrapper& st) {
            if (out_) out_->release();
            if (in_) in_->release();
            if (statement_) statement_->free(&st);
        });
    } catch (...) {
        // The figure is taken; a statement the server already dropped needs nothing more.
    }
}

long BareQuery::fetchAll() {
    long rows = 0;
    connection_.client().call([&](Firebird::ThrowStatusWrapper& st) {
        // in_ is passed even without parameters; only the buffer becomes null when inBuffer_ is
        // empty.
        Firebird::IResultSet* rs = statement_->openCursor(&st, transaction_.handle(), in_,
                                                          inBuffer_.empty() ? nullptr : inBuffer_.data(), out_, 0);
        while (rs->fetchNext(&st, outBuffer_.data()) == Firebird::IStatus::RESULT_OK) ++rows;
        rs->close(&st);
    });
    return rows;
}

long BareQuery::fetchInto(std::vector<unsigned char>& kept) {
    long rows = 0;
    connection_.client().call([&](Firebird::ThrowStatusWrapper& st) {
        Firebird::IResultSet* rs = statement_->openCursor(&st, transaction_.handle(), in_,
                                                          inBuffer_.empty() ? nullptr : inBuffer_.data(), out_, 0);
        while (rs->fetchNext(&st, outBuffer_.data()) == Firebird::IStatus::RESULT_OK) {
            // Each row appends a whole message: a 64-byte message over 10 rows adds 640 bytes.
            kept.insert(kept.end(), outBuffer_.begin(), outBuffer_.end());
            ++rows;
        }
        rs->close(&st);
    });
    return rows;
}

}  // namespace benchsupport
