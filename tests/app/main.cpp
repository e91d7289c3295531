// The window tests need one QApplication for the whole run, on the offscreen platform unless told
// otherwise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>

#include "impressorateste.h"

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
    // No print system but the tests' own: without it running the window sees no printer at all.
    testsupport::ImpressoraTeste::apontarCliente();
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    // Tests close windows on purpose; that must not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
