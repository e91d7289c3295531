/*
 * Picks the settings file the program reads, or the one it will create, and the folder the report
 * templates are read from. ambienteAtual gathers the process's inputs into an AmbienteConfig, and
 * localizarConfig turns that into a LocalConfig. A file the operator named is used outright.
 * Otherwise the first existing norvo.ini among the fixed folders is used. When none exists, the
 * first writable place is chosen. pastaModelos checks two folders on disk on its own.
 */
#include "app/localconfig.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>

#include "app/versao.h"

namespace app {

namespace {

const QString kNomeIni = QStringLiteral("norvo.ini");

bool existe(const QString& caminho) {
    return QFileInfo(caminho).isFile();
}

// Asked as the program runs (its effective user and rights), not as whoever started it.
bool podeEscrever(const QString& pasta) {
    // A folder that does not exist fails this check as well, so a missing program folder sends a
    // new file to the user's folder.
    return ::faccessat(AT_FDCWD, QFile::encodeName(pasta).constData(), W_OK, AT_EACCESS) == 0;
}

QString arquivoEm(const QString& pasta) {
    // An empty folder gives an empty path, which the search loop skips, instead of a bare
    // norvo.ini resolved against the working directory.
    return pasta.isEmpty() ? QString() : QDir(pasta).filePath(kNomeIni);
}

}  // namespace

LocalConfig localizarConfig(const AmbienteConfig& ambiente) {
    LocalConfig local;
    // A file the operator named is the one meant, found or not: the error then names it.
    for (const QString& indicado : {ambiente.opcao, ambiente.variavel}) {
        // The first non-empty entry returns, so --config wins over VESTREL_CONFIG, and the
        // variable only counts when the option is empty.
        if (indicado.isEmpty()) continue;
        // Resolved against the working directory, so the error and the log show a full path even
        // for "-c norvo.ini".
        local.arquivo = QFileInfo(indicado).absoluteFilePath();
        local.procurados.append(local.arquivo);
        local.encontrado = existe(local.arquivo);
        return local;
    }
    const QString aoLado = QDir(ambiente.pastaPrograma).filePath(kNomeIni);
    for (const QString& caminho : {aoLado, arquivoEm(ambiente.pastaUsuario), arquivoEm(ambiente.pastaSistema)}) {
        if (caminho.isEmpty()) continue;
        local.procurados.append(caminho);
        if (existe(caminho)) {
            local.arquivo = caminho;
            local.encontrado = true;
            return local;
        }
    }
    // Nothing found: a writable program folder (say a copy unpacked in the user's home) keeps the
    // new file. A read-only one such as /usr/bin sends it to ~/.config/vestrel/norvo.ini.
    // encontrado stays false and procurados lists every place tried.
    local.arquivo = podeEscrever(ambiente.pastaPrograma) || ambiente.pastaUsuario.isEmpty()
                        ? aoLado
                        : arquivoEm(ambiente.pastaUsuario);
    return local;
}

AmbienteConfig ambienteAtual(const QString& pastaPrograma, const QString& opcao) {
    AmbienteConfig a;
    a.pastaPrograma = pastaPrograma;
    a.opcao = opcao;
    a.variavel = qEnvironmentVariable("VESTREL_CONFIG");
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an unset one, as the XDG base directory rules
    // require.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::home().filePath(QStringLiteral(".config"));
    a.pastaUsuario = QDir(base).filePath(QStringLiteral("vestrel"));
    a.pastaSistema = QStringLiteral("/etc/vestrel");
    return a;
}

QString pastaModelos(const QString& pastaPrograma) {
    const QString aoLado = QDir(pastaPrograma).filePath(QStringLiteral("rel"));
    if (QFileInfo(aoLado).isDir()) return aoLado;
    const QString instalada =
        QDir::cleanPath(QDir(pastaPrograma).filePath(QString::fromUtf8(kDadosRelativos) + QStringLiteral("/rel")));
    if (QFileInfo(instalada).isDir()) return instalada;
    // When neither folder exists, the caller still gets the path beside the binary rather than an
    // empty string.
    return aoLado;
}

}  // namespace app
