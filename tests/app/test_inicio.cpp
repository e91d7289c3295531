// Start-up and the first show: what the window holds after a normal start, after each kind of failure,
// and with each stored value of the program's keys.
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/credenciaispadrao.h"
#include "app/radiogroup.h"
#include "browser/ui/datasetmodel.h"
#include "db/dataset.h"
#include "db/error.h"
#include "janelateste.h"
#include "permissionbits.h"
#include "printing/impressao.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Inicio = JanelaTeste;

// Starts from the default settings file and checks the whole first view. The grid holds 100 rows
// from id 130 down to id 37 and nothing was prompted. The look-up lists are filled and both
// connections are up. Every radio group sits at its first item and no timer runs.
TEST_F(Inicio, ANormalStartListsTheHundredNewestDocumentsAndWaitsForTheOperator) {
    // The settings file must exist before abrir, because the window reads it while it starts; the
    // next test shows what a start without it does.
    escreverIni(iniPadrao());
    app::TfPrincipal& w = abrir();

    EXPECT_TRUE(prompts_.entries().isEmpty());
    const QList<qint64> ids = idsListados();
    // ASSERT, not EXPECT: first() and last() below would read past the end of an empty list.
    ASSERT_EQ(ids.size(), 100);
    EXPECT_EQ(ids.first(), 130);
    EXPECT_EQ(ids.last(), 37);
    // Sorted over the reversed range means each id is no greater than the one before it, so the
    // list reads newest first, from 130 down to 37.
    EXPECT_TRUE(std::is_sorted(ids.rbegin(), ids.rend()));
    EXPECT_EQ(controle<QTableView>(w, "DBGrid1")->model()->rowCount(), 100);
    // The dataset's current row and the view's current index both stand on row 0, the newest
    // document.
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->currentRow(), 0);
    EXPECT_EQ(controle<QTableView>(w, "DBGrid1")->currentIndex().row(), 0);

    // The look-up lists of the reports and the index list.
    EXPECT_EQ(w.listaClientesRelatorio().rowCount(), 12);
    EXPECT_EQ(w.listaProdutosRelatorio().rowCount(), 17);
    EXPECT_EQ(listaDaGrade(w, "DBGrid2")->rowCount(), 2);
    EXPECT_TRUE(w.conexaoBanco().isConnected());
    EXPECT_TRUE(w.conexaoFD().isConnected());

    // The first tab is shown and the search box holds the focus, so the operator can type a search
    // at once.
    EXPECT_EQ(controle<QTabWidget>(w, "PageControl1")->currentWidget(), controle<QWidget>(w, "TabSheet1"));
    EXPECT_EQ(w.focusWidget(), controle<QLineEdit>(w, "edtpesquisa"));
    EXPECT_EQ(controle<app::RadioGroup>(w, "rgData")->itemIndex(), 0);
    EXPECT_EQ(controle<app::RadioGroup>(w, "RadioGroup1")->itemIndex(), 0);
    EXPECT_EQ(controle<app::RadioGroup>(w, "rgtipo")->itemIndex(), 0);
    EXPECT_EQ(controle<app::RadioGroup>(w, "RadioGroup2")->itemIndex(), 0);
    // "Intervalo" stays hidden while rgData is at item 0, and the selection group shows because
    // RadioGroup2 is at item 0.
    EXPECT_TRUE(controle<QGroupBox>(w, "gintervalo")->isHidden());
    EXPECT_FALSE(controle<QGroupBox>(w, "GroupBox1")->isHidden());
    EXPECT_TRUE(controle<QFrame>(w, "p1")->isEnabled());
    EXPECT_FALSE(controle<QCheckBox>(w, "CheckBox2")->isChecked());
    EXPECT_FALSE(controle<QCheckBox>(w, "CheckBox1")->isChecked());
    EXPECT_FALSE(w.impressao().imprimir);
    // Each timer's name goes into the failure text, so a failing loop names the timer that runs.
    for (QTimer* t :
         {controle<QTimer>(w, "Timer1"), controle<QTimer>(w, "TimerPesquisa"), controle<QTimer>(w, "TimerCliente")})
        EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
    // Intervals are in milliseconds: five seconds for Timer1 and one second for each search pause.
    EXPECT_EQ(controle<QTimer>(w, "Timer1")->interval(), 5000);
    EXPECT_EQ(controle<QTimer>(w, "TimerPesquisa")->interval(), 1000);
    EXPECT_EQ(controle<QTimer>(w, "TimerCliente")->interval(), 1000);
    // The restored filter is written back as it stands.
    EXPECT_EQ(lerIni(QStringLiteral("Config"), QStringLiteral("filtro_index")), QStringLiteral("0"));
}

// Starts with no settings file at all. The main connection gets no database name and fails, and
// the start ends there with one error message and nothing listed.
TEST_F(Inicio, WithoutASettingsFileTheConnectionErrorIsShownOnceAndTheListsStayEmpty) {
    // What the client says about an attachment with no database name, said by the client itself.
    QString esperado;
    {
        // The expected text is taken from the client by connecting with an empty database name and
        // the default user and password, so the test holds no copy of the client's wording.
        db::Connection c;
        c.configure({QString(), QString::fromUtf8(app::kUsuarioPadrao), QString::fromUtf8(app::kSenhaPadrao), {}});
        try {
            c.connect();
        } catch (const db::Error& e) {
            esperado = e.text();
        }
    }
    // An empty text would let endsWith below pass on the newline alone, so a connect that did not
    // throw stops the test here.
    ASSERT_FALSE(esperado.isEmpty());

    app::TfPrincipal& w = abrir();

    // Exactly one prompt: the failure is reported once, not once per list or connection.
    ASSERT_EQ(prompts_.entries().size(), 1);
    EXPECT_EQ(prompts_.entries().first().kind, app::ScriptedPrompts::Kind::Message);
    EXPECT_EQ(prompts_.entries().first().icon, app::Icon::Error);
    // What start-up tried and what to check, and the client's own text at the end.
    const QString texto = prompts_.entries().first().text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Não foi possível conectar ao banco de dados. ")))
        << texto.toStdString();
    // The client's text comes last, on a line of its own after what start-up says.
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\n") + esperado)) << texto.toStdString();
    for (const db::DataSet* lista :
         std::initializer_list<const db::DataSet*>{listaDaGrade(w, "DBGrid1"), &w.listaClientesRelatorio(),
                                                   &w.listaProdutosRelatorio(), listaDaGrade(w, "DBGrid2")})
        EXPECT_FALSE(lista->isOpen()) << lista->objectName().toStdString();
    EXPECT_EQ(controle<QTableView>(w, "DBGrid1")->model()->rowCount(), 0);
    // The start stopped at the main connection: the second one never got its settings.
    EXPECT_FALSE(w.conexaoFD().isConfigured());
    // With no settings file there is no Imp or ImpSelecao key, so both boxes stay unticked and
    // Timer1 is not started.
    EXPECT_FALSE(controle<QCheckBox>(w, "CheckBox2")->isChecked());
    EXPECT_FALSE(controle<QCheckBox>(w, "CheckBox1")->isChecked());
    EXPECT_FALSE(controle<QTimer>(w, "Timer1")->isActive());
    // The failed start writes no settings file.
    EXPECT_FALSE(QFile::exists(caminhoIni()));

    // Ticking "Selecionar Impressora" creates the file, which then starts with the [Config]
    // section and holds ImpSelecao=1.
    QTest::mouseClick(controle<QCheckBox>(w, "CheckBox1"), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(caminhoIni()));
    QFile ini(caminhoIni());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray conteudo = ini.readAll();
    EXPECT_TRUE(conteudo.startsWith("[Config]")) << conteudo.constData();
    EXPECT_EQ(lerIni(QStringLiteral("Config"), QStringLiteral("ImpSelecao")), QStringLiteral("1"));
    // Still one prompt: writing the file raises no new message.
    EXPECT_EQ(prompts_.entries().size(), 1);
}

// A filtro_index that is not an integer ends the start after both connections came up. The start
// shows the conversion's message and opens no list, yet a later search still works.
TEST_F(Inicio, AFilterThatIsNoNumberStopsTheStartAfterTheConnections) {
    escreverIni(iniPadrao() + "[Config]\r\nfiltro_index=abc\r\n");
    app::TfPrincipal& w = abrir();

    EXPECT_EQ(prompts_.messages(), QStringList{QStringLiteral("'abc' is not a valid integer value")});
    EXPECT_TRUE(w.conexaoBanco().isConnected());
    EXPECT_TRUE(w.conexaoFD().isConnected());
    for (const db::DataSet* lista :
         std::initializer_list<const db::DataSet*>{listaDaGrade(w, "DBGrid1"), &w.listaClientesRelatorio(),
                                                   &w.listaProdutosRelatorio(), listaDaGrade(w, "DBGrid2")})
        EXPECT_FALSE(lista->isOpen()) << lista->objectName().toStdString();
    // Nothing was written back.
    EXPECT_EQ(lerIni(QStringLiteral("Config"), QStringLiteral("filtro_index")), QStringLiteral("abc"));

    // Pressing "Pesquisar" afterwards fills the grid without a further message, so the window
    // stays usable after the failed start.
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton3"), Qt::LeftButton);
    EXPECT_EQ(idsListados().size(), 100);
    EXPECT_EQ(prompts_.messages().size(), 1);
}

// The settings file belongs to the shop's user and holds the password: a start that changes no value
// leaves it as it was, down to its owner, its rights and its inode.
TEST_F(Inicio, AStartThatChangesNoValueLeavesTheSettingsFileAlone) {
    // Every [Config] value here is the one the start would write back, so the start has no changed
    // value to write.
    const QByteArray conteudo = iniPadrao() + "[Config]\r\nfiltro_index=0\r\nImp=0\r\nImpSelecao=0\r\n";
    escreverIni(conteudo);
    // encodeName gives the path in the form the local file system expects for the POSIX calls
    // below.
    const QByteArray nome = QFile::encodeName(caminhoIni());
    // Root gives it to another user; anyone else keeps it (and could not give it away).
    if (geteuid() == 0) {
        ASSERT_EQ(::chown(nome.constData(), 4321, 4321), 0);
    }
    ASSERT_EQ(::chmod(nome.constData(), 0640), 0);
    // The file's state before the start, compared field by field afterwards.
    struct stat antes {};
    ASSERT_EQ(::stat(nome.constData(), &antes), 0);

    abrir();
    EXPECT_TRUE(prompts_.entries().isEmpty());
    EXPECT_EQ(idsListados().size(), 100);

    struct stat depois {};
    ASSERT_EQ(::stat(nome.constData(), &depois), 0);
    // Same inode: the file was not replaced by a new one, which would also lose the owner and mode
    // set above.
    EXPECT_EQ(depois.st_ino, antes.st_ino);
    EXPECT_EQ(depois.st_uid, antes.st_uid);
    EXPECT_EQ(depois.st_gid, antes.st_gid);
    EXPECT_EQ(depois.st_mode, antes.st_mode);
    // Modification time equal to the nanosecond: the file was not even rewritten in place with the
    // same bytes.
    EXPECT_EQ(depois.st_mtim.tv_sec, antes.st_mtim.tv_sec);
    EXPECT_EQ(depois.st_mtim.tv_nsec, antes.st_mtim.tv_nsec);
    QFile ini(caminhoIni());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Byte for byte, CRLF line ends included.
    EXPECT_EQ(ini.readAll(), conteudo);
}

// A program folder the operator may not add files to, with a settings file the operator may write: the
// start writes the restored filter into the file and lists the documents.
TEST_F(Inicio, AWritableSettingsFileInAReadOnlyFolderTakesTheFilter) {
    escreverIni(iniPadrao() + "[Config]\r\nfiltro_index=7\r\n");
    const QByteArray pasta = QFile::encodeName(pasta_.path());
    // Mode 0555 takes the write right off the folder, so no new file can be made beside the
    // settings file.
    ASSERT_EQ(::chmod(pasta.constData(), 0555), 0);
    {
        // abrir runs while this hold lives; the hold ends at the closing brace, before the
        // folder's mode is restored.
        testsupport::PermissionBitsHold comoOperador;
        abrir();
    }
    ::chmod(pasta.constData(), 0700);

    EXPECT_TRUE(prompts_.entries().isEmpty()) << prompts_.messages().join(u'\n').toStdString();
    EXPECT_EQ(idsListados().size(), 100);
    // The stored 7 was read as item 1, "Sem Indexar", and written back as 1 into the existing
    // file.
    EXPECT_EQ(lerIni(QStringLiteral("Config"), QStringLiteral("filtro_index")), QStringLiteral("1"));
}

// One stored filtro_index. salvo is the text written to the file and item is the RadioGroup2 item
// expected afterwards, -1 for none. gravado is the text expected back in the file, and nome is the
// suffix of the test's name.
struct CasoFiltro {
    const char* nome;
    const char* salvo;
    int item;
    const char* gravado;
    qint64 ultimoListado;  // the 100th row: the "Sem Indexar" list reaches further down
};

class FiltroSalvo : public JanelaTeste, public testing::WithParamInterface<CasoFiltro> {};

TEST_P(FiltroSalvo, SelectsItsItemWritesItBackAndSearches) {
    const CasoFiltro& c = GetParam();
    // An empty salvo yields the line "filtro_index=" with no value.
    escreverIni(iniPadrao() + "[Config]\r\nfiltro_index=" + c.salvo + "\r\n");
    app::TfPrincipal& w = abrir();

    EXPECT_TRUE(prompts_.entries().isEmpty());
    EXPECT_EQ(controle<app::RadioGroup>(w, "RadioGroup2")->itemIndex(), c.item);
    // Exactly the expected button is checked; with item -1 none is.
    for (int i = 0; i < controle<app::RadioGroup>(w, "RadioGroup2")->count(); ++i)
        EXPECT_EQ(controle<app::RadioGroup>(w, "RadioGroup2")->button(i)->isChecked(), i == c.item);
    EXPECT_EQ(lerIni(QStringLiteral("Config"), QStringLiteral("filtro_index")), QString::fromLatin1(c.gravado));
    EXPECT_EQ(controle<QGroupBox>(w, "GroupBox1")->isHidden(), c.item != 0);
    const QList<qint64> ids = idsListados();
    ASSERT_EQ(ids.size(), 100);
    EXPECT_EQ(ids.last(), c.ultimoListado);
    EXPECT_TRUE(listaDaGrade(w, "DBGrid2")->isOpen());
}

INSTANTIATE_TEST_SUITE_P(Inicio, FiltroSalvo,
                         testing::Values(CasoFiltro{"Empty", "", 0, "0", 37}, CasoFiltro{"Zero", "0", 0, "0", 37},
                                         CasoFiltro{"One", "1", 1, "1", 32},
                                         CasoFiltro{"SevenIsSemIndexar", "7", 1, "1", 32},
                                         CasoFiltro{"MinusFiveSelectsNothing", "-5", -1, "-1", 37}),
                         [](const testing::TestParamInfo<CasoFiltro>& caso) { return std::string(caso.param.nome); });

// One pair of stored print keys, where a null pointer leaves that key out of the file. automatica
// and selecionar are the expected ticks of CheckBox2 and CheckBox1.
struct CasoImpressao {
    const char* nome;
    const char* imp;  // nullptr: no key
    const char* impSelecao;
    bool automatica;
    bool selecionar;
};

class ImpressaoSalva : public JanelaTeste, public testing::WithParamInterface<CasoImpressao> {};

TEST_P(ImpressaoSalva, TicksTheBoxesAndRunsTheTimerOnFirstShow) {
    const CasoImpressao& c = GetParam();
    QByteArray config = "[Config]\r\n";
    // Each key is written only when the case gives it, so "Missing" yields a bare [Config]
    // section.
    if (c.imp) config += QByteArray("Imp=") + c.imp + "\r\n";
    if (c.impSelecao) config += QByteArray("ImpSelecao=") + c.impSelecao + "\r\n";
    escreverIni(iniPadrao() + config);
    app::TfPrincipal& w = abrir();

    EXPECT_EQ(controle<QCheckBox>(w, "CheckBox2")->isChecked(), c.automatica);
    EXPECT_EQ(controle<QCheckBox>(w, "CheckBox1")->isChecked(), c.selecionar);
    // Timer1 runs exactly when automatic printing is ticked.
    EXPECT_EQ(controle<QTimer>(w, "Timer1")->isActive(), c.automatica);
    EXPECT_TRUE(prompts_.entries().isEmpty());
}

// Any nonzero integer ticks its box, as "2" and "-3" show. "yes" does not parse and reads as
// unticked, like a missing key.
INSTANTIATE_TEST_SUITE_P(Inicio, ImpressaoSalva,
                         testing::Values(CasoImpressao{"Missing", nullptr, nullptr, false, false},
                                         CasoImpressao{"YesIsNoNumber", "yes", nullptr, false, false},
                                         CasoImpressao{"TwoIsTrue", "2", nullptr, true, false},
                                         CasoImpressao{"ZeroIsFalse", "0", "0", false, false},
                                         CasoImpressao{"BothTicked", "1", "1", true, true},
                                         CasoImpressao{"OnlySelecionar", "0", "-3", false, true}),
                         [](const testing::TestParamInfo<CasoImpressao>& caso) {
                             return std::string(caso.param.nome);
                         });

// The settings file names only the database. Both connections then take app::kUsuarioPadrao and
// app::kSenhaPadrao as user and password.
TEST_F(Inicio, WithoutUserAndPasswordBothConnectionsUseTheInstallationsFallbacks) {
    escreverIni("[FB]\r\nDatabase=" + banco_.toUtf8() + "\r\n");
    app::TfPrincipal& w = abrir();

    EXPECT_TRUE(prompts_.entries().isEmpty());
    EXPECT_EQ(idsListados().size(), 100);
    for (const db::ConnectionParams* p : {&w.parametrosBanco(), &w.parametrosFD()}) {
        EXPECT_EQ(p->database, banco_);
        EXPECT_EQ(p->user, QString::fromUtf8(app::kUsuarioPadrao));
        // Compared without printing: a failure must not show the password.
        EXPECT_TRUE(p->password == QString::fromUtf8(app::kSenhaPadrao));
    }
    // The main connection uses the platform's client; the second prefers one in the program's folder.
    EXPECT_TRUE(w.parametrosBanco().clientLibrary.isEmpty());
    // Expected path: libfbclient.so inside pasta_.
    EXPECT_EQ(w.parametrosFD().clientLibrary, pasta_.filePath(QStringLiteral("libfbclient.so")));
}

TEST_F(Inicio, StoredUserAndPasswordReachBothConnections) {
    // The stored user has spaces around it, and both connections get it trimmed to "SYSDBA".
    escreverIni("[FB]\r\nDatabase=" + banco_.toUtf8() + "\r\nUser=  SYSDBA \r\nPassword=segredo\r\n");
    app::TfPrincipal& w = abrir();

    EXPECT_EQ(idsListados().size(), 100);
    for (const db::ConnectionParams* p : {&w.parametrosBanco(), &w.parametrosFD()}) {
        EXPECT_EQ(p->user, QStringLiteral("SYSDBA"));
        EXPECT_TRUE(p->password == QStringLiteral("segredo"));
    }
}

}  // namespace
