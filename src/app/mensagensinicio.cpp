/*
 * Turns a TentativaConexao into the start-up texts: the notice shown while connecting, the
 * detailed failure shown when the first connection fails, and the log record of a start. The
 * Database key is parsed with db::parseConnectionString. The resulting target's host, port and
 * local flag choose between wording for a database on this machine and for a remote server.
 */
#include "app/mensagensinicio.h"

#include "app/versao.h"
#include "db/connectionstring.h"
#include "registro/registro.h"

namespace app {

namespace {

QString servidor(const db::ConnectionTarget& alvo) {
    // Without a port the host alone; host "srv1" with port "3051" gives "srv1, porta 3051".
    if (alvo.port.isEmpty()) return alvo.host;
    return QStringLiteral("%1, porta %2").arg(alvo.host, alvo.port);
}

QString oQueVerificar(const TentativaConexao& t, const db::ConnectionTarget& alvo) {
    // The causes are tried in this order and the first one wins: a missing file, then an empty
    // Database key, then a local database, then a remote one. So an empty Database in a missing
    // file still asks for the file to be created.
    if (!t.iniEncontrado)
        return QStringLiteral(
            "Crie o arquivo norvo.ini em um desses locais, com a seção [FB] e as chaves Database, User e "
            "Password, ou indique o arquivo com a opção --config.");
    if (t.database.trimmed().isEmpty())
        return QStringLiteral("Informe o banco de dados na chave Database da seção [FB] do arquivo de configuração.");
    // A local database needs no server, so this advice leaves out network, firewall and port.
    if (alvo.isLocal())
        return QStringLiteral(
            "Verifique se o arquivo do banco existe neste computador e se o caminho (chave Database), o "
            "usuário e a senha da seção [FB] do arquivo de configuração estão certos.");
    return QStringLiteral(
        "Verifique se o servidor está ligado e acessível a partir deste computador (rede, firewall, porta), "
        "se o Firebird está em execução nele e se o caminho do banco (chave Database), o usuário e a senha "
        "da seção [FB] do arquivo de configuração estão certos.");
}

}  // namespace

QString textoConectando(const QString& database) {
    const db::ConnectionTarget alvo = db::parseConnectionString(database);
    return QStringLiteral("Conectando a %1…").arg(alvo.isLocal() ? alvo.database : servidor(alvo));
}

mensagens::FalhaBanco falhaConexao(const TentativaConexao& t, const db::Error& erro) {
    const db::ConnectionTarget alvo = db::parseConnectionString(t.database);
    QStringList linhas;
    // A missing file lists every place searched, each on its own line indented four spaces; the
    // advice then refers to "um desses locais".
    if (t.iniEncontrado) {
        linhas.append(QStringLiteral("Arquivo de configuração: %1").arg(t.arquivoIni));
    } else {
        linhas.append(QStringLiteral("Arquivo de configuração norvo.ini não encontrado. Locais procurados:"));
        for (const QString& local : t.locaisProcurados) linhas.append(QStringLiteral("    ") + local);
    }
    // A blank Database key shows no server or user lines, since there is no target to describe.
    if (t.database.trimmed().isEmpty()) {
        linhas.append(QStringLiteral("Banco de dados: não informado"));
    } else {
        linhas.append(QStringLiteral("Banco de dados: %1").arg(alvo.database));
        linhas.append(alvo.isLocal() ? QStringLiteral("Servidor: nenhum (banco neste computador)")
                                     : QStringLiteral("Servidor: %1").arg(servidor(alvo)));
        linhas.append(QStringLiteral("Usuário: %1").arg(t.usuario));
    }
    // An empty line separates what was tried from what to check.
    linhas << QString() << oQueVerificar(t, alvo);
    return {erro, QStringLiteral("Não foi possível conectar ao banco de dados."), QString(), linhas};
}

void registrarInicio(const TentativaConexao& t) {
    // The found flag is logged as "sim" or "nao". The password is absent because TentativaConexao
    // carries none.
    registro::evento(QStringLiteral("inicio"), {{QStringLiteral("versao"), QString::fromUtf8(kVersao)},
                                                {QStringLiteral("ini"), t.arquivoIni},
                                                {QStringLiteral("ini_encontrado"),
                                                 t.iniEncontrado ? QStringLiteral("sim") : QStringLiteral("nao")},
                                                {QStringLiteral("banco"), t.database},
                                                {QStringLiteral("usuario"), t.usuario},
                                                {QStringLiteral("modelos"), t.pastaModelos}});
}

}  // namespace app
