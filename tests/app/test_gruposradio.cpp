// The radio groups of the window answer a change of their item however it is made (mouse, keyboard,
// a screen reader's toggle), except the program's own setting.
#include <QAccessible>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/radiogroup.h"
#include "db/dataset.h"
#include "janelateste.h"

namespace {

// A radio group by its object name.
using Grupo = const char*;

// Declared ahead because CasoGrupo's check takes the fixture, which is defined after it.
class GruposRadio;

struct CasoGrupo {
    const char* nome;
    Grupo grupo;
    int item;
    // What the group's handler leaves behind, checked after the change.
    std::function<void(GruposRadio&, app::TfPrincipal&)> confere;
};

void PrintTo(const CasoGrupo& c, std::ostream* os) {
    *os << c.nome;
}

class GruposRadio : public JanelaTeste, public testing::WithParamInterface<CasoGrupo> {
public:
    // The identifiers listed in the document grid.
    QList<qint64> ids() { return idsListados(); }
    // The filter as saved in the Config section of the ini.
    QString filtroSalvo() const { return lerIni(QStringLiteral("Config"), QStringLiteral("filtro_index")); }

protected:
    void SetUp() override {
        escreverIni(iniPadrao());
        abrir();
    }
};

TEST_P(GruposRadio, AScreenReadersToggleRunsTheHandler) {
    app::TfPrincipal& w = janela();
    app::RadioGroup* grupo = controle<app::RadioGroup>(w, GetParam().grupo);
    controle<QTableView>(w, "DBGrid1")->setFocus();  // away from the search box, where two of the handlers send it
    // The accessible interface of the button at the case's item. A screen reader acts on the group
    // through it.
    QAccessibleInterface* acessivel = QAccessible::queryAccessibleInterface(grupo->button(GetParam().item));
    ASSERT_NE(acessivel, nullptr);
    ASSERT_NE(acessivel->actionInterface(), nullptr);
    // The button must offer the toggle action, or the call below has nothing to run.
    ASSERT_TRUE(acessivel->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));

    acessivel->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());

    ASSERT_TRUE(grupo->button(GetParam().item)->isChecked());
    EXPECT_EQ(grupo->itemIndex(), GetParam().item);
    // The handler must raise no prompt for the operator.
    EXPECT_TRUE(prompts_.entries().isEmpty());
    GetParam().confere(*this, w);
}

INSTANTIATE_TEST_SUITE_P(
    Janela, GruposRadio,
    testing::Values(CasoGrupo{"DatasShowsIntervaloAndTheSearchTakesTheDates", "rgData", 1,
                              [](GruposRadio& f, app::TfPrincipal& w) {
                                  EXPECT_FALSE(controle<QGroupBox>(w, "gintervalo")->isHidden());
                                  // Both pickers set to one day, then SpeedButton3 runs the search
                                  // with them.
                                  controle<QDateEdit>(w, "DateTimePicker1")->setDate(QDate(2026, 3, 15));
                                  controle<QDateEdit>(w, "DateTimePicker2")->setDate(QDate(2026, 3, 15));
                                  QTest::mouseClick(controle<QToolButton>(w, "SpeedButton3"), Qt::LeftButton);
                                  // Both pickers at 15 March 2026: the day of document 128 alone.
                                  EXPECT_EQ(f.ids(), QList<qint64>{128});
                              }},
                    CasoGrupo{"TipoPesquisaReturnsTheFocus", "RadioGroup1", 1,
                              [](GruposRadio&, app::TfPrincipal& w) {
                                  EXPECT_EQ(w.focusWidget(), controle<QLineEdit>(w, "edtpesquisa"));
                              }},
                    CasoGrupo{"TipoDocumentoReturnsTheFocus", "rgtipo", 2,
                              [](GruposRadio&, app::TfPrincipal& w) {
                                  EXPECT_EQ(w.focusWidget(), controle<QLineEdit>(w, "edtpesquisa"));
                              }},
                    CasoGrupo{"FiltroIndexadoSavesSearchesAndHidesSelecao", "RadioGroup2", 1,
                              [](GruposRadio& f, app::TfPrincipal& w) {
                                  EXPECT_EQ(f.filtroSalvo(), QStringLiteral("1"));
                                  // With the filter at item 1, the list must end with document 32.
                                  EXPECT_EQ(f.ids().last(), 32);
                                  EXPECT_TRUE(controle<QGroupBox>(w, "GroupBox1")->isHidden());
                              }}),
    [](const testing::TestParamInfo<CasoGrupo>& i) { return std::string(i.param.nome); });

TEST_F(GruposRadio, AClickRunsTheHandlerOnceAndTheProgramsOwnSettingNever) {
    app::TfPrincipal& w = janela();
    // How often the document list was opened counts how often a handler reloaded it.
    const quint64 aberturas = listaDaGrade(w, "DBGrid1")->openCount();
    QTest::mouseClick(controle<app::RadioGroup>(w, "RadioGroup2")->button(1), Qt::LeftButton);
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->openCount(), aberturas + 1);
    // Clicking the already checked button leaves the item as it was, so the count must not rise.
    QTest::mouseClick(controle<app::RadioGroup>(w, "RadioGroup2")->button(1),
                      Qt::LeftButton);  // already selected: no change
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->openCount(), aberturas + 1);

    // Set from code, item 1 of rgData leaves gintervalo hidden. The toggle case above shows it
    // instead.
    controle<app::RadioGroup>(w, "rgData")->setItemIndex(1);
    EXPECT_TRUE(controle<QGroupBox>(w, "gintervalo")->isHidden());
    // Setting RadioGroup2 from code neither reloads the list nor rewrites the saved filter. It
    // stays "1" from the click.
    controle<app::RadioGroup>(w, "RadioGroup2")->setItemIndex(0);
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->openCount(), aberturas + 1);
    EXPECT_EQ(lerIni(QStringLiteral("Config"), QStringLiteral("filtro_index")), QStringLiteral("1"));
}

}  // namespace
