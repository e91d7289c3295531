#pragma once

#include <QString>
#include <QStringList>
#include <QVariantHash>

namespace db {

class Connection;

// Runs one statement with its parameters on `connection` in a write transaction of its own (read
// committed, no wait: a row another workstation holds fails at once) and commits it for real, so it
// holds back no one's garbage collection. A failure rolls it back: nothing of it is recorded. The lists
// read in read-committed transactions, so their next opening sees the write without any commit of theirs.
void write(Connection& connection, const QString& sql, const QVariantHash& params = {});

// The statement executor: one complete statement (fixed text plus an integer identifier) on the second
// connection, written as above.
void script(Connection& second, const QString& sql);

// Several complete statements on the second connection in one write transaction, committed once: all
// of them are recorded, or none.
void script(Connection& second, const QStringList& sql);

}  // namespace db
