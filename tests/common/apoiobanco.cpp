/*
 * Helpers that reach the database through a connection of their own, opened and dropped within
 * each call, so what they see or change is committed state apart from the program's connection.
 * `statusimp` builds its select on top of `inteiro`.
 */
#include "apoiobanco.h"

#include "db/dataset.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace testsupport {

void derrubarOutrasConexoes(const db::ConnectionParams& banco) {
    db::Connection administrador;
    administrador.configure(banco);
    db::Transaction t(administrador, db::Transaction::Kind::Default);
    db::Statement s(t);
    // Deleting rows of mon$attachments disconnects those attachments. `current_connection` spares
    // this helper's own attachment, so the commit that follows still has a connection.
    s.setSql(QStringLiteral("delete from mon$attachments where mon$attachment_id <> current_connection"));
    s.execute();
    s.release();
    t.commit();
}

qint64 inteiro(const db::ConnectionParams& banco, const QString& sql) {
    db::Connection c;
    c.configure(banco);
    db::Transaction t(c, db::Transaction::Kind::ReadOnly);
    db::DataSet ds(t);
    ds.setSql(sql);
    ds.open();
    return ds.asInteger(0, 0);
}

int statusimp(const db::ConnectionParams& banco, const char* tabela, const char* chave, qint64 id) {
    return static_cast<int>(inteiro(banco, QStringLiteral("select statusimp from %1 where %2 = %3")
                                               .arg(QLatin1String(tabela), QLatin1String(chave))
                                               .arg(id)));
}

}  // namespace testsupport
