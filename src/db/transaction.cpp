/*
 * Wraps one Firebird transaction on a Connection. It starts lazily when handle() or start() is
 * called and is tied to the connection's generation, so a handle from a lost or replaced
 * attachment is dropped locally rather than used. Kind picks the parameter block; commit and
 * rollback end the transaction, while commitRetaining keeps it open. Destruction rolls back and
 * swallows any error.
 */
#include "db/transaction.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include "db/connection.h"
#include "db/error.h"

namespace db {

Transaction::Transaction(Connection& connection, Kind kind) : connection_(connection), kind_(kind) {}

Transaction::~Transaction() {
    try {
        rollback();
    } catch (...) {
        // The attachment may be gone; the server rolls back on its own then.
    }
}

QByteArray Transaction::tpb() const {
    // An empty block leaves the transaction options to the server's defaults.
    if (kind_ == Kind::Default) return {};
    const char access = static_cast<char>(kind_ == Kind::ReadOnly ? isc_tpb_read : isc_tpb_write);
    // Read committed with record versions and no waiting on locks; the last byte picks read or
    // write access.
    const char bytes[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait, access};
    return QByteArray(bytes, sizeof bytes);
}

// Releases only the local reference, without asking the server for anything.
void Transaction::releaseIfStale() {
    if (handle_ && (!connection_.isConnected() || generation_ != connection_.generation())) {
        handle_->release();
        handle_ = nullptr;
    }
}

bool Transaction::isActive() const {
    return handle_ && connection_.isConnected() && generation_ == connection_.generation();
}

void Transaction::start() {
    releaseIfStale();
    if (handle_) return;
    connection_.ensureConnected();
    const QByteArray params = tpb();
    connection_.call([&](Firebird::ThrowStatusWrapper& st) {
        handle_ = connection_.attachment()->startTransaction(
            &st, static_cast<unsigned>(params.size()), reinterpret_cast<const unsigned char*>(params.constData()));
    });
    generation_ = connection_.generation();
}

Firebird::ITransaction* Transaction::handle() {
    start();
    return handle_;
}

void Transaction::commit() {
    releaseIfStale();
    // Committing with nothing active is an error, whereas rollback then does nothing.
    if (!handle_) throw Error(QStringLiteral("Transaction is not active"));
    connection_.call([&](Firebird::ThrowStatusWrapper& st) { handle_->commit(&st); });
    // Cleared only after a successful commit, so after a failure the handle is still there for
    // rollback.
    handle_ = nullptr;
}

void Transaction::commitRetaining() {
    releaseIfStale();
    if (!handle_) throw Error(QStringLiteral("Transaction is not active"));
    connection_.call([&](Firebird::ThrowStatusWrapper& st) { handle_->commitRetaining(&st); });
}

void Transaction::rollback() {
    releaseIfStale();
    if (!handle_) return;
    Firebird::ITransaction* tra = handle_;
    // Cleared before the call, so a failed rollback is not tried again by the destructor; the
    // local handle is released and the error rethrown.
    handle_ = nullptr;
    try {
        connection_.call([&](Firebird::ThrowStatusWrapper& st) { tra->rollback(&st); });
    } catch (const Error&) {
        tra->release();
        throw;
    }
}

}  // namespace db
