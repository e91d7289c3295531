// The top bar per tab, and the document list's commands that work from it.
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "app/radiogroup.h"
#include "db/dataset.h"
#include "janelateste.h"

namespace {

// One top-bar case: nome names the test instance, aba is the page index in PageControl1, and
// barraAtiva is the enabled state expected for p1 and the search controls on that page.
struct CasoAba {
    const char* nome;
    int aba;
    bool barraAtiva;
};

// Each case gets a fresh window opened from the default ini, so no tab or filter state carries
// over from an earlier case.
class BarraPorAba : public JanelaTeste, public testing::WithParamInterface<CasoAba> {
protected:
    void SetUp() override {
        escreverIni(iniPadrao());
        abrir();
    }
};

TEST_P(BarraPorAba, EnablesOrDisablesTheTopBar) {
    app::TfPrincipal& w = janela();
    // Come from a tab of the other kind, so the change shows.
    mostrarAba(GetParam().barraAtiva ? controle<QWidget>(w, "TabSheet4") : controle<QWidget>(w, "TabSheet2"));
    // Precondition: the bar must start in the opposite state, or the check after the tab switch
    // could pass without the switch doing anything.
    ASSERT_NE(controle<QFrame>(w, "p1")->isEnabled(), GetParam().barraAtiva);
    mostrarAba(controle<QTabWidget>(w, "PageControl1")->widget(GetParam().aba));
    EXPECT_EQ(controle<QFrame>(w, "p1")->isEnabled(), GetParam().barraAtiva);
    for (QWidget* c : std::initializer_list<QWidget*>{
             controle<QLineEdit>(w, "edtpesquisa"), controle<QToolButton>(w, "SpeedButton3"),
             controle<QToolButton>(w, "SpeedButton2"), controle<QCheckBox>(w, "CheckBox2"),
             controle<app::RadioGroup>(w, "rgtipo")})
        EXPECT_EQ(c->isEnabled(), GetParam().barraAtiva) << c->objectName().toStdString();
}

// Pages 0 to 2 (the document tabs) enable the bar, and pages 3 and 4 disable it. The lambda names
// each instance after nome, so the names must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Abas, BarraPorAba,
                         testing::Values(CasoAba{"Pedidos", 0, true}, CasoAba{"Indexados", 1, true},
                                         CasoAba{"ItensIndexados", 2, true}, CasoAba{"Produtos", 3, false},
                                         CasoAba{"Clientes", 4, false}),
                         [](const testing::TestParamInfo<CasoAba>& caso) { return std::string(caso.param.nome); });

class Filtros : public JanelaTeste {
protected:
    void SetUp() override {
        escreverIni(iniPadrao());
        abrir();
    }
};

TEST_F(Filtros, FilterChangesLeaveTheListUntilPesquisarAndReturnTheFocus) {
    app::TfPrincipal& w = janela();
    // The open count taken here lets the test prove that the three radio clicks below do not query
    // the list again.
    const quint64 antes = listaDaGrade(w, "DBGrid1")->openCount();
    QTest::mouseClick(controle<app::RadioGroup>(w, "rgtipo")->button(1), Qt::LeftButton);
    EXPECT_EQ(w.focusWidget(), controle<QLineEdit>(w, "edtpesquisa"));
    QTest::mouseClick(controle<app::RadioGroup>(w, "RadioGroup1")->button(1), Qt::LeftButton);
    EXPECT_EQ(w.focusWidget(), controle<QLineEdit>(w, "edtpesquisa"));
    QTest::mouseClick(controle<app::RadioGroup>(w, "rgData")->button(1), Qt::LeftButton);
    // The date choice at index 1 shows the date-range group box that holds DateTimePicker1 and
    // DateTimePicker2.
    EXPECT_FALSE(controle<QGroupBox>(w, "gintervalo")->isHidden());
    // The count is unchanged, so changing the type, the search kind or the date filter did not
    // reopen the list; only SpeedButton3 runs the search.
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->openCount(), antes);

    // Orders ("Condicional") issued on 15 March 2026: none; widen the range to find orders 125 and 129.
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton3"), Qt::LeftButton);
    EXPECT_TRUE(idsListados().isEmpty());
    controle<QDateEdit>(w, "DateTimePicker1")->setDate(QDate(2026, 3, 1));
    controle<QDateEdit>(w, "DateTimePicker2")->setDate(QDate(2026, 3, 31));
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton3"), Qt::LeftButton);
    // With the range widened to 1 to 31 March, exactly orders 129 and 125 are listed, in that
    // order.
    EXPECT_EQ(idsListados(), (QList<qint64>{129, 125}));

    QTest::mouseClick(controle<app::RadioGroup>(w, "rgData")->button(0), Qt::LeftButton);
    // Going back to the date choice at index 0 hides the range again.
    EXPECT_TRUE(controle<QGroupBox>(w, "gintervalo")->isHidden());
    // None of these filter changes raised a message, question or input box.
    EXPECT_TRUE(prompts_.entries().isEmpty());
}

// The RadioGroup2 choice is written to the ini at once as Config/filtro_index. The two settings
// list different documents: the last listed id is 32 at index 1 and 37 at index 0, and GroupBox1
// is hidden only at index 1.
TEST_F(Filtros, FiltroIndexadoSavesSearchesAndShowsSelecaoOnlyAtTodos) {
    app::TfPrincipal& w = janela();
    QTest::mouseClick(controle<app::RadioGroup>(w, "RadioGroup2")->button(1), Qt::LeftButton);
    EXPECT_EQ(lerIni(QStringLiteral("Config"), QStringLiteral("filtro_index")), QStringLiteral("1"));
    EXPECT_TRUE(controle<QGroupBox>(w, "GroupBox1")->isHidden());
    EXPECT_EQ(idsListados().last(), 32);

    QTest::mouseClick(controle<app::RadioGroup>(w, "RadioGroup2")->button(0), Qt::LeftButton);
    EXPECT_EQ(lerIni(QStringLiteral("Config"), QStringLiteral("filtro_index")), QStringLiteral("0"));
    EXPECT_FALSE(controle<QGroupBox>(w, "GroupBox1")->isHidden());
    EXPECT_EQ(idsListados().last(), 37);
}

TEST_F(Filtros, ARowChosenInTheGridBecomesTheCurrentDocument) {
    app::TfPrincipal& w = janela();
    const QRect celula =
        controle<QTableView>(w, "DBGrid1")->visualRect(controle<QTableView>(w, "DBGrid1")->model()->index(3, 1));
    // The click lands on the centre of the cell at row 3, column 1, as a user's click would.
    // Setting the index directly would skip the grid's own handling of a click.
    QTest::mouseClick(controle<QTableView>(w, "DBGrid1")->viewport(), Qt::LeftButton, {}, celula.center());
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->currentRow(), 3);
    // The dataset's current record must be the one shown in the fourth grid row, not just the same
    // row number.
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->asInteger(QStringLiteral("ID_NFVENDA")), idsListados().at(3));

    // A reopened list starts again at its first row, and the grid follows.
    QTest::keyClick(alvoTeclado(), Qt::Key_F5);
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->currentRow(), 0);
    EXPECT_EQ(controle<QTableView>(w, "DBGrid1")->currentIndex().row(), 0);
}

}  // namespace
