#include "db/executor.h"

#include "db/connection.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace db {

void script(Connection& second, Transaction& main, const QString& sql) {
    {
        Transaction own(second, Transaction::Kind::ReadCommittedNoWait);
        Statement statement(own);
        statement.setSql(sql);
        statement.execute();
        statement.release();
        own.commit();
    }
    main.commitRetaining();
}

}  // namespace db
