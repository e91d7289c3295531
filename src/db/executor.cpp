/*
 * Each write runs in its own no-wait transaction through one Statement and then commits. The inner
 * braces destroy the Statement before the commit, and an exception skips the commit entirely.
 */
#include "db/executor.h"

#include "db/connection.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace db {

void write(Connection& connection, const QString& sql, const QVariantHash& params) {
    // Uncommitted, the transaction rolls back as it goes.
    Transaction own(connection, Transaction::Kind::ReadCommittedNoWait);
    {
        Statement statement(own);
        statement.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it) statement.setParam(it.key(), it.value());
        statement.execute();
    }
    own.commit();
}

void script(Connection& second, const QString& sql) {
    write(second, sql);
}

void script(Connection& second, const QStringList& sql) {
    Transaction own(second, Transaction::Kind::ReadCommittedNoWait);
    {
        Statement statement(own);
        // One Statement is reused for every text, so a failure partway through leaves none of the
        // texts committed.
        for (const QString& text : sql) {
            statement.setSql(text);
            statement.execute();
        }
    }
    own.commit();
}

}  // namespace db
