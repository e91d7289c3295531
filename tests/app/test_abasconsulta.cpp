// The look-up tabs "Produtos" and "Clientes" in the window: keys typed anywhere, the pause, the
// look-ups they run, and a failed look-up told in the status bar.
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <string_view>

#include "db/dataset.h"
#include "janelateste.h"
#include "testdatabase.h"

namespace {

std::string s(const QString& t) {
    return t.toStdString();
}

// What the status bar tells of the last look-up: empty unless it failed.
QString aviso(app::TfPrincipal& w) {
    const auto* rotulo = w.statusBar()->findChild<QLabel*>(QStringLiteral("lblFalhaPesquisa"));
    return rotulo && rotulo->isVisible() ? rotulo->text() : QString();
}

// What the operator does, one character per step: a character is typed as a key; "\b" is Backspace,
// "\r" Enter, "\t" Tab; "{" and "}" show "Produtos" and "Clientes"; "|" clicks a product cell; "!" lets
// the pending pauses end.
struct CasoDigitacao {
    const char* nome;
    const char* aba;     // the tab shown first, by its object name
    const char* passos;  // UTF-8
    const char* textoProduto;
    const char* textoCliente;
    int consultasProduto;  // the look-ups run, once every pause has ended
    int consultasCliente;
    const char* pesqProduto;  // the pattern of the last product look-up; "" when unfiltered
    const char* pesqCliente;
};

void PrintTo(const CasoDigitacao& c, std::ostream* os) {
    *os << c.nome;
}

class Digitacao : public JanelaTeste, public testing::WithParamInterface<CasoDigitacao> {
protected:
    void SetUp() override {
        escreverIni(iniPadrao());
        abrir();
    }

    void teclar(QChar c) {
        QWidget* alvo = alvoTeclado();
        if (c == QLatin1Char('\b')) return QTest::keyClick(alvo, Qt::Key_Backspace);
        if (c == QLatin1Char('\r')) return QTest::keyClick(alvo, Qt::Key_Return);
        if (c == QLatin1Char('\t')) return QTest::keyClick(alvo, Qt::Key_Tab);
        // Latin-1 letters have the key code of their capital.
        QTest::sendKeyEvent(QTest::Click, alvo, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), {});
    }

    void clicarProduto() {
        QTableView* g = controle<QTableView>(janela(), "DBGrid4");
        ASSERT_GT(g->model()->rowCount(), 0);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 1)).center());
    }
};

TEST_P(Digitacao, ChangesTheTextsAndRunsOneLookUpPerPause) {
    const CasoDigitacao& c = GetParam();
    app::TfPrincipal& w = janela();
    EXPECT_FALSE(listaDaGrade(w, "DBGrid4")->isOpen());
    EXPECT_FALSE(listaDaGrade(w, "DBGrid5")->isOpen());
    mostrarAba(controle<QWidget>(w, c.aba));
    if (std::string_view(c.aba) == "TabSheet1")
        QTest::mouseClick(controle<QLineEdit>(w, "edtpesquisa"), Qt::LeftButton);

    for (const QChar p : QString::fromUtf8(c.passos)) {
        if (p == QLatin1Char('{')) {
            mostrarAba(controle<QWidget>(w, "TabSheet3"));
        } else if (p == QLatin1Char('}')) {
            mostrarAba(controle<QWidget>(w, "TabSheet4"));
        } else if (p == QLatin1Char('!')) {
            disparar(controle<QTimer>(w, "TimerPesquisa"));
            disparar(controle<QTimer>(w, "TimerCliente"));
        } else if (p == QLatin1Char('|')) {
            const quint64 consultas = listaDaGrade(w, "DBGrid4")->openCount();
            const QString caixa = controle<QLineEdit>(w, "edtpesquisaproduto")->text();
            clicarProduto();
            EXPECT_TRUE(w.textoPesquisaProdutos().isEmpty());
            EXPECT_EQ(controle<QLineEdit>(w, "edtpesquisaproduto")->text(), caixa);
            EXPECT_EQ(listaDaGrade(w, "DBGrid4")->openCount(), consultas);
        } else {
            QWidget* aba = controle<QTabWidget>(w, "PageControl1")->currentWidget();
            QTimer* pausa = aba == controle<QWidget>(w, "TabSheet3")   ? controle<QTimer>(w, "TimerPesquisa")
                            : aba == controle<QWidget>(w, "TabSheet4") ? controle<QTimer>(w, "TimerCliente")
                                                                       : nullptr;
            db::DataSet* lista =
                aba == controle<QWidget>(w, "TabSheet3") ? listaDaGrade(w, "DBGrid4") : listaDaGrade(w, "DBGrid5");
            // Started long before, so the key must start it afresh.
            if (pausa) pausa->start(60000);
            const quint64 consultas = lista->openCount();
            teclar(p);
            if (!pausa) continue;
            EXPECT_TRUE(pausa->isActive());
            EXPECT_EQ(pausa->interval(), 1000);
            EXPECT_GT(pausa->remainingTime(), 900);
            EXPECT_EQ(lista->openCount(), consultas) << "a key looked up at once";
            const QString& texto =
                aba == controle<QWidget>(w, "TabSheet3") ? w.textoPesquisaProdutos() : w.textoPesquisaClientes();
            QLineEdit* caixa = aba == controle<QWidget>(w, "TabSheet3") ? controle<QLineEdit>(w, "edtpesquisaproduto")
                                                                        : controle<QLineEdit>(w, "edtpesquisaCliente");
            EXPECT_EQ(s(caixa->text()), "Pesquisa: " + s(texto));
        }
    }
    disparar(controle<QTimer>(w, "TimerPesquisa"));
    disparar(controle<QTimer>(w, "TimerCliente"));

    EXPECT_EQ(s(w.textoPesquisaProdutos()), c.textoProduto);
    EXPECT_EQ(s(w.textoPesquisaClientes()), c.textoCliente);
    EXPECT_FALSE(controle<QTimer>(w, "TimerPesquisa")->isActive());
    EXPECT_FALSE(controle<QTimer>(w, "TimerCliente")->isActive());
    const struct {
        db::DataSet* lista;
        int consultas;
        const char* pesq;
        const QString& texto;
        QLineEdit* caixa;
    } listas[] = {{listaDaGrade(w, "DBGrid4"), c.consultasProduto, c.pesqProduto, w.textoPesquisaProdutos(),
                   controle<QLineEdit>(w, "edtpesquisaproduto")},
                  {listaDaGrade(w, "DBGrid5"), c.consultasCliente, c.pesqCliente, w.textoPesquisaClientes(),
                   controle<QLineEdit>(w, "edtpesquisaCliente")}};
    for (const auto& l : listas) {
        EXPECT_EQ(l.lista->openCount(), static_cast<quint64>(l.consultas)) << l.lista->objectName().toStdString();
        if (l.consultas == 0) {
            EXPECT_FALSE(l.lista->isOpen());
            continue;
        }
        EXPECT_TRUE(l.lista->isOpen());
        const bool filtra = l.lista->sql().contains(QLatin1String(":pesq"));
        EXPECT_EQ(filtra ? s(l.lista->param(QStringLiteral("pesq")).toString()) : std::string(), l.pesq);
    }
    EXPECT_TRUE(prompts_.entries().isEmpty());
    EXPECT_TRUE(aviso(w).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Abas, Digitacao,
    testing::Values(
        CasoDigitacao{"CabIsOneLookUpAfterTheB", "TabSheet3", "cab", "cab", "", 1, 0, "%CAB%", ""},
        // Nothing to take away, yet the pause starts and the list comes unfiltered.
        CasoDigitacao{"BackspaceOnAnEmptyText", "TabSheet3", "\b", "", "", 1, 0, "", ""},
        CasoDigitacao{"BackspaceTakesTheLastCharacter", "TabSheet3", "cabo\b", "cab", "", 1, 0, "%CAB%", ""},
        CasoDigitacao{"BlanksStayInThePattern", "TabSheet3", " x ", " x ", "", 1, 0, "% X %", ""},
        CasoDigitacao{"EnterAndTabRestartThePauseOnly", "TabSheet3", "ab\r\t", "ab", "", 1, 0, "%AB%", ""},
        CasoDigitacao{"KeysOnPedidosChangeNothing", "TabSheet1", "abc\b", "", "", 0, 0, "", ""},
        CasoDigitacao{"AProductCellClickStartsANewText", "TabSheet3", "ab!|c", "c", "", 2, 0, "%C%", ""},
        CasoDigitacao{"ClientsHaveTheirOwnText", "TabSheet4", "joão", "", "joão", 0, 1, "", "%JOÃO%"},
        // Each text survives a visit to the other tab.
        CasoDigitacao{"EachTabKeepsItsText", "TabSheet3", "ab}x{c", "abc", "x", 1, 1, "%ABC%", "%X%"}),
    [](const testing::TestParamInfo<CasoDigitacao>& i) { return std::string(i.param.nome); });

class LookUpFalho : public JanelaTeste {};

TEST_F(LookUpFalho, LeavesTheListEmptyAndTellsTheDatabasesMessageUntilTheNextLookUp) {
    // A database without the client view: the look-up cannot open.
    ASSERT_EQ(testsupport::runIsql(banco_, QStringLiteral("drop view v_clientes;")), 0);
    escreverIni(iniPadrao());
    app::TfPrincipal& w = abrir();
    mostrarAba(controle<QWidget>(w, "TabSheet4"));
    QTest::keyClick(alvoTeclado(), Qt::Key_J);
    disparar(controle<QTimer>(w, "TimerCliente"));

    EXPECT_FALSE(listaDaGrade(w, "DBGrid5")->isOpen());
    EXPECT_EQ(controle<QTableView>(w, "DBGrid5")->model()->rowCount(), 0);
    EXPECT_EQ(s(controle<QLineEdit>(w, "edtpesquisaCliente")->text()), "Pesquisa: j");
    const QString falha = aviso(w);
    EXPECT_TRUE(falha.contains(QLatin1String("V_CLIENTES"))) << s(falha);
    EXPECT_TRUE(prompts_.entries().isEmpty());

    // The pointer passes over a menu item, as the menu tells the window: its tip shows for a moment
    // and is taken away, and the failure is still told.
    controle<QAction>(w, "Configuraes1")->setStatusTip(QStringLiteral("Configurações do programa"));
    controle<QAction>(w, "Configuraes1")->showStatusText(w.menuBar());
    controle<QAction>(w, "Configuraes1")->setStatusTip(QString());
    controle<QAction>(w, "Configuraes1")->showStatusText(w.menuBar());
    EXPECT_EQ(aviso(w), falha);

    // A look-up that works says nothing, and the other list is not touched by the failure.
    mostrarAba(controle<QWidget>(w, "TabSheet3"));
    QTest::keyClick(alvoTeclado(), Qt::Key_U);
    disparar(controle<QTimer>(w, "TimerPesquisa"));
    EXPECT_TRUE(listaDaGrade(w, "DBGrid4")->isOpen());
    EXPECT_TRUE(aviso(w).isEmpty());
}

TEST_F(LookUpFalho, NothingFoundIsAnEmptyListWithoutAMessage) {
    escreverIni(iniPadrao());
    app::TfPrincipal& w = abrir();
    mostrarAba(controle<QWidget>(w, "TabSheet3"));
    for (const Qt::Key k : {Qt::Key_Z, Qt::Key_Z, Qt::Key_Z}) QTest::keyClick(alvoTeclado(), k);
    disparar(controle<QTimer>(w, "TimerPesquisa"));
    EXPECT_TRUE(listaDaGrade(w, "DBGrid4")->isOpen());
    EXPECT_EQ(controle<QTableView>(w, "DBGrid4")->model()->rowCount(), 0);
    EXPECT_TRUE(aviso(w).isEmpty());
}

class GradeProdutos : public JanelaTeste {};

// A letter typed in the grid goes to the type-ahead only: the grid does not jump to a row of its own.
TEST_F(GradeProdutos, ALetterTypedInItLeavesItsCurrentRow) {
    escreverIni(iniPadrao());
    app::TfPrincipal& w = abrir();
    mostrarAba(controle<QWidget>(w, "TabSheet3"));
    for (const Qt::Key k : {Qt::Key_C, Qt::Key_A, Qt::Key_B}) QTest::keyClick(alvoTeclado(), k);
    disparar(controle<QTimer>(w, "TimerPesquisa"));
    QTableView* g = controle<QTableView>(w, "DBGrid4");
    ASSERT_EQ(g->model()->rowCount(), 4);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 1)).center());
    ASSERT_EQ(w.focusWidget(), g);
    // "MARTELO UNHA 27MM CABO MADEIRA" is the fourth row.
    QTest::keyClick(g, Qt::Key_M);
    EXPECT_EQ(g->currentIndex().row(), 0);
    EXPECT_EQ(s(w.textoPesquisaProdutos()), "m");
}

}  // namespace
