#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>

#include "app/consoleprompts.h"
#include "app/tfprincipal.h"
#include "app/traducoes.h"

namespace {

// Shows the window, lets the list load and the event loop settle, saves a picture of the window and
// ends: a way to see the program on a machine without a display (run it under Xvfb or with
// QT_QPA_PLATFORM=offscreen).
int fotografar(QApplication& aplicacao, const QString& arquivo) {
    app::ConsolePrompts prompts;
    app::TfPrincipal::Opcoes opcoes;
    opcoes.prompts = &prompts;
    app::TfPrincipal janela(opcoes);
    janela.show();
    int resultado = 0;
    QTimer::singleShot(1000, &janela, [&] {
        if (!janela.grab().save(arquivo, "PNG")) {
            std::fprintf(stderr, "vestrel: could not write %s\n", arquivo.toLocal8Bit().constData());
            resultado = 1;
        }
        aplicacao.quit();
    });
    aplicacao.exec();
    return resultado;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vestrel"));
    app::carregarTraducoes(aplicacao);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Vestrel lists, previews and prints the sales documents of the Norvo database named in norvo.ini,\n"
        "in the program's own folder."));
    parser.addHelpOption();
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Open the window, wait until the document list is loaded (about a second), save a picture "
                       "of the window to <file.png> and exit. Messages go to standard error instead of message "
                       "boxes. For machines without a display: run under xvfb-run, or with "
                       "QT_QPA_PLATFORM=offscreen."),
        QStringLiteral("file.png"));
    parser.addOption(screenshot);
    parser.process(aplicacao);
    if (!parser.positionalArguments().isEmpty()) parser.showHelp(2);

    if (parser.isSet(screenshot)) return fotografar(aplicacao, parser.value(screenshot));

    app::TfPrincipal janela;
    janela.show();
    return aplicacao.exec();
}
