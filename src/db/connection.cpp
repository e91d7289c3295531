#include "db/connection.h"

#include <firebird/Interface.h>
#include <ibase.h>
#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "db/error.h"
#include "db/fbclient.h"

namespace db {

namespace {

// The client library passes names through the locale's character set while it attaches, even names it
// is told are UTF-8: under a locale without UTF-8 (LC_ALL=C) an accent in the path fails with "Cannot
// transliterate". For the attach, the calling thread handles characters as UTF-8; nothing else changes.
class Utf8Characters {
public:
    Utf8Characters() {
        if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
        locale_t base = duplocale(uselocale(static_cast<locale_t>(nullptr)));
        if (!base) return;
        utf8_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", base);
        if (!utf8_) {
            freelocale(base);
            return;
        }
        previous_ = uselocale(utf8_);
    }
    ~Utf8Characters() {
        if (!utf8_) return;
        uselocale(previous_);
        freelocale(utf8_);
    }
    Utf8Characters(const Utf8Characters&) = delete;
    Utf8Characters& operator=(const Utf8Characters&) = delete;

private:
    locale_t utf8_ = static_cast<locale_t>(nullptr);
    locale_t previous_ = static_cast<locale_t>(nullptr);
};

}  // namespace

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
    client_ =
        params.clientLibrary.isEmpty() ? &ClientLibrary::system() : &ClientLibrary::preferring(params.clientLibrary);
}

ClientLibrary& Connection::client() const {
    return client_ ? *client_ : ClientLibrary::system();
}

void Connection::connect() {
    attach(false);
}

void Connection::create() {
    attach(true);
}

void Connection::attach(bool createIt) {
    disconnect();
    if (!configured_) throw Error(QStringLiteral("Database name is missing"));
    ClientLibrary& lib = client();
    const Utf8Characters utf8;
    Firebird::IAttachment* attached = nullptr;
    lib.call([&](Firebird::ThrowStatusWrapper& st) {
        Firebird::IXpbBuilder* dpb = lib.util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        struct Disposer {
            Firebird::IXpbBuilder* b;
            ~Disposer() { b->dispose(); }
        } disposer{dpb};
        // Every string below, the file name included, is UTF-8: without this tag the client reads them
        // in the workstation's own character set and refuses or garbles an accent under any other.
        dpb->insertTag(&st, isc_dpb_utf8_filename);
        dpb->insertString(&st, isc_dpb_user_name, params_.user.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, params_.password.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        // Bounds the wait for the server's first answer: a host that takes the connection and then says
        // nothing would otherwise hold the caller for minutes.
        if (params_.connectTimeoutSeconds > 0)
            dpb->insertInt(&st, isc_dpb_connect_timeout, params_.connectTimeoutSeconds);
        const QByteArray name = params_.database.toUtf8();
        if (createIt) {
            dpb->insertInt(&st, isc_dpb_page_size, 8192);
            dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
            attached =
                lib.provider()->createDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        } else {
            attached =
                lib.provider()->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        }
    });
    {
        const std::lock_guard lock(attachmentGuard_);
        attachment_ = attached;
    }
    ++generation_;
}

Firebird::IAttachment* Connection::takeAttachment() {
    const std::lock_guard lock(attachmentGuard_);
    Firebird::IAttachment* att = attachment_;
    attachment_ = nullptr;
    return att;
}

void Connection::cancelRunning() {
    Firebird::IAttachment* att = nullptr;
    {
        const std::lock_guard lock(attachmentGuard_);
        att = attachment_;
        if (att) att->addRef();  // kept alive even if its owner lets it go meanwhile
    }
    if (!att) return;
    try {
        client().call([&](Firebird::ThrowStatusWrapper& st) { att->cancelOperation(&st, fb_cancel_raise); });
    } catch (const Error&) {
        // Nothing was running, or the attachment is going: nothing left to stop.
    }
    att->release();
}

void Connection::disconnect() {
    if (!attachment_) return;
    Firebird::IAttachment* att = takeAttachment();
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
    Firebird::IAttachment* att = takeAttachment();
    ++generation_;
    // Over TCP the last release still says goodbye to the server and waits for its answer, with no time
    // limit; a server that threw the attachment out does not always answer, and the window would hang
    // there for good. Close our end first: the attachment is gone either way.
    try {
        client().call([&](Firebird::ThrowStatusWrapper& st) { att->cancelOperation(&st, fb_cancel_abort); });
    } catch (const Error&) {
        // Nothing to close, or already closed.
    }
    att->release();
}

void Connection::call(const std::function<void(Firebird::ThrowStatusWrapper&)>& body) {
    try {
        client().call(body);
    } catch (const Error& e) {
        if (e.isConnectionLost()) {
            dropLostAttachment();
            throw;
        }
        // Over TCP the client answers some calls from what it remembers (a cursor it still takes for
        // open), so an attachment the server dropped can first show as another failure. Ask the server
        // whether the attachment is there; when it is gone, say so and let the next use attach again.
        if (attachment_ && !e.isLockConflict()) {
            try {
                client().call([&](Firebird::ThrowStatusWrapper& st) { attachment_->ping(&st); });
            } catch (const Error& lost) {
                if (lost.isConnectionLost()) {
                    dropLostAttachment();
                    throw lost;
                }
            }
        }
        throw;
    }
}

}  // namespace db
