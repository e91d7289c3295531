#pragma once

#include <QString>
#include <QStringList>
#include <exception>

#include "db/error.h"

namespace mensagens {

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

// The operator's text for a database failure, in Portuguese, for any command; the one way the program
// tells a database failure, at start-up as in every command:
//
//     <resultado> <what happened>
//
//     <detalhes, when there are any: what was tried and what to check>
//
//     <the database client's own text, for support>
//
// `resultado` says what the command did or did not record, as one or more whole sentences ("Indexação
// cancelada: nada foi gravado."); empty when there is nothing to say. `registro` names the row in use
// as the operator knows it ("O documento 1030", "O índice 3"), for a lock conflict; without it the text
// speaks of a record. The password never appears: the client's text never holds it.
//
//     mensagemFalhaBanco(e, "Indexação cancelada: nada foi gravado.", "O documento 1030")
//     == "Indexação cancelada: nada foi gravado. O documento 1030 está em uso em outra estação.\n\n"
//        "deadlock\n-update conflicts with concurrent update\n-concurrent transaction number is 1234"
QString mensagemFalhaBanco(const db::Error& erro, const QString& resultado, const QString& registro = QString(),
                           const QStringList& detalhes = {});

// A database failure of a command that knows what it did and did not record: the error guard tells it
// with that outcome. What reaches the guard as a plain db::Error is told without one.
class FalhaBanco : public db::Error {
public:
    FalhaBanco(const db::Error& causa, QString resultado, QString registro = QString(), QStringList detalhes = {})
        : db::Error(causa),
          resultado_(std::move(resultado)),
          registro_(std::move(registro)),
          detalhes_(std::move(detalhes)) {}
    const QString& resultado() const { return resultado_; }
    const QString& registro() const { return registro_; }
    const QStringList& detalhes() const { return detalhes_; }

private:
    QString resultado_;
    QString registro_;
    QStringList detalhes_;
};

// Runs `corpo`; a database failure goes on as a FalhaBanco with `resultado`.
template <typename F>
decltype(auto) comResultado(const QString& resultado, F&& corpo) {
    try {
        return std::forward<F>(corpo)();
    } catch (const FalhaBanco&) {
        throw;
    } catch (const db::Error& e) {
        throw FalhaBanco(e, resultado);
    }
}

// What the operator reads for any failure: a database failure as mensagemFalhaBanco() tells it (with
// the outcome a FalhaBanco carries), anything else as its own text.
QString textoFalha(const std::exception& erro);

}  // namespace mensagens
