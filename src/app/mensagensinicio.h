#pragma once

#include <QString>
#include <QStringList>

#include "mensagens/mensagensbanco.h"

namespace app {

// What start-up tried, for the operator and for the log; never the password.
struct TentativaConexao {
    QString arquivoIni;
    bool iniEncontrado = true;
    QStringList locaisProcurados;  // where the settings file was looked for
    QString database;              // the `Database` key as written
    QString usuario;
    QString pastaModelos;  // where the report templates are read from
};

// The small notice shown while the connections attach: "Conectando a <servidor>…", or the database
// file's path when the database is on this machine.
QString textoConectando(const QString& database);

// A connection that failed at start, as the operator is told it (mensagens::mensagemFalhaBanco): what
// happened, what was tried (the settings file, the database, the server), what to check, and the
// client's own text below.
mensagens::FalhaBanco falhaConexao(const TentativaConexao& tentativa, const db::Error& erro);

// The log's record of a start: the version, the settings file, the database, the user and the templates.
void registrarInicio(const TentativaConexao& tentativa);

}  // namespace app
