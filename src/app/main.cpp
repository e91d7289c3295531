#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>

#include "app/consoleprompts.h"
#include "app/despejodememoria.h"
#include "app/encerramento.h"
#include "app/tfprincipal.h"
#include "app/traducoes.h"
#include "db/fbclient.h"

namespace {

QString ajudaDe(const QCommandLineParser& parser) {
    return parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("vestrel"));
}

QtMessageHandler mensagensPadrao = nullptr;

// The offscreen platform says this of every window it shows; it tells the operator nothing.
void filtrarMensagens(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (texto.contains(QLatin1String("does not support propagateSizeHints"))) return;
    mensagensPadrao(tipo, contexto, texto);
}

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
        if (janela.grab().save(arquivo, "PNG")) {
            std::printf("vestrel: saved a picture of the window to %s\n", arquivo.toLocal8Bit().constData());
        } else {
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
    // Before anything reads the settings file, whose database password then stays in memory.
    app::proibirDespejoDeMemoria();
    app::reservarSinaisDeEncerramento();
    // The command line is read before any window system is touched, so --help works without a display.
    QStringList argumentos;
    for (int i = 0; i < argc; ++i) argumentos.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Vestrel lists, previews and prints the sales documents of the Norvo database named in norvo.ini,\n"
        "in the program's own folder."));
    const QCommandLineOption ajuda(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("Show this help and exit."));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Open the window, wait until the document list is loaded (about a second), save a picture "
                       "of the window to <file.png> and exit. Messages go to standard error instead of message "
                       "boxes. Needs no display: without one the window is drawn off screen (or run it under "
                       "xvfb-run)."),
        QStringLiteral("file.png"));
    parser.addOption(ajuda);
    parser.addOption(screenshot);
    if (!parser.parse(argumentos) || !parser.positionalArguments().isEmpty()) {
        const QString erro = parser.errorText().isEmpty() ? QStringLiteral("unexpected argument") : parser.errorText();
        std::fprintf(stderr, "vestrel: %s\n\n%s", erro.toLocal8Bit().constData(),
                     ajudaDe(parser).toLocal8Bit().constData());
        return 2;
    }
    if (parser.isSet(ajuda)) {
        std::printf("%s", ajudaDe(parser).toLocal8Bit().constData());
        return 0;
    }
    const bool fotografia = parser.isSet(screenshot);
    if (fotografia && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (fotografia) mensagensPadrao = qInstallMessageHandler(filtrarMensagens);

    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vestrel"));
    app::carregarTraducoes(aplicacao);
    // Set before the window exists: a signal while it starts ends the program all the same.
    app::TfPrincipal* principal = nullptr;
    app::encerrarAoReceberSinal([&principal] {
        if (principal) app::fecharConexoes(*principal);
    });
    int resultado = 0;
    if (fotografia) {
        resultado = fotografar(aplicacao, parser.value(screenshot));
    } else {
        app::TfPrincipal janela;
        principal = &janela;
        janela.show();
        resultado = aplicacao.exec();
        principal = nullptr;
    }
    db::ClientLibrary::shutDownAll();
    return resultado;
}
