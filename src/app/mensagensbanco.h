#pragma once

#include <QString>

namespace db {
class Error;
}

namespace app {

// Why a database command failed, as the operator is told it.
enum class CausaFalha {
    EmUso,             // a row another workstation holds: its transaction is open and we do not wait
    ConexaoPerdida,    // the server closed our attachment (an administrator, a shutdown); we attach again
    ServidorFora,      // the server does not answer: stopped, or out of the network
    AcessoRecusado,    // user name or password refused
    BancoInacessivel,  // no database file at the configured place, or one that cannot be opened
    Outra,             // anything else the database refused (a value out of range, say)
};

CausaFalha causaFalha(const db::Error& erro);

// The operator's text for a database failure, in Portuguese, for any command:
//
//     <resultado> <what happened>
//
//     <the database client's own text, for support>
//
// `resultado` says what the command did or did not record, as one or more whole sentences ("Indexação
// cancelada: nada foi gravado."); empty when there is nothing to say (at start-up, say). `registro` names
// the row in use as the operator knows it ("O documento 1030", "O índice 3"), for a lock conflict;
// without it the text speaks of a record. The password never appears: the client's text never holds it.
//
//     mensagemFalhaBanco(e, "Indexação cancelada: nada foi gravado.", "O documento 1030")
//     == "Indexação cancelada: nada foi gravado. O documento 1030 está em uso em outra estação.\n\n"
//        "deadlock\n-update conflicts with concurrent update\n-concurrent transaction number is 1234"
QString mensagemFalhaBanco(const db::Error& erro, const QString& resultado, const QString& registro = QString());

}  // namespace app
