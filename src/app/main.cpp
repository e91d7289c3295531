/*
 * Entry point. Reads the command line with Qt's parser but prints its own Portuguese help and
 * error texts, then runs one of three modes. --pdf prints a document headless through
 * QGuiApplication on the offscreen platform. --screenshot saves a picture of the window. Otherwise
 * the main window runs normally. Each mode finds the settings with localizarConfig, opens the log,
 * and shuts the database client libraries down before returning. Usage errors end with status 2,
 * and a --pdf with the wrong number of arguments ends with kPdfUsoErrado.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/consoleprompts.h"
#include "app/despejodememoria.h"
#include "app/encerramento.h"
#include "app/impressaopdf.h"
#include "app/localconfig.h"
#include "app/tfprincipal.h"
#include "app/traducoes.h"
#include "app/versao.h"
#include "db/fbclient.h"
#include "registro/registro.h"

namespace {

// The options, with their help in Portuguese: Qt's parser reads them, but its own help and errors are
// in English.
struct Opcao {
    QCommandLineOption opcao;
    QString valor;  // the name of the value in the help; empty when the option takes none
};

// Gives the help's left column, such as "-c, --config <arquivo>"; the value name is wrapped in
// angle brackets.
QString nomes(const Opcao& o) {
    QStringList partes;
    for (const QString& nome : o.opcao.names())
        partes.append((nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nome);
    QString texto = partes.join(QStringLiteral(", "));
    if (!o.valor.isEmpty()) texto += QStringLiteral(" <%1>").arg(o.valor);
    return texto;
}

// Words wrapped to `largura` columns, every line after the first indented by `recuo`.
QString quebrar(const QString& texto, int recuo, int largura) {
    QStringList linhas;
    QString linha;
    for (const QString& palavra : texto.split(u' ', Qt::SkipEmptyParts)) {
        // A break happens when indent + line + space + word passes the width. With indent 20 and a
        // 50-character line, a 9-character word makes 20 + 50 + 1 + 9 = 80 > 79 and starts a new
        // line. A word longer than the width still stays whole on a line of its own.
        if (!linha.isEmpty() && recuo + linha.size() + 1 + palavra.size() > largura) {
            linhas.append(linha);
            linha.clear();
        }
        linha += (linha.isEmpty() ? QString() : QStringLiteral(" ")) + palavra;
    }
    // The last line is appended even when empty, so empty text yields an empty string rather than
    // nothing.
    linhas.append(linha);
    // Only continuation lines receive the indent; the caller has already placed the first line at
    // the column.
    return linhas.join(QStringLiteral("\n") + QString(recuo, u' '));
}

QString ajuda(const QList<Opcao>& opcoes) {
    constexpr int kLargura = 79;
    int coluna = 0;
    // The description column sits 4 past the longest name. Since each name is printed after two
    // spaces, even the longest is followed by a two-space gap.
    for (const Opcao& o : opcoes) coluna = std::max(coluna, int(nomes(o).size()));
    coluna += 4;
    QString texto = QStringLiteral("Uso: vestrel [opções]\n"
                                   "     vestrel --pdf <tipo> <id> <arquivo.pdf> [--template <arquivo.fr3>]\n\n") +
                    quebrar(QStringLiteral("Lista, visualiza e imprime os documentos de venda do banco do Norvo "
                                           "indicado no arquivo de configuração norvo.ini."),
                            0, kLargura) +
                    QStringLiteral("\n\nOpções:\n");
    for (const Opcao& o : opcoes) {
        const QString n = QStringLiteral("  ") + nomes(o);
        texto += n + QString(coluna - n.size(), u' ') + quebrar(o.opcao.description(), coluna, kLargura) + u'\n';
    }
    for (const QString& paragrafo :
         {QStringLiteral("Arquivo de configuração: o indicado por --config ou por VESTREL_CONFIG; senão norvo.ini "
                         "na pasta do programa, depois em $XDG_CONFIG_HOME/vestrel (~/.config/vestrel) e por fim em "
                         "/etc/vestrel."),
          QStringLiteral("Registro de eventos: $XDG_STATE_HOME/vestrel/vestrel.log (~/.local/state/vestrel).")})
        texto += u'\n' + quebrar(paragrafo, 0, kLargura) + u'\n';
    return texto;
}

// Qt's parser says what went wrong in English; the operator reads it in Portuguese.
QString erroDeOpcao(const QCommandLineParser& parser) {
    // Only the first unknown option is reported, whatever else was wrong.
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString nome = parser.unknownOptionNames().first();
        return QStringLiteral("opção desconhecida: %1%2")
            .arg(nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), nome);
    }
    // Qt's English error texts quote the offending option in single quotes; the phrases below are
    // matched to translate them. Any other text passes through in English.
    static const QRegularExpression entreAspas(QStringLiteral("'([^']*)'"));
    const QRegularExpressionMatch m = entreAspas.match(parser.errorText());
    if (parser.errorText().startsWith(QLatin1String("Missing value")) && m.hasMatch())
        return QStringLiteral("falta o valor de %1").arg(m.captured(1));
    if (parser.errorText().contains(QLatin1String("does not take a value")) && m.hasMatch())
        return QStringLiteral("a opção %1 não leva valor").arg(m.captured(1));
    return parser.errorText();
}

// Seconds from the option or from VESTREL_CONNECT_TIMEOUT; nothing when the text is no whole number
// from 1 to 3600.
std::optional<int> lerTempoConexao(const QString& texto) {
    // Neither the option nor the variable was given: the default applies, which is not an error.
    if (texto.isEmpty()) return app::TfPrincipal::kTempoConexaoPadrao;
    bool ok = false;
    // Surrounding spaces are accepted, but "30s" or "2.5" fail toInt and are refused.
    const int segundos = texto.trimmed().toInt(&ok);
    if (!ok || segundos < 1 || segundos > 3600) return std::nullopt;
    return segundos;
}

// The handler Qt had before filtrarMensagens was installed; it receives every message the filter
// lets through.
QtMessageHandler mensagensPadrao = nullptr;

// The offscreen platform says this of every window it shows, and Qt says the other when no desktop
// session is open (a script run by cron, say); neither tells the operator anything.
void filtrarMensagens(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (texto.contains(QLatin1String("does not support propagateSizeHints"))) return;
    if (texto.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    mensagensPadrao(tipo, contexto, texto);
}

// Shows the window, lets the list load and the event loop settle, saves a picture of the window and
// ends: a way to see the program on a machine without a display (run it under Xvfb or with
// QT_QPA_PLATFORM=offscreen).
int fotografar(QApplication& aplicacao, const QString& arquivo, app::TfPrincipal::Opcoes opcoes) {
    app::ConsolePrompts prompts;
    // The prompts live on this stack frame. janela is declared after them, so it is destroyed
    // first and never holds a dangling pointer.
    opcoes.prompts = &prompts;
    app::TfPrincipal janela(opcoes);
    janela.show();
    int resultado = 0;
    // The window is the timer's context, so the lambda cannot run after the window is gone. The
    // captured locals all outlive exec, which is the only place the lambda can run.
    QTimer::singleShot(1000, &janela, [&] {
        if (janela.grab().save(arquivo, "PNG")) {
            std::printf("vestrel: saved a picture of the window to %s\n", arquivo.toLocal8Bit().constData());
        } else {
            std::fprintf(stderr, "vestrel: could not write %s\n", arquivo.toLocal8Bit().constData());
            resultado = 1;
        }
        aplicacao.quit();
    });
    // exec's own status is ignored: the outcome is whether the picture was written, set inside the
    // lambda.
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
    // Decoded by hand because no QCoreApplication exists yet to supply arguments(); parse then
    // works on this list.
    for (int i = 0; i < argc; ++i) argumentos.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    // The order matters: the references below take each option by its index in this list. The
    // --pdf value name carries the angle brackets of its two positional arguments, so the help
    // shows "--pdf <tipo> <id> <arquivo.pdf>".
    const QList<Opcao> opcoes{
        {QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Mostra esta ajuda e sai.")),
         {}},
        {QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                            QStringLiteral("Mostra a versão do programa e sai.")),
         {}},
        {QCommandLineOption({QStringLiteral("c"), QStringLiteral("config")},
                            QStringLiteral("Usa este arquivo de configuração (norvo.ini) em vez de procurá-lo. O mesmo "
                                           "que a variável de ambiente VESTREL_CONFIG."),
                            QStringLiteral("arquivo")),
         QStringLiteral("arquivo")},
        {QCommandLineOption(QStringLiteral("connect-timeout"),
                            QStringLiteral("Quanto tempo, em segundos, esperar por um servidor que não responde ao "
                                           "conectar (padrão: %1). O mesmo que a variável de ambiente "
                                           "VESTREL_CONNECT_TIMEOUT.")
                                .arg(app::TfPrincipal::kTempoConexaoPadrao),
                            QStringLiteral("segundos")),
         QStringLiteral("segundos")},
        {QCommandLineOption(QStringLiteral("screenshot"),
                            QStringLiteral("Abre a janela, espera a lista de documentos carregar (cerca de um "
                                           "segundo), salva uma imagem da janela em <arquivo.png> e sai. As mensagens "
                                           "vão para a saída de erro em vez de caixas de mensagem. Não precisa de "
                                           "tela: sem uma, a janela é desenhada fora da tela (ou rode-o com "
                                           "xvfb-run)."),
                            QStringLiteral("arquivo.png")),
         QStringLiteral("arquivo.png")},
        {QCommandLineOption(QStringLiteral("pdf"),
                            QStringLiteral("Imprime o documento de tipo <tipo> e identificador <id> (ID_NFVENDA) no "
                                           "arquivo <arquivo.pdf>, com os modelos do arquivo de configuração, e sai, "
                                           "sem janela e sem tela. Tipos: %1. Não registra o documento como impresso. "
                                           "Sai com 0 quando gravou o PDF; senão, com uma mensagem e: 2 tipo ou "
                                           "identificador inválido, 3 sem conexão com o banco, 4 documento não "
                                           "encontrado, 5 modelo ilegível ou nenhum modelo, 6 arquivo PDF que não pode "
                                           "ser gravado, 1 outra falha.")
                                .arg(app::tiposAceitos()),
                            QStringLiteral("tipo")),
         QStringLiteral("tipo> <id> <arquivo.pdf")},
        {QCommandLineOption(QStringLiteral("template"),
                            QStringLiteral("Com --pdf: imprime com este modelo (.fr3) em vez do que as configurações "
                                           "escolhem."),
                            QStringLiteral("arquivo.fr3")),
         QStringLiteral("arquivo.fr3")},
    };
    for (const Opcao& o : opcoes) parser.addOption(o.opcao);
    const QCommandLineOption& ajudaOpcao = opcoes[0].opcao;
    const QCommandLineOption& versao = opcoes[1].opcao;
    const QCommandLineOption& config = opcoes[2].opcao;
    const QCommandLineOption& tempo = opcoes[3].opcao;
    const QCommandLineOption& screenshot = opcoes[4].opcao;
    const QCommandLineOption& pdf = opcoes[5].opcao;
    const QCommandLineOption& modelo = opcoes[6].opcao;
    // parse rather than process, so a bad command line neither exits on its own nor prints Qt's
    // English texts.
    const bool analisado = parser.parse(argumentos);
    // --pdf takes its identifier and file after the kind.
    if (analisado && parser.isSet(pdf) && parser.positionalArguments().size() != 2) {
        std::fprintf(stderr,
                     "vestrel: --pdf leva o tipo, o identificador e o arquivo: vestrel --pdf <tipo> <id> "
                     "<arquivo.pdf>\nUse 'vestrel --help' para ver as opções.\n");
        return app::kPdfUsoErrado;
    }
    // --template without --pdf is refused before anything else runs, rather than ignored.
    if (analisado && !parser.isSet(pdf) && parser.isSet(modelo)) {
        std::fprintf(stderr, "vestrel: --template só vale com --pdf\nUse 'vestrel --help' para ver as opções.\n");
        return 2;
    }
    if (!analisado || (!parser.isSet(pdf) && !parser.positionalArguments().isEmpty())) {
        // Stray words with no parser error are reported as an unexpected argument; any parser
        // error takes precedence.
        const QString erro = parser.positionalArguments().isEmpty() || !parser.errorText().isEmpty()
                                 ? erroDeOpcao(parser)
                                 : QStringLiteral("argumento inesperado: %1").arg(parser.positionalArguments().first());
        std::fprintf(stderr, "vestrel: %s\nUse 'vestrel --help' para ver as opções.\n", erro.toLocal8Bit().constData());
        return 2;
    }
    // Help and version are only reached when the whole command line is valid, and help wins when
    // both are given.
    if (parser.isSet(ajudaOpcao)) {
        std::printf("%s", ajuda(opcoes).toLocal8Bit().constData());
        return 0;
    }
    if (parser.isSet(versao)) {
        std::printf("vestrel %s\n", app::kVersao);
        return 0;
    }
    // The option overrides the variable. An invalid VESTREL_CONNECT_TIMEOUT stops even a plain
    // --help-free start when no option is given.
    const QString textoTempo =
        parser.isSet(tempo) ? parser.value(tempo) : qEnvironmentVariable("VESTREL_CONNECT_TIMEOUT");
    const std::optional<int> tempoConexao = lerTempoConexao(textoTempo);
    if (!tempoConexao) {
        std::fprintf(stderr,
                     "vestrel: tempo de conexão inválido: '%s' (use um número inteiro de segundos, de 1 a 3600)\n"
                     "Use 'vestrel --help' para ver as opções.\n",
                     textoTempo.toLocal8Bit().constData());
        return 2;
    }
    if (parser.isSet(pdf)) {
        // No window and no display: the offscreen platform draws the pages, with the machine's fonts.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Installed before the application exists, so the platform's own start-up messages are
        // filtered too.
        mensagensPadrao = qInstallMessageHandler(filtrarMensagens);
        // A QGuiApplication, not a QApplication: the pages are drawn without widgets.
        QGuiApplication aplicacao(argc, argv);
        QGuiApplication::setApplicationName(QStringLiteral("Vestrel"));
        QGuiApplication::setApplicationVersion(QString::fromUtf8(app::kVersao));
        registro::abrir(registro::pastaPadrao());
        app::PedidoPdf pedido;
        pedido.tipo = parser.value(pdf);
        pedido.id = parser.positionalArguments().at(0);
        pedido.arquivo = parser.positionalArguments().at(1);
        pedido.modelo = parser.value(modelo);
        pedido.pastaPrograma = QCoreApplication::applicationDirPath();
        // The same settings search as the window uses, so --pdf reads the same norvo.ini an
        // interactive start would.
        pedido.config = app::localizarConfig(app::ambienteAtual(pedido.pastaPrograma, parser.value(config)));
        pedido.tempoConexao = *tempoConexao;
        const int resultado = app::imprimirEmPdf(pedido);
        db::ClientLibrary::shutDownAll();
        return resultado;
    }
    const bool fotografia = parser.isSet(screenshot);
    // The offscreen platform is forced only when no platform was chosen and neither an X11 nor a
    // Wayland display exists; with a display, the picture is taken from a real window.
    if (fotografia && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (fotografia) mensagensPadrao = qInstallMessageHandler(filtrarMensagens);

    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vestrel"));
    QApplication::setApplicationVersion(QString::fromUtf8(app::kVersao));
    // Lets the desktop match the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vestrel.Vestrel"));
    app::carregarTraducoes(aplicacao);
    // Set before the window exists: a signal while it starts ends the program all the same.
    app::TfPrincipal* principal = nullptr;
    // Captured by reference, so the callback sees whatever principal holds when the signal
    // arrives. In screenshot mode it stays null and the callback does nothing.
    app::encerrarAoReceberSinal([&principal] {
        if (principal) principal->fecharConexoes();
    });
    // Everything below goes to the log as well; a log that cannot be written changes nothing.
    registro::abrir(registro::pastaPadrao());
    app::TfPrincipal::Opcoes opcoesJanela;
    const QString pastaPrograma = QCoreApplication::applicationDirPath();
    opcoesJanela.config = app::localizarConfig(app::ambienteAtual(pastaPrograma, parser.value(config)));
    opcoesJanela.tempoConexao = *tempoConexao;
    int resultado = 0;
    if (fotografia) {
        resultado = fotografar(aplicacao, parser.value(screenshot), opcoesJanela);
    } else {
        app::TfPrincipal janela(opcoesJanela);
        principal = &janela;
        janela.show();
        resultado = aplicacao.exec();
        // Cleared before the end of the block destroys janela, so a late signal never reaches a
        // window being torn down.
        principal = nullptr;
    }
    // Runs after the window was destroyed at the end of its block.
    db::ClientLibrary::shutDownAll();
    return resultado;
}
