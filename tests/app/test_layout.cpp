// The window as placed: captions, order, sizes and names of the controls.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/radiogroup.h"
#include "janelateste.h"

namespace {

// What the window holds is its own: tests reach a control by its name, a list through its grid, and what
// no control shows through the window's few accessors, never a member.
// clang-format off
#define SEM_ACESSO(membro)                                                              \
    template <typename Janela>                                                          \
    concept alcanca_##membro = requires { &Janela::membro; };                           \
    static_assert(!alcanca_##membro<app::TfPrincipal>, #membro " is within reach")
// clang-format on
SEM_ACESSO(DBGrid1);
// Each SEM_ACESSO line stops the build if a test could take the address of that member of
// app::TfPrincipal. A private member leaves the requires-expression unsatisfied just as a missing
// one does, so the assertion holds for both.
SEM_ACESSO(SpeedButton3);
SEM_ACESSO(Timer1);
SEM_ACESSO(qryNfSaidaGrade);
SEM_ACESSO(dsNfSaida);
SEM_ACESSO(banco);
SEM_ACESSO(tr);
SEM_ACESSO(trabalhadorListas);
SEM_ACESSO(FTextoPesquisa);
SEM_ACESSO(fRelPadrao);
SEM_ACESSO(SpeedButton3Click);
SEM_ACESSO(Timer1Timer);
#undef SEM_ACESSO

// Captions of a group's buttons in button index order, e.g. {"Nenhum", "Emissão"} for rgData.
QStringList itens(const app::RadioGroup* g) {
    QStringList textos;
    for (int i = 0; i < g->count(); ++i) textos.append(g->button(i)->text());
    return textos;
}

// Captions of a menu's actions in order, with each separator written as "-" so its place in the
// list is checked too.
QStringList acoes(const QMenu* menu) {
    QStringList textos;
    for (const QAction* a : menu->actions()) textos.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return textos;
}

// Every layout test starts from the default settings file and an opened window, so the lists are
// filled and the controls placed.
class Layout : public JanelaTeste {
protected:
    void SetUp() override {
        escreverIni(iniPadrao());
        abrir();
    }
};

// Window-level look: the caption, the size of the central area, the fonts and the background
// colour.
TEST_F(Layout, TheWindowHasItsCaptionClientAreaAndFonts) {
    app::TfPrincipal& w = janela();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vestrel"));
    // The central widget, not the whole window, is 1268 by 772 pixels.
    EXPECT_EQ(w.centralWidget()->size(), QSize(1268, 772));
    EXPECT_EQ(w.font().family(), QStringLiteral("Tahoma"));
    // The window uses 8-point Tahoma, while the tab control uses 10 points.
    EXPECT_EQ(w.font().pointSize(), 8);
    EXPECT_EQ(controle<QTabWidget>(w, "PageControl1")->font().pointSize(), 10);
    // The window's background uses the button colour.
    EXPECT_EQ(w.palette().color(QPalette::Window), w.palette().color(QPalette::Button));
}

// The top bar p1 holds filters packed from its left edge and command buttons packed from its right
// edge, and the bottom bar p3 sits at the window's foot.
TEST_F(Layout, TheTopBarHoldsTheFiltersFromTheLeftAndTheCommandsFromTheRight) {
    app::TfPrincipal& w = janela();
    QFrame* p1 = controle<QFrame>(w, "p1");
    app::RadioGroup* rgData = controle<app::RadioGroup>(w, "rgData");
    QGroupBox* gintervalo = controle<QGroupBox>(w, "gintervalo");
    QLabel* Label2 = controle<QLabel>(w, "Label2");
    QDateEdit* DateTimePicker1 = controle<QDateEdit>(w, "DateTimePicker1");
    app::RadioGroup* RadioGroup1 = controle<app::RadioGroup>(w, "RadioGroup1");
    app::RadioGroup* rgtipo = controle<app::RadioGroup>(w, "rgtipo");
    QGroupBox* gpesquisa = controle<QGroupBox>(w, "gpesquisa");
    QToolButton* SpeedButton2 = controle<QToolButton>(w, "SpeedButton2");
    QToolButton* SpeedButton1 = controle<QToolButton>(w, "SpeedButton1");
    QToolButton* SpeedButton4 = controle<QToolButton>(w, "SpeedButton4");
    QToolButton* SpeedButton3 = controle<QToolButton>(w, "SpeedButton3");
    QCheckBox* CheckBox2 = controle<QCheckBox>(w, "CheckBox2");
    // p1 is 91 pixels high and spans the whole central widget.
    EXPECT_EQ(p1->height(), 91);
    EXPECT_EQ(p1->width(), w.centralWidget()->width());
    EXPECT_EQ(controle<QFrame>(w, "p3")->height(), 41);
    // QRect::bottom() is y + height - 1, so a bottom equal to the central height minus 1 means p3
    // touches the lower edge exactly.
    EXPECT_EQ(controle<QFrame>(w, "p3")->geometry().bottom(), w.centralWidget()->height() - 1);

    EXPECT_EQ(rgData->title(), QStringLiteral("Datas"));
    EXPECT_EQ(itens(rgData), (QStringList{QStringLiteral("Nenhum"), QStringLiteral("Emissão")}));
    EXPECT_EQ(gintervalo->title(), QStringLiteral("Intervalo"));
    EXPECT_EQ(controle<QLabel>(w, "Label1")->text(), QStringLiteral("Data Inicial"));
    EXPECT_EQ(Label2->text(), QStringLiteral("Data Final"));
    // Today, where an operator's search by date usually starts.
    EXPECT_EQ(DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(controle<QDateEdit>(w, "DateTimePicker2")->date(), QDate::currentDate());
    EXPECT_EQ(RadioGroup1->title(), QStringLiteral("Tipo/Pesquisa"));
    EXPECT_EQ(itens(RadioGroup1), (QStringList{QStringLiteral("Número"), QStringLiteral("Cliente")}));
    EXPECT_EQ(rgtipo->title(), QStringLiteral("Tipo Documento"));
    EXPECT_EQ(itens(rgtipo), (QStringList{QStringLiteral("Todos"), QStringLiteral("Condicional"),
                                          QStringLiteral("Pedido"), QStringLiteral("NF")}));
    // Two columns, filled column by column.
    EXPECT_EQ(rgtipo->button(0)->x(), rgtipo->button(1)->x());
    // Buttons 0 and 1 share a column, and buttons 2 and 3 share the next one to the right.
    EXPECT_LT(rgtipo->button(1)->x(), rgtipo->button(2)->x());
    EXPECT_EQ(rgtipo->button(2)->x(), rgtipo->button(3)->x());
    EXPECT_EQ(gpesquisa->title(), QStringLiteral("Pesquisa"));
    // The search box sits inside "Pesquisa".
    EXPECT_EQ(controle<QLineEdit>(w, "edtpesquisa")->parentWidget(), gpesquisa);

    // Left to right, with "Intervalo" shown as it is for "Emissão".
    gintervalo->show();
    // Lets the show take effect in the layout before any position is read.
    QApplication::processEvents();
    // Inside "Intervalo" the labels and pickers stack from top to bottom: label, picker, label,
    // picker.
    EXPECT_LT(controle<QLabel>(w, "Label1")->y(), DateTimePicker1->y());
    EXPECT_LT(DateTimePicker1->y(), Label2->y());
    EXPECT_LT(Label2->y(), controle<QDateEdit>(w, "DateTimePicker2")->y());
    // Expected widths, in order from the left.
    const QList<QPair<QWidget*, int>> esquerda = {
        {rgData, 80}, {gintervalo, 112}, {RadioGroup1, 85}, {rgtipo, 186}, {gpesquisa, 185}};
    for (int i = 0; i < esquerda.size(); ++i) {
        EXPECT_EQ(esquerda[i].first->width(), esquerda[i].second) << esquerda[i].first->objectName().toStdString();
        if (i > 0) {
            // No gap and no overlap: each group starts one pixel past the previous group's
            // right(). For example, a group ending at x 79 puts the next one at x 80.
            EXPECT_EQ(esquerda[i].first->x(), esquerda[i - 1].first->geometry().right() + 1);
        }
    }
    // Right to left from the bar's right edge.
    const QList<QPair<QWidget*, int>> direita = {{SpeedButton2, 91},
                                                 {SpeedButton1, 90},
                                                 {controle<QFrame>(w, "Panel1"), 185},
                                                 {SpeedButton4, 82},
                                                 {SpeedButton3, 82}};
    // The same check mirrored: each control's right() + 1 is the x of the one listed before it, so
    // SpeedButton2 is rightmost and SpeedButton3 leftmost.
    for (int i = 0; i < direita.size(); ++i) {
        EXPECT_EQ(direita[i].first->width(), direita[i].second) << direita[i].first->objectName().toStdString();
        if (i > 0) {
            EXPECT_EQ(direita[i].first->geometry().right() + 1, direita[i - 1].first->x());
        }
    }
    // The rightmost button ends within four pixels of the bar's right edge.
    EXPECT_GE(SpeedButton2->geometry().right(), p1->width() - 4);

    // The search buttons put their text under the icon, and the view and print buttons put it
    // beside the icon.
    const QList<QPair<QToolButton*, Qt::ToolButtonStyle>> botoes = {{SpeedButton3, Qt::ToolButtonTextUnderIcon},
                                                                    {SpeedButton4, Qt::ToolButtonTextUnderIcon},
                                                                    {SpeedButton1, Qt::ToolButtonTextBesideIcon},
                                                                    {SpeedButton2, Qt::ToolButtonTextBesideIcon}};
    for (const auto& [b, estilo] : botoes) {
        // Every command button is 83 pixels high and has a 32 by 32 icon that is set.
        EXPECT_EQ(b->height(), 83);
        EXPECT_EQ(b->iconSize(), QSize(32, 32));
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->toolButtonStyle(), estilo) << b->objectName().toStdString();
    }
    EXPECT_EQ(SpeedButton3->text(), QStringLiteral("Pesquisar"));
    EXPECT_EQ(SpeedButton4->text(), QStringLiteral("F5 - Atualizar"));
    EXPECT_EQ(SpeedButton1->text(), QStringLiteral("Visualizar"));
    EXPECT_EQ(SpeedButton2->text(), QStringLiteral("Imprimir"));
    EXPECT_EQ(CheckBox2->text(), QStringLiteral("Impressão Automática"));
    EXPECT_EQ(controle<QCheckBox>(w, "CheckBox1")->text(), QStringLiteral("Selecionar Impressora"));
    // Both print boxes sit in Panel1, with automatic printing above printer selection.
    EXPECT_EQ(CheckBox2->parentWidget(), controle<QFrame>(w, "Panel1"));
    EXPECT_LT(CheckBox2->y(), controle<QCheckBox>(w, "CheckBox1")->y());
}

// Ticking "Emissão" shows "Intervalo" in the place kept for it: nothing after it moves, so the next click
// lands where the pointer was aimed.
TEST_F(Layout, IntervaloShowsWithoutMovingTheGroupsAfterIt) {
    app::TfPrincipal& w = janela();
    app::RadioGroup* rgData = controle<app::RadioGroup>(w, "rgData");
    // Controls to the right of "Intervalo", plus the first button of rgData on its left; each must
    // keep its screen position.
    const QList<QWidget*> seguintes = {
        controle<app::RadioGroup>(w, "RadioGroup1"), controle<app::RadioGroup>(w, "RadioGroup1")->button(1),
        controle<app::RadioGroup>(w, "rgtipo"),      controle<app::RadioGroup>(w, "rgtipo")->button(2),
        controle<QGroupBox>(w, "gpesquisa"),         controle<QLineEdit>(w, "edtpesquisa"),
        controle<QToolButton>(w, "SpeedButton3"),    rgData->button(0)};
    QList<QPoint> antes;
    // mapToGlobal(QPoint()) is the top-left corner on screen, so a move of any parent shows as
    // well.
    for (QWidget* c : seguintes) antes.append(c->mapToGlobal(QPoint()));

    // Clicking "Emissão" shows "Intervalo".
    QTest::mouseClick(rgData->button(1), Qt::LeftButton);
    ASSERT_TRUE(controle<QGroupBox>(w, "gintervalo")->isVisible());
    // Applies any pending layout before the positions are compared.
    QApplication::processEvents();
    for (int i = 0; i < seguintes.size(); ++i)
        EXPECT_EQ(seguintes[i]->mapToGlobal(QPoint()), antes[i]) << seguintes[i]->objectName().toStdString();

    // Clicking "Nenhum" hides it again, and every position must still be the one from before the
    // first click.
    QTest::mouseClick(rgData->button(0), Qt::LeftButton);
    ASSERT_FALSE(controle<QGroupBox>(w, "gintervalo")->isVisible());
    QApplication::processEvents();
    for (int i = 0; i < seguintes.size(); ++i) EXPECT_EQ(seguintes[i]->mapToGlobal(QPoint()), antes[i]);
}

// A click on a part of the date (day, month or year) selects it, and the digits typed next replace it and
// run on into the parts after it.
TEST_F(Layout, ADatePickerTakesTypingAfterAClick) {
    // Ticks "Emissão" so the pickers inside "Intervalo" are shown and can be clicked.
    app::TfPrincipal& w = janela();
    QTest::mouseClick(controle<app::RadioGroup>(w, "rgData")->button(1), Qt::LeftButton);
    QDateEdit* seletor = controle<QDateEdit>(w, "DateTimePicker1");
    // As Brazilian settings show a date.
    seletor->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // In "15/03/2026" the day is at characters 0 to 1, the month at 3 to 4 and the year at 6 to 9.
    seletor->setDate(QDate(2026, 3, 15));
    // The line edit inside the date editor, where the click lands and from which the cursor
    // geometry is read.
    auto* campo = seletor->findChild<QLineEdit*>();
    ASSERT_NE(campo, nullptr);
    // Where the pointer goes for the character at `posicao` of "15/03/2026".
    const auto ponto = [campo](int posicao) {
        // The cursor is moved only to measure its rectangle, then put back where it was.
        const int antes = campo->cursorPosition();
        campo->setCursorPosition(posicao);
        const QRect cursor = campo->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        campo->setCursorPosition(antes);
        // The cursor at posicao stands just before that character, so two pixels right of its
        // centre lands on the character itself. Vertically the point is the middle of the field.
        return QPoint(cursor.center().x() + 2, campo->height() / 2);
    };

    // The focus goes elsewhere first, so the click itself must bring the focus to the picker and
    // select the part.
    controle<QLineEdit>(w, "edtpesquisa")->setFocus();
    QTest::mouseClick(campo, Qt::LeftButton, {}, ponto(0));
    ASSERT_EQ(w.focusWidget(), seletor);
    // Eight digits fill the day, month and year in turn: 01, 03 and 2026 give 1 March 2026.
    QTest::keyClicks(w.focusWidget(), QStringLiteral("01032026"));
    EXPECT_EQ(seletor->date(), QDate(2026, 3, 1));

    controle<QLineEdit>(w, "edtpesquisa")->setFocus();
    // Character 7 lies in the year, so "2025" replaces only the year, giving 1 March 2025.
    QTest::mouseClick(campo, Qt::LeftButton, {}, ponto(7));
    QTest::keyClicks(w.focusWidget(), QStringLiteral("2025"));
    EXPECT_EQ(seletor->date(), QDate(2025, 3, 1));

    // A click on the part that has the focus already, too.
    QTest::mouseClick(campo, Qt::LeftButton, {}, ponto(4));
    // Character 4 lies in the month, so "12" replaces it, giving 1 December 2025.
    QTest::keyClicks(w.focusWidget(), QStringLiteral("12"));
    EXPECT_EQ(seletor->date(), QDate(2025, 12, 1));
}

// Checks the five tabs in order with their captions, then which grid, panel and buttons each tab
// holds.
TEST_F(Layout, TheFiveTabsComeInOrderWithTheirGridsAndPanels) {
    app::TfPrincipal& w = janela();
    QWidget* TabSheet1 = controle<QWidget>(w, "TabSheet1");
    QWidget* TabSheet2 = controle<QWidget>(w, "TabSheet2");
    QWidget* TabSheet3 = controle<QWidget>(w, "TabSheet3");
    QWidget* TabSheet4 = controle<QWidget>(w, "TabSheet4");
    QTableView* DBGrid1 = controle<QTableView>(w, "DBGrid1");
    QFrame* Panel2 = controle<QFrame>(w, "Panel2");
    app::RadioGroup* RadioGroup2 = controle<app::RadioGroup>(w, "RadioGroup2");
    QGroupBox* GroupBox1 = controle<QGroupBox>(w, "GroupBox1");
    QToolButton* SpeedButton5 = controle<QToolButton>(w, "SpeedButton5");
    QToolButton* SpeedButton8 = controle<QToolButton>(w, "SpeedButton8");
    QToolButton* SpeedButton7 = controle<QToolButton>(w, "SpeedButton7");
    QFrame* Panel3 = controle<QFrame>(w, "Panel3");
    QLineEdit* edtpesquisaproduto = controle<QLineEdit>(w, "edtpesquisaproduto");
    QTabWidget* abas = controle<QTabWidget>(w, "PageControl1");
    // ASSERT, so widget(i) and tabText(i) below only read tabs that exist.
    ASSERT_EQ(abas->count(), 5);
    const QList<QPair<QWidget*, QString>> esperadas = {
        {TabSheet1, QStringLiteral("Pedidos")},
        {TabSheet2, QStringLiteral("Indexados")},
        {controle<QWidget>(w, "tabitens"), QStringLiteral("Ítens Indexados")},
        {TabSheet3, QStringLiteral("Produtos")},
        {TabSheet4, QStringLiteral("Clientes")}};
    for (int i = 0; i < esperadas.size(); ++i) {
        EXPECT_EQ(abas->widget(i), esperadas[i].first);
        EXPECT_EQ(abas->tabText(i), esperadas[i].second);
    }

    // "Pedidos": the grid, and the side panel on its right.
    EXPECT_TRUE(TabSheet1->isAncestorOf(DBGrid1));
    EXPECT_EQ(Panel2->width(), 124);
    // Panel2 ends at the tab's right edge, and the grid ends to the left of it.
    EXPECT_EQ(Panel2->geometry().right(), TabSheet1->width() - 1);
    EXPECT_LT(DBGrid1->geometry().right(), Panel2->x());
    EXPECT_EQ(RadioGroup2->title(), QStringLiteral("Filtro Indexado"));
    EXPECT_EQ(itens(RadioGroup2), (QStringList{QStringLiteral("Todos"), QStringLiteral("Sem Indexar")}));
    EXPECT_EQ(GroupBox1->title(), QStringLiteral("Seleção"));
    // The group's accessible name repeats its title.
    EXPECT_EQ(GroupBox1->accessibleName(), QStringLiteral("Seleção"));
    const QList<QPair<QToolButton*, QString>> selecao = {
        {controle<QToolButton>(w, "SpeedButton12"), QStringLiteral("Marcar")},
        {controle<QToolButton>(w, "SpeedButton11"), QStringLiteral("Desmarcar")},
        {controle<QToolButton>(w, "SpeedButton9"), QStringLiteral("Marcar todos")},
        {controle<QToolButton>(w, "SpeedButton10"), QStringLiteral("Desmarcar todos")}};
    for (int i = 0; i < selecao.size(); ++i) {
        EXPECT_EQ(selecao[i].first->text(), selecao[i].second);
        EXPECT_EQ(selecao[i].first->parentWidget(), GroupBox1);
        EXPECT_EQ(selecao[i].first->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_FALSE(selecao[i].first->icon().isNull()) << selecao[i].second.toStdString();
        EXPECT_EQ(selecao[i].first->accessibleName(), selecao[i].second);
        if (i > 0) {
            // The selection buttons stack downward in list order inside GroupBox1.
            EXPECT_GT(selecao[i].first->y(), selecao[i - 1].first->y());
        }
    }
    EXPECT_LT(RadioGroup2->y(), GroupBox1->y());
    EXPECT_EQ(SpeedButton5->text(), QStringLiteral("Indexar"));
    // "Indexar" sits below the selection group and ends within four pixels of the panel's foot.
    EXPECT_GT(SpeedButton5->y(), GroupBox1->geometry().bottom());
    EXPECT_GE(SpeedButton5->geometry().bottom(), Panel2->height() - 4);
    // The document grid selects single cells, while the other grids checked here select whole
    // rows.
    EXPECT_EQ(DBGrid1->selectionBehavior(), QAbstractItemView::SelectItems);

    // "Indexados": "Imprimir" above "Apagar" at the foot of its panel.
    mostrarAba(TabSheet2);
    EXPECT_TRUE(TabSheet2->isAncestorOf(controle<QTableView>(w, "DBGrid2")));
    EXPECT_EQ(SpeedButton8->text(), QStringLiteral("Imprimir"));
    EXPECT_EQ(SpeedButton7->text(), QStringLiteral("Apagar"));
    EXPECT_EQ(SpeedButton8->parentWidget(), Panel3);
    EXPECT_EQ(SpeedButton7->parentWidget(), Panel3);
    EXPECT_LT(SpeedButton8->y(), SpeedButton7->y());
    EXPECT_GE(SpeedButton7->geometry().bottom(), Panel3->height() - 4);
    EXPECT_EQ(controle<QTableView>(w, "DBGrid2")->selectionBehavior(), QAbstractItemView::SelectRows);

    // "Ítens Indexados" holds DBGrid3, and "Produtos" holds DBGrid4 with its search box.
    EXPECT_TRUE(controle<QWidget>(w, "tabitens")->isAncestorOf(controle<QTableView>(w, "DBGrid3")));
    EXPECT_EQ(controle<QTableView>(w, "DBGrid3")->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(TabSheet3->isAncestorOf(controle<QTableView>(w, "DBGrid4")));
    EXPECT_TRUE(TabSheet3->isAncestorOf(edtpesquisaproduto));
    // The product search box is read-only and disabled, unlike the client search box, which stays
    // enabled.
    EXPECT_TRUE(edtpesquisaproduto->isReadOnly());
    EXPECT_FALSE(edtpesquisaproduto->isEnabled());
    EXPECT_TRUE(TabSheet4->isAncestorOf(controle<QTableView>(w, "DBGrid5")));
    EXPECT_TRUE(TabSheet4->isAncestorOf(controle<QLineEdit>(w, "edtpesquisaCliente")));
    EXPECT_TRUE(controle<QLineEdit>(w, "edtpesquisaCliente")->isEnabled());
}

// The menu bar holds one menu, "&Ferramentas", and the grid's popup menu holds the marking
// actions.
TEST_F(Layout, TheMenusHoldTheirItemsInOrder) {
    app::TfPrincipal& w = janela();
    QMenu* Arquivo1 = controle<QMenu>(w, "Arquivo1");
    const QList<QAction*> principal = w.menuBar()->actions();
    ASSERT_EQ(principal.size(), 1);
    // With Alt+F.
    EXPECT_EQ(principal.first()->text(), QStringLiteral("&Ferramentas"));
    EXPECT_EQ(principal.first()->menu(), Arquivo1);
    EXPECT_EQ(acoes(Arquivo1), (QStringList{QStringLiteral("Configurações"), QStringLiteral("Histórico de impressão"),
                                            QStringLiteral("Sobre")}));
    // These are the same QAction objects, in the same order, as the ones reached by name.
    EXPECT_EQ(Arquivo1->actions(),
              (QList<QAction*>{controle<QAction>(w, "Configuraes1"), controle<QAction>(w, "Historico1"),
                               controle<QAction>(w, "Sobre1")}));

    // Popup order, with a separator between the single-item actions and the all-item ones.
    EXPECT_EQ(acoes(controle<QMenu>(w, "PopupMenu1")),
              (QStringList{QStringLiteral("Marcar"), QStringLiteral("Desmarcar"), QStringLiteral("-"),
                           QStringLiteral("Marcar todos"), QStringLiteral("Desmarcar todos")}));
    EXPECT_EQ(controle<QMenu>(w, "PopupMenu1")->actions(),
              (QList<QAction*>{controle<QAction>(w, "Marcar1"), controle<QAction>(w, "Desmarcar1"),
                               controle<QAction>(w, "N1"), controle<QAction>(w, "Marcartodos1"),
                               controle<QAction>(w, "Desmarcartodos1")}));
    // CustomContextMenu makes the view emit customContextMenuRequested instead of showing a
    // default menu.
    EXPECT_EQ(controle<QTableView>(w, "DBGrid1")->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(Layout, EveryControlCarriesItsNameAndAnAccessibleName) {
    app::TfPrincipal& w = janela();
    // Every listed control, menus included, must carry both an object name and an accessible name.
    const QList<QWidget*> controles = {controle<QFrame>(w, "p1"),
                                       controle<app::RadioGroup>(w, "rgData"),
                                       controle<QGroupBox>(w, "gintervalo"),
                                       controle<QDateEdit>(w, "DateTimePicker1"),
                                       controle<QDateEdit>(w, "DateTimePicker2"),
                                       controle<app::RadioGroup>(w, "RadioGroup1"),
                                       controle<app::RadioGroup>(w, "rgtipo"),
                                       controle<QGroupBox>(w, "gpesquisa"),
                                       controle<QLineEdit>(w, "edtpesquisa"),
                                       controle<QToolButton>(w, "SpeedButton3"),
                                       controle<QToolButton>(w, "SpeedButton4"),
                                       controle<QFrame>(w, "Panel1"),
                                       controle<QCheckBox>(w, "CheckBox2"),
                                       controle<QCheckBox>(w, "CheckBox1"),
                                       controle<QToolButton>(w, "SpeedButton1"),
                                       controle<QToolButton>(w, "SpeedButton2"),
                                       controle<QTabWidget>(w, "PageControl1"),
                                       controle<QWidget>(w, "TabSheet1"),
                                       controle<QTableView>(w, "DBGrid1"),
                                       controle<QFrame>(w, "Panel2"),
                                       controle<app::RadioGroup>(w, "RadioGroup2"),
                                       controle<QGroupBox>(w, "GroupBox1"),
                                       controle<QToolButton>(w, "SpeedButton12"),
                                       controle<QToolButton>(w, "SpeedButton11"),
                                       controle<QToolButton>(w, "SpeedButton9"),
                                       controle<QToolButton>(w, "SpeedButton10"),
                                       controle<QToolButton>(w, "SpeedButton5"),
                                       controle<QWidget>(w, "TabSheet2"),
                                       controle<QTableView>(w, "DBGrid2"),
                                       controle<QFrame>(w, "Panel3"),
                                       controle<QToolButton>(w, "SpeedButton8"),
                                       controle<QToolButton>(w, "SpeedButton7"),
                                       controle<QWidget>(w, "tabitens"),
                                       controle<QTableView>(w, "DBGrid3"),
                                       controle<QWidget>(w, "TabSheet3"),
                                       controle<QTableView>(w, "DBGrid4"),
                                       controle<QLineEdit>(w, "edtpesquisaproduto"),
                                       controle<QWidget>(w, "TabSheet4"),
                                       controle<QTableView>(w, "DBGrid5"),
                                       controle<QLineEdit>(w, "edtpesquisaCliente"),
                                       controle<QFrame>(w, "p3"),
                                       controle<QMenu>(w, "Arquivo1"),
                                       controle<QMenu>(w, "PopupMenu1")};
    for (QWidget* c : controles) {
        EXPECT_FALSE(c->objectName().isEmpty());
        // The object name goes into the failure text, so a failure names the control without an
        // accessible name.
        EXPECT_FALSE(c->accessibleName().isEmpty()) << c->objectName().toStdString();
    }
    // findChild by name reaches the same objects as controle, and the accessible name of the
    // "Pesquisar" button matches its caption.
    EXPECT_EQ(w.findChild<QToolButton*>(QStringLiteral("SpeedButton3"))->accessibleName(), QStringLiteral("Pesquisar"));
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("DBGrid1")), controle<QTableView>(w, "DBGrid1"));
    EXPECT_EQ(w.findChild<QTimer*>(QStringLiteral("Timer1")), controle<QTimer>(w, "Timer1"));
}

// Each name leads to one object: no two objects of the window share a name of the program's own.
TEST_F(Layout, NoTwoObjectsOfTheWindowShareAName) {
    // Counts how often each name occurs among all the window's descendants.
    QMap<QString, int> vezes;
    for (const QObject* o : janela().findChildren<QObject*>()) {
        const QString nome = o->objectName();
        // Empty names and Qt's own "qt_" names are left out of the count.
        if (!nome.isEmpty() && !nome.startsWith(QLatin1String("qt_"))) ++vezes[nome];
    }
    for (auto i = vezes.cbegin(); i != vezes.cend(); ++i) EXPECT_EQ(i.value(), 1) << i.key().toStdString();
    // value() gives 0 for a name that was never counted, so these checks also fail when the named
    // object is missing.
    for (const char* nome : {"DBGrid1", "DBGrid5", "Timer1", "TimerPesquisa", "TimerCliente", "Desmarcartodos1"})
        EXPECT_EQ(vezes.value(QString::fromLatin1(nome)), 1) << nome;
}

}  // namespace
