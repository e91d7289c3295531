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

using Grupo = app::RadioGroup* app::TfPrincipal::*;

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
    QList<qint64> ids() { return idsListados(); }
    QString filtroSalvo() const { return lerIni(QStringLiteral("Config"), QStringLiteral("filtro_index")); }

protected:
    void SetUp() override {
        escreverIni(iniPadrao());
        abrir();
    }
};

TEST_P(GruposRadio, AScreenReadersToggleRunsTheHandler) {
    app::TfPrincipal& w = janela();
    app::RadioGroup* grupo = w.*(GetParam().grupo);
    w.DBGrid1->setFocus();  // away from the search box, where two of the handlers send it
    QAccessibleInterface* acessivel = QAccessible::queryAccessibleInterface(grupo->button(GetParam().item));
    ASSERT_NE(acessivel, nullptr);
    ASSERT_NE(acessivel->actionInterface(), nullptr);
    ASSERT_TRUE(acessivel->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));

    acessivel->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());

    ASSERT_TRUE(grupo->button(GetParam().item)->isChecked());
    EXPECT_EQ(grupo->itemIndex(), GetParam().item);
    EXPECT_TRUE(prompts_.entries().isEmpty());
    GetParam().confere(*this, w);
}

INSTANTIATE_TEST_SUITE_P(
    Janela, GruposRadio,
    testing::Values(CasoGrupo{"DatasShowsIntervaloAndTheSearchTakesTheDates", &app::TfPrincipal::rgData, 1,
                              [](GruposRadio& f, app::TfPrincipal& w) {
                                  EXPECT_FALSE(w.gintervalo->isHidden());
                                  w.DateTimePicker1->setDate(QDate(2026, 3, 15));
                                  w.DateTimePicker2->setDate(QDate(2026, 3, 15));
                                  QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
                                  // Both pickers at 15 March 2026: the day of document 128 alone.
                                  EXPECT_EQ(f.ids(), QList<qint64>{128});
                              }},
                    CasoGrupo{"TipoPesquisaReturnsTheFocus", &app::TfPrincipal::RadioGroup1, 1,
                              [](GruposRadio&, app::TfPrincipal& w) { EXPECT_EQ(w.focusWidget(), w.edtpesquisa); }},
                    CasoGrupo{"TipoDocumentoReturnsTheFocus", &app::TfPrincipal::rgtipo, 2,
                              [](GruposRadio&, app::TfPrincipal& w) { EXPECT_EQ(w.focusWidget(), w.edtpesquisa); }},
                    CasoGrupo{"FiltroIndexadoSavesSearchesAndHidesSelecao", &app::TfPrincipal::RadioGroup2, 1,
                              [](GruposRadio& f, app::TfPrincipal& w) {
                                  EXPECT_EQ(f.filtroSalvo(), QStringLiteral("1"));
                                  EXPECT_EQ(f.ids().last(), 32);
                                  EXPECT_TRUE(w.GroupBox1->isHidden());
                              }}),
    [](const testing::TestParamInfo<CasoGrupo>& i) { return std::string(i.param.nome); });

TEST_F(GruposRadio, AClickRunsTheHandlerOnceAndTheProgramsOwnSettingNever) {
    app::TfPrincipal& w = janela();
    const quint64 aberturas = w.qryNfSaidaGrade->openCount();
    QTest::mouseClick(w.RadioGroup2->button(1), Qt::LeftButton);
    EXPECT_EQ(w.qryNfSaidaGrade->openCount(), aberturas + 1);
    QTest::mouseClick(w.RadioGroup2->button(1), Qt::LeftButton);  // already selected: no change
    EXPECT_EQ(w.qryNfSaidaGrade->openCount(), aberturas + 1);

    w.rgData->setItemIndex(1);
    EXPECT_TRUE(w.gintervalo->isHidden());
    w.RadioGroup2->setItemIndex(0);
    EXPECT_EQ(w.qryNfSaidaGrade->openCount(), aberturas + 1);
    EXPECT_EQ(lerIni(QStringLiteral("Config"), QStringLiteral("filtro_index")), QStringLiteral("1"));
}

}  // namespace
