// The window tests need one QApplication for the whole run, on the offscreen platform unless told
// otherwise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTemporaryDir>

#include "impressorateste.h"
#include "telateste.h"

namespace {

QtMessageHandler handlerPadrao = nullptr;

// The offscreen platform says this of every window it shows; it tells nothing about the program.
void filtrarMensagens(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (texto.contains(QLatin1String("does not support propagateSizeHints"))) return;
    handlerPadrao(tipo, contexto, texto);
}

}  // namespace

int main(int argc, char** argv) {
    handlerPadrao = qInstallMessageHandler(filtrarMensagens);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window fits the screen it opens on: a desktop's 1920 x 1080, not the plugin's own 800 x 800,
    // so it opens at its designed size.
    QTemporaryDir pastaTela;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && pastaTela.isValid()) {
        const QString arquivo = pastaTela.filePath(QStringLiteral("tela.json"));
        if (testsupport::escreverTelaOffscreen(arquivo, QSize(1920, 1080)))
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + arquivo.toLocal8Bit());
    }
    // No print system but the tests' own: without it running the window sees no printer at all.
    testsupport::ImpressoraTeste::apontarCliente();
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    // Tests close windows on purpose; that must not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
