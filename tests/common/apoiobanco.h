#pragma once

#include <QString>

#include "db/connection.h"

// What tests do to a database from outside the program, through an attachment of their own, as Norvo,
// another workstation or an administrator would.
namespace testsupport {

// Throws every other attachment to the database out, as an administrator deleting them from
// mon$attachments does; the program's next use of its connection finds it lost.
void derrubarOutrasConexoes(const db::ConnectionParams& banco);

// The first column of the first row of `sql`, as it stands committed: a count, a flag, a number.
qint64 inteiro(const db::ConnectionParams& banco, const QString& sql);

// The print status (statusimp) of one row of `tabela` whose `chave` is `id`, as it stands committed.
int statusimp(const db::ConnectionParams& banco, const char* tabela, const char* chave, qint64 id);

}  // namespace testsupport
