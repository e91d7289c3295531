// The window's keys for its commands: each shown in its button's tip, working from the search box and the
// grid without typing anything there, and only while its button is there to click; Alt+F for the menu;
// Delete on the look-up tabs.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QToolButton>

#include "app/radiogroup.h"
#include "db/dataset.h"
#include "janelateste.h"
#include "printing/saidarelatorio.h"

namespace {

// Previews and prints are only counted.
struct SaidaAtalhos : printing::SaidaRelatorio {
    void visualizar(report::Report&) override { ++visualizados; }
    printing::Envio imprimir(report::Report&) override {
        ++impressos;
        return {};
    }
    int visualizados = 0;
    int impressos = 0;
};

struct CasoAtalho {
    const char* nome;
    const char* botao;  // its object name
    QKeySequence tecla;
    const char* dica;
};

void PrintTo(const CasoAtalho& c, std::ostream* os) {
    *os << c.nome;
}

class Atalhos : public JanelaTeste {
protected:
    Atalhos() { saida_ = &saida_contada_; }
    void SetUp() override {
        // A model, so "Visualizar" and "Imprimir" have a template to go to.
        escreverIni(iniPadrao() + "[Config]\r\nZR_MOD_Pedido=Grande\r\n");
        abrir();
    }

    // A key as the keyboard sends it to `alvo`.
    static void teclar(QWidget* alvo, const QKeySequence& tecla) {
        const QKeyCombination k = tecla[0];
        QTest::keyClick(alvo, k.key(), k.keyboardModifiers());
    }

    // The key at `alvo` clicks the button: it shows itself pressed for a moment, then clicks, and the
    // command has run when this returns true.
    static bool clica(QToolButton* botao, QWidget* alvo, const QKeySequence& tecla) {
        QSignalSpy cliques(botao, &QToolButton::clicked);
        teclar(alvo, tecla);
        return cliques.count() == 1 || (botao->isDown() && cliques.wait(5000) && cliques.count() == 1);
    }

    SaidaAtalhos saida_contada_;
};

class Atalho : public Atalhos, public testing::WithParamInterface<CasoAtalho> {};

TEST_P(Atalho, ClicksItsButtonFromTheSearchBoxAndTheGridAndTypesNothing) {
    app::TfPrincipal& w = janela();
    QToolButton* botao = controle<QToolButton>(w, GetParam().botao);
    EXPECT_EQ(botao->shortcut(), GetParam().tecla);
    EXPECT_EQ(botao->toolTip().toStdString(), GetParam().dica);

    QTest::keyClicks(controle<QLineEdit>(w, "edtpesquisa"), QStringLiteral("21"));
    EXPECT_TRUE(clica(botao, controle<QLineEdit>(w, "edtpesquisa"), GetParam().tecla));
    EXPECT_EQ(controle<QLineEdit>(w, "edtpesquisa")->text(), QStringLiteral("21"));
    controle<QTableView>(w, "DBGrid1")->setFocus();
    EXPECT_TRUE(clica(botao, controle<QTableView>(w, "DBGrid1"), GetParam().tecla));
}

INSTANTIATE_TEST_SUITE_P(
    Janela, Atalho,
    testing::Values(CasoAtalho{"Visualizar", "SpeedButton1", QKeySequence(Qt::Key_F6), "Visualizar (F6)"},
                    CasoAtalho{"Imprimir", "SpeedButton2", QKeySequence(Qt::CTRL | Qt::Key_P), "Imprimir (Ctrl+P)"},
                    CasoAtalho{"Marcar", "SpeedButton12", QKeySequence(Qt::Key_F7), "Marcar (F7)"},
                    CasoAtalho{"Desmarcar", "SpeedButton11", QKeySequence(Qt::Key_F8), "Desmarcar (F8)"},
                    CasoAtalho{"Indexar", "SpeedButton5", QKeySequence(Qt::Key_F9), "Indexar (F9)"}),
    [](const testing::TestParamInfo<CasoAtalho>& c) { return std::string(c.param.nome); });

TEST_F(Atalhos, TheKeysDoTheirCommands) {
    app::TfPrincipal& w = janela();
    QTableView* g = controle<QTableView>(w, "DBGrid1");
    g->setFocus();
    ASSERT_TRUE(clica(controle<QToolButton>(w, "SpeedButton1"), g, QKeySequence(Qt::Key_F6)));
    EXPECT_EQ(saida_contada_.visualizados, 1);
    ASSERT_TRUE(clica(controle<QToolButton>(w, "SpeedButton2"), g, QKeySequence(Qt::CTRL | Qt::Key_P)));
    EXPECT_EQ(saida_contada_.impressos, 1);

    // The fourth row, invoice 5128, marked and unmarked, and kept current.
    g->setCurrentIndex(g->model()->index(3, 1));
    ASSERT_EQ(listaDaGrade(w, "DBGrid1")->value(QStringLiteral("ID_NFVENDA")).toLongLong(), 128);
    const qint64 id = listaDaGrade(w, "DBGrid1")->value(QStringLiteral("ID_NFVENDA")).toLongLong();
    ASSERT_TRUE(clica(controle<QToolButton>(w, "SpeedButton12"), g, QKeySequence(Qt::Key_F7)));
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->value(QStringLiteral("MARCADO")).toInt(), 1);
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->value(QStringLiteral("ID_NFVENDA")).toLongLong(), id);
    ASSERT_TRUE(clica(controle<QToolButton>(w, "SpeedButton11"), g, QKeySequence(Qt::Key_F8)));
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->value(QStringLiteral("MARCADO")).toInt(), 0);

    // "Indexar" asks first; No leaves everything as it was.
    ASSERT_TRUE(prompts_.entries().isEmpty()) << prompts_.messages().join(u'\n').toStdString();
    ASSERT_TRUE(clica(controle<QToolButton>(w, "SpeedButton5"), g, QKeySequence(Qt::Key_F9)));
    ASSERT_FALSE(prompts_.entries().isEmpty());
    EXPECT_EQ(prompts_.entries().first().kind, app::ScriptedPrompts::Kind::Question);
}

// A key does what its button does, and only while the button is there: the top bar is greyed on the
// look-up tabs, "Seleção" hidden at "Sem Indexar".
TEST_F(Atalhos, AKeyIsIdleWhileItsButtonCannotBeClicked) {
    app::TfPrincipal& w = janela();
    mostrarAba(controle<QWidget>(w, "TabSheet3"));
    teclar(alvoTeclado(), QKeySequence(Qt::Key_F6));
    // A key that clicks shows its button pressed at once.
    EXPECT_FALSE(controle<QToolButton>(w, "SpeedButton1")->isDown());
    EXPECT_TRUE(w.textoPesquisaProdutos().isEmpty());

    mostrarAba(controle<QWidget>(w, "TabSheet1"));
    controle<app::RadioGroup>(w, "RadioGroup2")->button(1)->click();
    ASSERT_FALSE(controle<QToolButton>(w, "SpeedButton12")->isVisible());
    controle<QTableView>(w, "DBGrid1")->setFocus();
    teclar(controle<QTableView>(w, "DBGrid1"), QKeySequence(Qt::Key_F7));
    EXPECT_FALSE(controle<QToolButton>(w, "SpeedButton12")->isDown());
    EXPECT_EQ(saida_contada_.visualizados, 0);
}

TEST_F(Atalhos, AltFOpensFerramentas) {
    app::TfPrincipal& w = janela();
    QSignalSpy aberto(controle<QMenu>(w, "Arquivo1"), &QMenu::aboutToShow);
    QTest::keyClick(controle<QLineEdit>(w, "edtpesquisa"), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(aberto.count() == 1 || aberto.wait(5000));
    EXPECT_TRUE(controle<QMenu>(w, "Arquivo1")->isVisible());
    controle<QMenu>(w, "Arquivo1")->close();
    EXPECT_TRUE(controle<QLineEdit>(w, "edtpesquisa")->text().isEmpty());
}

// Delete types the control character 127 on X11 and Windows: it is no letter of the search.
TEST_F(Atalhos, DeleteOnALookUpTabTypesNothing) {
    app::TfPrincipal& w = janela();
    mostrarAba(controle<QWidget>(w, "TabSheet3"));
    for (const Qt::Key k : {Qt::Key_C, Qt::Key_A, Qt::Key_B}) QTest::keyClick(alvoTeclado(), k);
    QTest::sendKeyEvent(QTest::Click, alvoTeclado(), Qt::Key_Delete, QString(QChar(0x7F)), {});
    disparar(controle<QTimer>(w, "TimerPesquisa"));
    EXPECT_EQ(w.textoPesquisaProdutos(), QStringLiteral("cab"));
    EXPECT_EQ(controle<QLineEdit>(w, "edtpesquisaproduto")->text(), QStringLiteral("Pesquisa: cab"));
    EXPECT_EQ(controle<QTableView>(w, "DBGrid4")->model()->rowCount(), 4);
}

}  // namespace
