// The program itself, run as the shop's IT person runs it: its options, and where it finds norvo.ini.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/credenciaispadrao.h"
#include "app/versao.h"
#include "registro/registro.h"
#include "processoteste.h"
#include "testdatabase.h"

namespace {

// A copy of the program in a folder of its own, with home, configuration and state folders that belong
// to the test, so nothing of the machine's own is read or written.
class Programa : public testing::Test {
protected:
    // The program is copied into bin under a temporary root and made executable by its owner, so
    // no settings file sits beside it unless a test puts one there.
    void SetUp() override {
        ASSERT_TRUE(raiz_.isValid());
        ASSERT_TRUE(QDir().mkpath(raiz_.filePath(QStringLiteral("bin"))));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VESTREL_PROGRAMA), programa()));
        QFile::setPermissions(programa(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString programa() const { return raiz_.filePath(QStringLiteral("bin/vestrel")); }
    QString configUsuario() const { return raiz_.filePath(QStringLiteral("config/vestrel/norvo.ini")); }
    QString logArquivo() const { return raiz_.filePath(QStringLiteral("state/vestrel/vestrel.log")); }

    // Removes the variables that name a settings file, a timeout or a display, and points HOME and
    // the XDG folders into the root; extra entries are inserted last, so they override any of
    // these.
    Execucao rodar(const QStringList& argumentos, const QMap<QString, QString>& extra = {}) {
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const char* nome : {"VESTREL_CONFIG", "VESTREL_CONNECT_TIMEOUT", "DISPLAY", "WAYLAND_DISPLAY"})
            ambiente.remove(QString::fromLatin1(nome));
        ambiente.insert(QStringLiteral("HOME"), raiz_.filePath(QStringLiteral("home")));
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), raiz_.filePath(QStringLiteral("config")));
        ambiente.insert(QStringLiteral("XDG_STATE_HOME"), raiz_.filePath(QStringLiteral("state")));
        // offscreen lets the window start even though the display variables were removed.
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (auto it = extra.begin(); it != extra.end(); ++it) ambiente.insert(it.key(), it.value());
        p.setProcessEnvironment(ambiente);
        p.start(programa(), argumentos);
        // Two minutes at most; on a timeout the status and outputs are still read and returned.
        EXPECT_TRUE(p.waitForFinished(120000)) << "vestrel did not end";
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    void escrever(const QString& caminho, const QByteArray& conteudo) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(caminho).path()));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    QByteArray ini() const {
        // Settings with only the FB section, pointing at this test's own fresh database.
        return "[FB]\r\nDatabase=" + banco_.toUtf8() + "\r\nUser=SYSDBA\r\nPassword=senha-da-loja\r\n";
    }
    // The start's record in the log.
    registro::Registro inicio() const {
        const QList<registro::Registro> registros = registro::lerArquivo(logArquivo());
        for (const registro::Registro& r : registros)
            if (r.tipo == QLatin1String("inicio")) return r;
        return {};
    }

    QTemporaryDir raiz_;
    QString banco_ = testsupport::freshNorvoDatabase();
};

TEST_F(Programa, VersionPrintsTheVersionAndEnds) {
    const Execucao e = rodar({QStringLiteral("--version")});
    EXPECT_EQ(e.codigo, 0);
    // Standard output is exactly one line: the program's name, a space and the version.
    EXPECT_EQ(e.saida, QStringLiteral("vestrel %1\n").arg(QString::fromUtf8(app::kVersao)));
    EXPECT_EQ(rodar({QStringLiteral("-v")}).saida, e.saida);
}

TEST_F(Programa, HelpIsInPortugueseAndListsEveryOption) {
    const Execucao e = rodar({QStringLiteral("--help")});
    EXPECT_EQ(e.codigo, 0);
    EXPECT_TRUE(e.saida.startsWith(QStringLiteral("Uso: vestrel [opções]\n"))) << e.saida.toStdString();
    // Each option is looked for indented by two spaces and followed by a space, as a help table
    // lists it.
    for (const char* opcao : {"-h, --help ", "-v, --version ", "-c, --config <arquivo> ",
                              "--connect-timeout <segundos> ", "--screenshot <arquivo.png> "})
        EXPECT_TRUE(e.saida.contains(QStringLiteral("  ") + QString::fromLatin1(opcao))) << opcao;
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Mostra esta ajuda e sai.")));
    for (const char* ingles : {"Usage", "Options", "Displays", "Show this help"})
        EXPECT_FALSE(e.saida.contains(QString::fromLatin1(ingles))) << ingles;
    // No line of the help may be longer than 79 characters.
    for (const QString& linha : e.saida.split(u'\n')) EXPECT_LE(linha.size(), 79) << linha.toStdString();
    // Compared without printing it.
    EXPECT_FALSE(e.saida.contains(QString::fromUtf8(app::kSenhaPadrao)));
    EXPECT_EQ(rodar({QStringLiteral("-h")}).saida, e.saida);
}

struct CasoOpcaoErrada {
    const char* nome;
    QStringList argumentos;
    const char* mensagem;
};

void PrintTo(const CasoOpcaoErrada& c, std::ostream* os) {
    *os << c.nome;
}

class OpcaoErrada : public Programa, public testing::WithParamInterface<CasoOpcaoErrada> {};

TEST_P(OpcaoErrada, SaysWhatIsWrongInPortugueseAndEndsWithStatusTwo) {
    const Execucao e = rodar(GetParam().argumentos);
    EXPECT_EQ(e.codigo, 2);
    // Two lines on standard error, the specific complaint and then the pointer to the help;
    // standard output must stay empty.
    EXPECT_EQ(e.erros, QStringLiteral("vestrel: %1\nUse 'vestrel --help' para ver as opções.\n")
                           .arg(QString::fromUtf8(GetParam().mensagem)));
    EXPECT_TRUE(e.saida.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Programa, OpcaoErrada,
    testing::Values(
        CasoOpcaoErrada{"UnknownOption", {QStringLiteral("--senha")}, "opção desconhecida: --senha"},
        CasoOpcaoErrada{"MissingValue", {QStringLiteral("--config")}, "falta o valor de --config"},
        CasoOpcaoErrada{"UnexpectedArgument", {QStringLiteral("loja.ini")}, "argumento inesperado: loja.ini"},
        CasoOpcaoErrada{"TimeoutIsNoNumber",
                        {QStringLiteral("--connect-timeout=abc")},
                        "tempo de conexão inválido: 'abc' (use um número inteiro de segundos, de 1 a 3600)"}),
    [](const testing::TestParamInfo<CasoOpcaoErrada>& caso) { return std::string(caso.param.nome); });

// An installed program has no norvo.ini beside it: it reads the user's, and says so in the log.
TEST_F(Programa, AnInstalledProgramReadsTheSettingsFileInTheUsersConfigurationFolder) {
    escrever(configUsuario(), ini());
    // --screenshot runs the window and the run is expected to end by itself with status 0.
    const Execucao e = rodar({QStringLiteral("--screenshot"), raiz_.filePath(QStringLiteral("janela.png"))});
    EXPECT_EQ(e.codigo, 0) << e.erros.toStdString();
    EXPECT_FALSE(e.erros.contains(QStringLiteral("vestrel: "))) << e.erros.toStdString();
    // The log's start record names the settings file read and the database it points at.
    EXPECT_EQ(inicio().valor(QStringLiteral("ini")), configUsuario());
    EXPECT_EQ(inicio().valor(QStringLiteral("banco")), banco_);
}

TEST_F(Programa, TheOptionAndTheVariableNameTheSettingsFile) {
    const QString loja = raiz_.filePath(QStringLiteral("loja/loja.ini"));
    escrever(loja, ini());
    const QString foto = raiz_.filePath(QStringLiteral("janela.png"));

    Execucao e = rodar({QStringLiteral("--config"), loja, QStringLiteral("--screenshot"), foto});
    EXPECT_FALSE(e.erros.contains(QStringLiteral("vestrel: "))) << e.erros.toStdString();
    EXPECT_EQ(inicio().valor(QStringLiteral("ini")), loja);

    // The log is removed between runs, since inicio returns the first start record it finds.
    QFile::remove(logArquivo());
    // The same file named through VESTREL_CONFIG instead of --config.
    e = rodar({QStringLiteral("--screenshot"), foto}, {{QStringLiteral("VESTREL_CONFIG"), loja}});
    EXPECT_FALSE(e.erros.contains(QStringLiteral("vestrel: "))) << e.erros.toStdString();
    EXPECT_EQ(inicio().valor(QStringLiteral("ini")), loja);
}

TEST_F(Programa, WithoutASettingsFileTheErrorNamesEveryPathTried) {
    const Execucao e = rodar({QStringLiteral("--screenshot"), raiz_.filePath(QStringLiteral("janela.png"))});
    // Status 0 even though neither a settings file nor a connection was found.
    EXPECT_EQ(e.codigo, 0);
    const QStringList linhas = e.erros.split(u'\n');
    const int titulo = linhas.indexOf(
        QRegularExpression(QStringLiteral("vestrel: Não foi possível conectar ao banco de dados\\. .*")));
    ASSERT_GE(titulo, 0) << e.erros.toStdString();
    const int locais =
        linhas.indexOf(QStringLiteral("Arquivo de configuração norvo.ini não encontrado. Locais procurados:"));
    ASSERT_GT(locais, titulo) << e.erros.toStdString();
    // The three paths follow in this order, each indented four spaces: beside the program, the
    // user's configuration folder, then the system-wide one.
    EXPECT_EQ(linhas.mid(locais + 1, 3),
              (QStringList{QStringLiteral("    ") + raiz_.filePath(QStringLiteral("bin/norvo.ini")),
                           QStringLiteral("    ") + configUsuario(), QStringLiteral("    /etc/vestrel/norvo.ini")}));
    EXPECT_EQ(inicio().valor(QStringLiteral("ini_encontrado")), QStringLiteral("nao"));
    // The compiled-in password went to the connection, and nowhere else.
    QFile log(logArquivo());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray senha = QByteArray(app::kSenhaPadrao);
    // The log, standard error and standard output are each checked for the compiled-in password,
    // without ever printing it.
    EXPECT_FALSE(log.readAll().contains(senha));
    EXPECT_FALSE(e.erros.toUtf8().contains(senha));
    EXPECT_FALSE(e.saida.toUtf8().contains(senha));
}

}  // namespace
