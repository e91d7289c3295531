#pragma once

#include <QString>
#include <functional>
#include <mutex>

namespace Firebird {
class IAttachment;
class ThrowStatusWrapper;
}  // namespace Firebird

namespace db {

class ClientLibrary;

struct ConnectionParams {
    QString database;  // a local file path (embedded engine) or host[/port]:path
    QString user;
    QString password;       // kept in memory only; never in a message
    QString clientLibrary;  // empty: the platform's default client
    // How long an attach may wait for a server that does not answer; 0: the client's own setting
    // (three minutes unless firebird.conf says otherwise).
    int connectTimeoutSeconds = 0;
};

// One attachment to a Firebird database, character set UTF8, dialect 3.
// When the attachment is lost (the server went away, or the attachment was deleted), its interfaces
// are released and the next use attaches again with the same parameters.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Stores the parameters without attaching.
    void configure(const ConnectionParams& params);
    bool isConfigured() const { return configured_; }
    const QString& database() const { return params_.database; }

    void connect();  // attach now (disconnects first when attached)
    // Creates the database named by the parameters (page size 8192, default character set UTF8) and
    // stays attached to it. For tools and tests; the program never creates a database.
    void create();
    void disconnect();  // detach; a lost attachment is only released
    bool isConnected() const { return attachment_ != nullptr; }
    // Attaches when not attached; fails when never configured.
    void ensureConnected();

    Firebird::IAttachment* attachment() const { return attachment_; }
    ClientLibrary& client() const;
    // Changes whenever the attachment is replaced, so holders of statements know to prepare again.
    quint64 generation() const { return generation_; }

    // Runs `body` against this attachment. A client failure becomes db::Error; a lost connection also
    // releases the attachment so the next use attaches again.
    void call(const std::function<void(Firebird::ThrowStatusWrapper&)>& body);

    // Asks the server to stop the statement this attachment is running now, from any thread: the call
    // that runs it fails with "operation was cancelled". Nothing when not attached.
    void cancelRunning();

    // Lets go of the attachment after it was lost. Its interfaces are released all the same (the
    // client library keeps every one it handed out until then, and would tidy them up at the process's
    // exit against connections it has already closed).
    void dropLostAttachment();

private:
    void attach(bool createIt);
    // Takes the attachment away from what cancelRunning may reach; the caller then lets it go.
    Firebird::IAttachment* takeAttachment();

    ConnectionParams params_;
    bool configured_ = false;
    ClientLibrary* client_ = nullptr;
    Firebird::IAttachment* attachment_ = nullptr;
    // Guards attachment_ between the thread that owns the connection, the only one that changes it,
    // and a thread that cancels what it runs.
    mutable std::mutex attachmentGuard_;
    quint64 generation_ = 0;
};

}  // namespace db
