#include "db/connection.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include "db/error.h"
#include "db/fbclient.h"

namespace db {

Connection::~Connection() {
    try {
        disconnect();
    } catch (...) {
        // Nothing sensible to do about a failing detach at exit.
    }
}

void Connection::configure(const ConnectionParams& params) {
    params_ = params;
    configured_ = true;
    client_ = params.clientLibrary.isEmpty() ? &ClientLibrary::system() : &ClientLibrary::preferring(params.clientLibrary);
}

ClientLibrary& Connection::client() const {
    return client_ ? *client_ : ClientLibrary::system();
}

void Connection::connect() { attach(false); }

void Connection::create() { attach(true); }

void Connection::attach(bool createIt) {
    disconnect();
    if (!configured_) throw Error(QStringLiteral("Database name is missing"));
    ClientLibrary& lib = client();
    lib.call([&](Firebird::ThrowStatusWrapper& st) {
        Firebird::IXpbBuilder* dpb = lib.util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        struct Disposer {
            Firebird::IXpbBuilder* b;
            ~Disposer() { b->dispose(); }
        } disposer{dpb};
        dpb->insertString(&st, isc_dpb_user_name, params_.user.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, params_.password.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        const QByteArray name = params_.database.toUtf8();
        if (createIt) {
            dpb->insertInt(&st, isc_dpb_page_size, 8192);
            dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
            attachment_ = lib.provider()->createDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        } else {
            attachment_ = lib.provider()->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        }
    });
    ++generation_;
}

void Connection::disconnect() {
    if (!attachment_) return;
    Firebird::IAttachment* att = attachment_;
    attachment_ = nullptr;
    ++generation_;
    try {
        client().call([&](Firebird::ThrowStatusWrapper& st) { att->detach(&st); });
    } catch (const Error&) {
        att->release();  // detach failed (the attachment is already gone): just drop our reference
    }
}

void Connection::ensureConnected() {
    if (!attachment_) connect();
}

void Connection::dropLostAttachment() {
    if (!attachment_) return;
    attachment_->release();
    attachment_ = nullptr;
    ++generation_;
}

void Connection::call(const std::function<void(Firebird::ThrowStatusWrapper&)>& body) {
    try {
        client().call(body);
    } catch (const Error& e) {
        if (e.isConnectionLost()) dropLostAttachment();
        throw;
    }
}

}  // namespace db
