// The menu item "Sobre": what support asks for when a shop calls.
#include <QDir>
#include <QFileInfo>

#include "app/prompts.h"
#include "app/tfprincipal.h"
#include "app/versao.h"
#include "registro/registro.h"

namespace app {

// Builds the text line by line: the program and its version, a blank line, and the configuration
// path, marked when no file is there. Then come the report template folder, and the log folder or
// "desligado" when registro::pasta returns an empty path. A blank line and the Qt runtime version
// end it, all joined with newlines.
QString TfPrincipal::textoSobre() const {
    const QString caminhoIni = QDir::toNativeSeparators(config_.arquivo);
    const QString log = registro::pasta();
    QStringList linhas{QStringLiteral("Vestrel %1").arg(QString::fromUtf8(kVersao)), QString()};
    linhas.append(QFileInfo(config_.arquivo).isFile()
                      ? QStringLiteral("Arquivo de configuração: %1").arg(caminhoIni)
                      : QStringLiteral("Arquivo de configuração: %1 (não encontrado)").arg(caminhoIni));
    linhas.append(QStringLiteral("Modelos de relatório: %1").arg(QDir::toNativeSeparators(pastaRel_)));
    linhas.append(log.isEmpty() ? QStringLiteral("Registro de eventos: desligado")
                                : QStringLiteral("Registro de eventos: %1").arg(QDir::toNativeSeparators(log)));
    linhas << QString() << QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion()));
    return linhas.join(u'\n');
}

// Shown through prompts_ as an information box with OK, so tests can answer it.
void TfPrincipal::Sobre1Click() {
    prompts_->message(Icon::Information, textoSobre());
}

}  // namespace app
