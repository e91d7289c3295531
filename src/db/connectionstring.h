#pragma once

#include <QString>

namespace db {

// Where a Firebird connection string leads: a server (host, and a port or service when one is given)
// and the database on it, or a database this machine opens itself.
struct ConnectionTarget {
    QString host;  // empty: a local database (embedded engine, or a local protocol)
    QString port;  // empty: the default port 3050
    QString database;

    bool isLocal() const { return host.isEmpty(); }
};

// Reads the forms the client accepts: "host:path", "host/port:path", "[ipv6]:path",
// "inet://host:port/path" (and inet4, inet6, wnet), "\\host\path", and local paths, Windows drive
// letters ("C:\...") and "xnet://" included. Nothing is checked or resolved.
ConnectionTarget parseConnectionString(const QString& connection);

}  // namespace db
