#pragma once

#include <QString>

namespace db {

class Connection;
class Transaction;

// The statement executor: runs one complete statement (fixed text plus an integer identifier) on the
// second connection in a transaction of its own (read committed, no wait: a locked row fails at once)
// and commits it, then commits the main transaction keeping its context, so the main connection's next
// read sees the write and its open data sets keep their rows. A failure of the statement leaves the
// main transaction alone.
void script(Connection& second, Transaction& main, const QString& sql);

}  // namespace db
