#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QProcess;

namespace testsupport {

// A Firebird server of the test's own, for what the embedded engine cannot show: passwords and user
// names really checked, a connection over TCP that can be lost. It is firebird3.0-server's program,
// started as a child of the test on a free port of 127.0.0.1 with its configuration and its security
// database in a temporary folder, and stopped by its process id when the object goes (or killed with
// the test process). A system-wide server, its port and its settings are neither used nor touched.
//
// A database file that this server opens must not be opened through the embedded engine at the same
// time: give it its own copy (copyNorvoDatabase).
class FirebirdServer {
public:
    struct User {
        QString name;  // created as a quoted name: letter case and accents stay as given
        QString password;
    };

    // Starts the server with SYSDBA (password sysdbaPassword()) and `users` in its security database.
    // Throws std::runtime_error with the reason when it cannot.
    explicit FirebirdServer(const QList<User>& users = {});
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    static QString sysdbaPassword();
    quint16 port() const { return port_; }
    qint64 pid() const;
    // The server's temporary folder, a place for the test's databases.
    QString folder() const;
    // What a client attaches to for the database file at `path`: "127.0.0.1/<port>:<path>".
    QString connectionString(const QString& path) const;
    // A copy of the Norvo fixture database at `relativePath` inside folder() (folders made as needed);
    // returns its absolute path.
    QString copyNorvoDatabase(const QString& relativePath) const;

    // Stops the server by its pid: SIGTERM, then SIGKILL when it has not ended within a few seconds.
    void stop();
    // Starts the stopped server again on the same port, so the connection strings made before reach it
    // again, as a shop's server comes back after a restart. Throws std::runtime_error when it cannot.
    void restart();

private:
    void start();
    // One start of the server program on port_; false when it did not come to accept connections.
    bool startOnPort(QString* output);

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    quint16 port_ = 0;
};

}  // namespace testsupport
