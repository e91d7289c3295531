/*
 * Keeps Statement objects for one transaction in a list ordered by use, and looks them up by exact
 * SQL text. A hit is moved to the front; a miss makes a new statement at the front and evicts from
 * the back past capacity. fetch reuses one with new values.
 */
#include "db/statementcache.h"

#include "db/rows.h"

namespace db {

StatementCache::StatementCache(Transaction& transaction, int capacity)
    : transaction_(transaction), capacity_(capacity) {}

Statement& StatementCache::statement(const QString& sql) {
    for (auto it = held_.begin(); it != held_.end(); ++it) {
        if ((*it)->sql() != sql) continue;
        held_.splice(held_.begin(), held_, it);
        return *held_.front();
    }
    auto made = std::make_unique<Statement>(transaction_);
    made->setSql(sql);
    held_.push_front(std::move(made));
    while (static_cast<int>(held_.size()) > capacity_) held_.pop_back();
    return *held_.front();
}

int StatementCache::fetch(const QString& sql, const Params& params, Rows& rows) {
    Statement& s = statement(sql);
    s.setParams(params);
    return rows.fill(s);
}

}  // namespace db
