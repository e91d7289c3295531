// What a shop's IT person and support meet: where the settings file is found, a start against a server
// that never answers, the log of starts, errors and indexes, and "Sobre".
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <chrono>

#include <sys/stat.h>

#include "app/localconfig.h"
#include "app/versao.h"
#include "db/dataset.h"
#include "janelateste.h"
#include "permissionbits.h"
#include "registro/registro.h"
#include "servidormudo.h"
#include "watchdog.h"

namespace {

// Which of the places hold a norvo.ini, what the operator named, and what the search must give.
struct CasoLocal {
    // The name is the case's test name and what PrintTo shows.
    const char* nome;
    // Each flag creates norvo.ini in that place before the search, except noIndicado, which
    // creates outro/loja.ini.
    bool noPrograma, noUsuario, noSistema, noIndicado;
    const char* opcao;      // "indicado" names the test's own file; "" none
    const char* variavel;   // likewise
    const char* escolhido;  // programa, usuario, sistema or indicado
    bool encontrado;
    const char* procurados;  // the places looked at, in order
};

// gtest prints the parameter through this instead of dumping the struct's bytes.
void PrintTo(const CasoLocal& c, std::ostream* os) {
    *os << c.nome;
}

class LocalDaConfig : public testing::TestWithParam<CasoLocal> {
protected:
    void SetUp() override { ASSERT_TRUE(raiz_.isValid()); }

    QString pasta(const QString& nome) const { return raiz_.filePath(nome); }
    // Maps a place name to its file: arquivo("usuario") gives <root>/usuario/norvo.ini, while
    // "indicado" gives <root>/outro/loja.ini, a different name, so a match proves the named path
    // was taken as given.
    QString arquivo(const QString& nome) const {
        return nome == QLatin1String("indicado") ? pasta(QStringLiteral("outro/loja.ini"))
                                                 : QDir(pasta(nome)).filePath(QStringLiteral("norvo.ini"));
    }
    // Creates the parent folders, then an empty file; a failed ASSERT here only returns from this
    // helper.
    void criar(const QString& nome) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(arquivo(nome)).path()));
        QFile f(arquivo(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir raiz_;
};

TEST_P(LocalDaConfig, TakesTheFirstPlaceThatHoldsTheFileAndNamesEveryPlaceLookedAt) {
    const CasoLocal& c = GetParam();
    // Only the places flagged in the case get a file.
    for (const auto& [tem, nome] : {std::pair{c.noPrograma, "programa"}, std::pair{c.noUsuario, "usuario"},
                                    std::pair{c.noSistema, "sistema"}, std::pair{c.noIndicado, "indicado"}})
        if (tem) criar(QString::fromLatin1(nome));
    // The program's folder always exists and is writable here, which the last case relies on when
    // no file is found anywhere.
    ASSERT_TRUE(QDir().mkpath(pasta(QStringLiteral("programa"))));
    // An empty name gives an empty QString, meaning nothing was named; "indicado" gives the
    // loja.ini path.
    const auto indicado = [&](const char* v) { return *v ? arquivo(QString::fromLatin1(v)) : QString(); };
    // Passed in this order: program folder, option, variable, user folder, system folder.
    const app::AmbienteConfig ambiente{pasta(QStringLiteral("programa")), indicado(c.opcao), indicado(c.variavel),
                                       pasta(QStringLiteral("usuario")), pasta(QStringLiteral("sistema"))};

    const app::LocalConfig local = app::localizarConfig(ambiente);

    EXPECT_EQ(local.arquivo, arquivo(QString::fromLatin1(c.escolhido)));
    EXPECT_EQ(local.encontrado, c.encontrado);
    QStringList esperados;
    // "programa usuario" becomes the two norvo.ini paths of those folders, in that order, which
    // must match the places looked at exactly.
    for (const QString& nome : QString::fromLatin1(c.procurados).split(u' ')) esperados.append(arquivo(nome));
    EXPECT_EQ(local.procurados, esperados);
}

// In UserFolder only usuario and sistema hold a file, so the search looks at programa, then
// usuario, and stops there; in ANamedFileIsUsedEvenWhenMissing loja.ini is never created, yet it
// is chosen, encontrado is false and nothing else is looked at.
INSTANTIATE_TEST_SUITE_P(
    Busca, LocalDaConfig,
    testing::Values(
        CasoLocal{"BesideTheProgram", true, true, true, false, "", "", "programa", true, "programa"},
        CasoLocal{"UserFolder", false, true, true, false, "", "", "usuario", true, "programa usuario"},
        CasoLocal{"SystemFolder", false, false, true, false, "", "", "sistema", true, "programa usuario sistema"},
        CasoLocal{"OptionWinsOverEveryPlace", true, true, true, true, "indicado", "", "indicado", true, "indicado"},
        CasoLocal{"VariableWinsOverEveryPlace", true, true, false, true, "", "indicado", "indicado", true, "indicado"},
        CasoLocal{"ANamedFileIsUsedEvenWhenMissing", true, false, false, false, "indicado", "", "indicado", false,
                  "indicado"},
        // Nowhere: the program's folder (writable here) keeps it, as Norvo's folder would.
        CasoLocal{"NowhereKeepsItBesideAWritableProgram", false, false, false, false, "", "", "programa", false,
                  "programa usuario sistema"}),
    [](const testing::TestParamInfo<CasoLocal>& caso) { return std::string(caso.param.nome); });

// An installed program's folder (/usr/bin) takes no file: the first saved setting goes to the user's
// configuration folder instead.
TEST_F(LocalDaConfig, NowhereKeepsItInTheUserFolderWhenTheProgramsFolderIsReadOnly) {
    const QString programa = pasta(QStringLiteral("programa"));
    ASSERT_TRUE(QDir().mkpath(programa));
    // 0555 takes write permission off the program's folder.
    ASSERT_EQ(::chmod(QFile::encodeName(programa).constData(), 0555), 0);
    app::LocalConfig local;
    {
        // The block limits this object's lifetime to the search itself.
        testsupport::PermissionBitsHold comoOperador;
        local = app::localizarConfig(
            {programa, {}, {}, pasta(QStringLiteral("usuario")), pasta(QStringLiteral("sistema"))});
    }
    ::chmod(QFile::encodeName(programa).constData(), 0755);
    EXPECT_EQ(local.arquivo, arquivo(QStringLiteral("usuario")));
    EXPECT_FALSE(local.encontrado);
}

// Three states in turn: nothing anywhere, then only <root>/share/vestrel/rel beside <root>/bin,
// then both, where rel beside the binary wins.
TEST(PastaDosModelos, RelBesideTheBinaryElseTheInstalledDataFolder) {
    QTemporaryDir raiz;
    const QString bin = raiz.filePath(QStringLiteral("bin"));
    const QString instalada = raiz.filePath(QStringLiteral("share/vestrel/rel"));
    ASSERT_TRUE(QDir().mkpath(bin));
    // Nothing anywhere: rel beside the binary all the same, so a missing template names that place.
    EXPECT_EQ(app::pastaModelos(bin), QDir(bin).filePath(QStringLiteral("rel")));
    ASSERT_TRUE(QDir().mkpath(instalada));
    EXPECT_EQ(app::pastaModelos(bin), instalada);
    ASSERT_TRUE(QDir().mkpath(QDir(bin).filePath(QStringLiteral("rel"))));
    EXPECT_EQ(app::pastaModelos(bin), QDir(bin).filePath(QStringLiteral("rel")));
}

// Records the text of every connection notice shown, as it shows.
class Avisos : public QObject {
public:
    // Installed on the application, so it sees the Show event of every object, top-level notices
    // included.
    Avisos() { qApp->installEventFilter(this); }
    ~Avisos() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // Only objects named AvisoConexao count, and their text is taken from a QLabel child.
        if (evento->type() == QEvent::Show && objeto->objectName() == QLatin1String("AvisoConexao"))
            if (const auto* lbl = objeto->findChild<QLabel*>()) textos.append(lbl->text());
        // Returning false lets every event go on as usual.
        return false;
    }
    QStringList textos;
};

// The window with its log in a folder of the test's own.
class Suporte : public JanelaTeste {
protected:
    // The constructor body runs after pastaLog_ exists, and the destructor body runs before it is
    // removed, so the log is open only while its folder is there.
    Suporte() { registro::abrir(pastaLog_.path()); }
    ~Suporte() override { registro::fechar(); }

    // Rereads the whole log file on every call and keeps the records of one type, so counts cover
    // everything written so far.
    QList<registro::Registro> registros(const QString& tipo) const {
        QList<registro::Registro> deTipo;
        for (const registro::Registro& r : registro::lerArquivo(registro::arquivo()))
            if (r.tipo == tipo) deTipo.append(r);
        return deTipo;
    }
    // Raw bytes, so the password check covers the whole file and not only parsed values; empty
    // when the file cannot be opened.
    QByteArray logInteiro() const {
        QFile f(registro::arquivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir pastaLog_;
};

TEST_F(Suporte, AStartIsLoggedWithVersionSettingsFileDatabaseAndUserButNoPassword) {
    // The password is set only so the test can show it reaches no log.
    escreverIni("[FB]\r\nDatabase=" + banco_.toUtf8() + "\r\nUser=SYSDBA\r\nPassword=senha-da-loja\r\n");
    Avisos avisos;
    app::TfPrincipal& w = abrir();
    // No prompt was shown at all; on failure the texts shown are printed.
    ASSERT_TRUE(prompts_.entries().isEmpty()) << prompts_.messages().join(u'\n').toStdString();
    // A database on this machine opens at once: no notice.
    EXPECT_TRUE(avisos.textos.isEmpty());

    const QList<registro::Registro> inicios = registros(QStringLiteral("inicio"));
    ASSERT_EQ(inicios.size(), 1);
    EXPECT_EQ(inicios[0].valor(QStringLiteral("versao")), QString::fromUtf8(app::kVersao));
    EXPECT_EQ(inicios[0].valor(QStringLiteral("ini")), caminhoIni());
    EXPECT_EQ(inicios[0].valor(QStringLiteral("ini_encontrado")), QStringLiteral("sim"));
    EXPECT_EQ(inicios[0].valor(QStringLiteral("banco")), banco_);
    EXPECT_EQ(inicios[0].valor(QStringLiteral("usuario")), QStringLiteral("SYSDBA"));
    // The templates folder logged is the one the window uses.
    EXPECT_EQ(inicios[0].valor(QStringLiteral("modelos")), w.pastaRel());
    EXPECT_TRUE(registros(QStringLiteral("erro")).isEmpty());
    EXPECT_FALSE(logInteiro().contains("senha-da-loja"));
}

// Far beyond the second asked for, far below the client's own three minutes.
constexpr std::chrono::seconds kPaciencia(60);

TEST_F(Suporte, AServerThatNeverAnswersEndsTheStartWithAMessageNamingWhatWasTried) {
    testsupport::ServidorMudo servidor;
    // The Database value has the form host/port:path, pointing at the silent server's port.
    const QString database = QStringLiteral("127.0.0.1/%1:/srv/norvo/NORVO.FDB").arg(servidor.port());
    escreverIni("[FB]\r\nDatabase=" + database.toUtf8() + "\r\nUser=LOJA\r\nPassword=senha-da-loja\r\n");
    // One second asked of the client, against kPaciencia below.
    tempoConexao_ = 1;

    Avisos avisos;
    // If the start is still waiting after kPaciencia, the callback closes the silent server so the
    // test ends instead of hanging, and stop() reports it.
    testsupport::Watchdog vigia(kPaciencia, [&] { servidor.fechar(); });
    app::TfPrincipal& w = abrir();
    EXPECT_FALSE(vigia.stop()) << "the start waited for the client's default time limit";
    // While it waited, the operator saw what for; the notice is gone once the window opens.
    EXPECT_EQ(avisos.textos, QStringList{QStringLiteral("Conectando a 127.0.0.1, porta %1…").arg(servidor.port())});
    // Once the window is open, no visible top-level notice is left.
    for (QWidget* janela : QApplication::topLevelWidgets())
        EXPECT_FALSE(janela->objectName() == QLatin1String("AvisoConexao") && janela->isVisible());

    ASSERT_EQ(prompts_.entries().size(), 1) << prompts_.messages().join(u'\n').toStdString();
    EXPECT_EQ(prompts_.entries().first().icon, app::Icon::Error);
    const QString texto = prompts_.entries().first().text;
    // The first line is the general failure, detail lines follow, and the client's text comes
    // last.
    const QStringList linhas = texto.split(u'\n');
    // What happened first, in the words every database failure of the program uses.
    EXPECT_EQ(linhas.first().toStdString(), QStringLiteral("Não foi possível conectar ao banco de dados. O servidor do banco de dados "
                                             "não responde: ele pode estar parado ou fora da rede.").toStdString());
    EXPECT_TRUE(linhas.contains(QStringLiteral("Arquivo de configuração: ") + caminhoIni())) << texto.toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Banco de dados: /srv/norvo/NORVO.FDB"))) << texto.toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Servidor: 127.0.0.1, porta %1").arg(servidor.port())))
        << texto.toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Usuário: LOJA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Verifique se o servidor está ligado"))) << texto.toStdString();
    // The client's own text closes the message, after a blank line.
    const qsizetype verificar = texto.indexOf(QStringLiteral("Verifique se o servidor está ligado"));
    // A blank line follows the hint, so the client's text comes after it.
    EXPECT_GT(texto.indexOf(QStringLiteral("\n\n"), verificar), verificar) << texto.toStdString();
    // The message does not end with a line break.
    EXPECT_FALSE(linhas.last().isEmpty());
    EXPECT_FALSE(texto.contains(QStringLiteral("senha-da-loja")));
    // A failed start leaves neither connection usable.
    EXPECT_FALSE(w.conexaoBanco().isConnected());
    EXPECT_FALSE(w.conexaoFD().isConfigured());

    // The log holds the start and the error as the operator saw it, without the password.
    const QList<registro::Registro> erros = registros(QStringLiteral("erro"));
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros[0].valor(QStringLiteral("texto")), texto);
    EXPECT_FALSE(erros[0].valor(QStringLiteral("codigos")).isEmpty());
    ASSERT_EQ(registros(QStringLiteral("inicio")).size(), 1);
    // The log keeps the full Database value with host and port, while the message names only the
    // path and the server separately.
    EXPECT_EQ(registros(QStringLiteral("inicio"))[0].valor(QStringLiteral("banco")), database);
    EXPECT_FALSE(logInteiro().contains("senha-da-loja"));
}

// config_ is set directly and no ini is written, so the start finds no settings file.
TEST_F(Suporte, WithoutASettingsFileTheMessageListsEveryPlaceLookedAt) {
    QTemporaryDir outros;
    config_.procurados = {caminhoIni(), outros.filePath(QStringLiteral("usuario/norvo.ini")),
                          outros.filePath(QStringLiteral("sistema/norvo.ini"))};
    config_.arquivo = caminhoIni();
    abrir();

    ASSERT_EQ(prompts_.messages().size(), 1);
    const QStringList linhas = prompts_.messages().first().split(u'\n');
    const int titulo =
        linhas.indexOf(QStringLiteral("Arquivo de configuração norvo.ini não encontrado. Locais procurados:"));
    ASSERT_GE(titulo, 0) << prompts_.messages().first().toStdString();
    // Each place sits on its own line right after the heading, indented four spaces, in search
    // order; value() gives an empty string past the end, so a missing line fails the check instead
    // of crashing.
    for (int i = 0; i < config_.procurados.size(); ++i)
        EXPECT_EQ(linhas.value(titulo + 1 + i), QStringLiteral("    ") + config_.procurados[i]);
    EXPECT_TRUE(linhas.contains(QStringLiteral("Banco de dados: não informado")));
    // value(0) gives an empty record when no start was logged, so that case fails as a mismatch.
    EXPECT_EQ(registros(QStringLiteral("inicio")).value(0).valor(QStringLiteral("ini_encontrado")),
              QStringLiteral("nao"));
}

TEST_F(Suporte, AnErrorShownByTheGuardIsLoggedWithTheClientsCodes) {
    escreverIni(iniPadrao());
    app::TfPrincipal& w = abrir();
    // The document list's query, broken on purpose: the next search fails in the database.
    listaDaGrade(w, "DBGrid1")->setSql(QStringLiteral("select * from tabela_que_nao_existe"));
    // The search runs the broken query, and its failure is what the message and the log hold.
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton4"), Qt::LeftButton);

    ASSERT_EQ(prompts_.messages().size(), 1);
    const QList<registro::Registro> erros = registros(QStringLiteral("erro"));
    ASSERT_EQ(erros.size(), 1);
    // The log keeps exactly the text the operator saw.
    EXPECT_EQ(erros[0].valor(QStringLiteral("texto")), prompts_.messages().first());
    // "Table unknown" comes with the codes of a failed prepare.
    EXPECT_TRUE(erros[0].valor(QStringLiteral("codigos")).split(u',').contains(QStringLiteral("335544580")))
        << erros[0].valor(QStringLiteral("codigos")).toStdString();
}

TEST_F(Suporte, IndexesWrittenDeletedOrRefusedLeaveOneLineEach) {
    escreverIni(iniPadrao() + "[Config]\r\nfiltro_index=1\r\n");
    app::TfPrincipal& w = abrir();
    ASSERT_TRUE(prompts_.entries().isEmpty());

    // The answers are queued before the click because the prompts are asked during it.
    prompts_.setNextAnswer(true);
    prompts_.setNextInput(QStringLiteral("Inventário de março"));
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton5"), Qt::LeftButton);
    ASSERT_EQ(prompts_.messages().value(0), QStringLiteral("Produtos indexados com sucesso."));
    // The new index is the current row of DBGrid2 after indexing.
    const qint64 novo = listaDaGrade(w, "DBGrid2")->asInteger(QStringLiteral("ID"));

    // Longer than the column: the database refuses it.
    prompts_.setNextAnswer(true);
    // A description of 101 characters, meant to be refused.
    prompts_.setNextInput(QString(101, u'x'));
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton5"), Qt::LeftButton);

    mostrarAba(controle<QWidget>(w, "TabSheet2"));
    // The current row is still the first index, so the delete below removes that one.
    ASSERT_EQ(listaDaGrade(w, "DBGrid2")->asInteger(QStringLiteral("ID")), novo);
    prompts_.setNextAnswer(true);
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton7"), Qt::LeftButton);

    const QList<registro::Registro> indices = registros(QStringLiteral("indice"));
    // One record per action, in order: created, refused, deleted.
    ASSERT_EQ(indices.size(), 3);
    EXPECT_EQ(indices[0].valor(QStringLiteral("acao")), QStringLiteral("criar"));
    EXPECT_EQ(indices[0].valor(QStringLiteral("resultado")), QStringLiteral("ok"));
    EXPECT_EQ(indices[0].valor(QStringLiteral("id")), QString::number(novo));
    EXPECT_EQ(indices[0].valor(QStringLiteral("descricao")), QStringLiteral("Inventário de março"));
    // The count of indexed documents is logged and is above zero.
    EXPECT_GT(indices[0].valor(QStringLiteral("documentos")).toInt(), 0);
    EXPECT_EQ(indices[1].valor(QStringLiteral("acao")), QStringLiteral("criar"));
    EXPECT_EQ(indices[1].valor(QStringLiteral("resultado")), QStringLiteral("falha"));
    // The operator reads what was (not) recorded above the client's text; the log keeps the client's text.
    EXPECT_FALSE(indices[1].valor(QStringLiteral("erro")).isEmpty());
    EXPECT_TRUE(prompts_.messages().value(1).contains(indices[1].valor(QStringLiteral("erro"))))
        << prompts_.messages().value(1).toStdString();
    EXPECT_EQ(indices[2].valor(QStringLiteral("acao")), QStringLiteral("apagar"));
    EXPECT_EQ(indices[2].valor(QStringLiteral("resultado")), QStringLiteral("ok"));
    EXPECT_EQ(indices[2].valor(QStringLiteral("id")), QString::number(novo));
    EXPECT_EQ(indices[2].valor(QStringLiteral("descricao")), QStringLiteral("Inventário de março"));
}

TEST_F(Suporte, SobreShowsTheVersionTheSettingsFileTheTemplatesAndTheLogFolder) {
    escreverIni(iniPadrao());
    app::TfPrincipal& w = abrir();
    ASSERT_EQ(controle<QAction>(w, "Sobre1")->text(), QStringLiteral("Sobre"));
    // Sobre sits in the Arquivo menu.
    ASSERT_TRUE(controle<QMenu>(w, "Arquivo1")->actions().contains(controle<QAction>(w, "Sobre1")));
    controle<QAction>(w, "Sobre1")->trigger();

    ASSERT_EQ(prompts_.entries().size(), 1);
    EXPECT_EQ(prompts_.entries().first().icon, app::Icon::Information);
    const QStringList linhas = prompts_.entries().first().text.split(u'\n');
    // The first line is the program name followed by the version.
    EXPECT_EQ(linhas.first(), QStringLiteral("Vestrel ") + QString::fromUtf8(app::kVersao));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Arquivo de configuração: ") + caminhoIni()));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Modelos de relatório: ") + w.pastaRel()));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Registro de eventos: ") + pastaLog_.path()));
}

}  // namespace
