#pragma once

#include <QString>
#include <list>
#include <memory>

#include "db/statement.h"

namespace db {

class Rows;
class Transaction;

// Prepared statements on one transaction, kept by their text, so a text that runs again is not
// prepared again. The least recently used goes when more than `capacity` are held.
class StatementCache {
public:
    explicit StatementCache(Transaction& transaction, int capacity = 16);
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    Transaction& transaction() const { return transaction_; }
    Statement& statement(const QString& sql);
    // Fetches the rows of `sql` with `params` into `rows`, in place of theirs; returns how many.
    int fetch(const QString& sql, const Params& params, Rows& rows);
    void clear() { held_.clear(); }

private:
    Transaction& transaction_;
    int capacity_;
    std::list<std::unique_ptr<Statement>> held_;  // most recently used first
};

}  // namespace db
