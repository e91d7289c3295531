// The window as placed: captions, order, sizes and names of the controls.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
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

QStringList itens(const app::RadioGroup* g) {
    QStringList textos;
    for (int i = 0; i < g->count(); ++i) textos.append(g->button(i)->text());
    return textos;
}

QStringList acoes(const QMenu* menu) {
    QStringList textos;
    for (const QAction* a : menu->actions()) textos.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return textos;
}

class Layout : public JanelaTeste {
protected:
    void SetUp() override {
        escreverIni(iniPadrao());
        abrir();
    }
};

TEST_F(Layout, TheWindowHasItsCaptionClientAreaAndFonts) {
    app::TfPrincipal& w = janela();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vestrel"));
    EXPECT_EQ(w.centralWidget()->size(), QSize(1268, 772));
    EXPECT_EQ(w.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(w.font().pointSize(), 8);
    EXPECT_EQ(controle<QTabWidget>(w, "PageControl1")->font().pointSize(), 10);
    EXPECT_EQ(w.palette().color(QPalette::Window), w.palette().color(QPalette::Button));
}

TEST_F(Layout, TheTopBarHoldsTheFiltersFromTheLeftAndTheCommandsFromTheRight) {
    app::TfPrincipal& w = janela();
    EXPECT_EQ(controle<QFrame>(w, "p1")->height(), 91);
    EXPECT_EQ(controle<QFrame>(w, "p1")->width(), w.centralWidget()->width());
    EXPECT_EQ(controle<QFrame>(w, "p3")->height(), 41);
    EXPECT_EQ(controle<QFrame>(w, "p3")->geometry().bottom(), w.centralWidget()->height() - 1);

    EXPECT_EQ(controle<app::RadioGroup>(w, "rgData")->title(), QStringLiteral("Datas"));
    EXPECT_EQ(itens(controle<app::RadioGroup>(w, "rgData")), (QStringList{QStringLiteral("Nenhum"), QStringLiteral("Emissão")}));
    EXPECT_EQ(controle<QGroupBox>(w, "gintervalo")->title(), QStringLiteral("Intervalo"));
    EXPECT_EQ(controle<QLabel>(w, "Label1")->text(), QStringLiteral("Data Inicial"));
    EXPECT_EQ(controle<QLabel>(w, "Label2")->text(), QStringLiteral("Data Final"));
    // Today, where an operator's search by date usually starts.
    EXPECT_EQ(controle<QDateEdit>(w, "DateTimePicker1")->date(), QDate::currentDate());
    EXPECT_EQ(controle<QDateEdit>(w, "DateTimePicker2")->date(), QDate::currentDate());
    EXPECT_EQ(controle<app::RadioGroup>(w, "RadioGroup1")->title(), QStringLiteral("Tipo/Pesquisa"));
    EXPECT_EQ(itens(controle<app::RadioGroup>(w, "RadioGroup1")), (QStringList{QStringLiteral("Número"), QStringLiteral("Cliente")}));
    EXPECT_EQ(controle<app::RadioGroup>(w, "rgtipo")->title(), QStringLiteral("Tipo Documento"));
    EXPECT_EQ(itens(controle<app::RadioGroup>(w, "rgtipo")), (QStringList{QStringLiteral("Todos"), QStringLiteral("Condicional"),
                                            QStringLiteral("Pedido"), QStringLiteral("NF")}));
    // Two columns, filled column by column.
    EXPECT_EQ(controle<app::RadioGroup>(w, "rgtipo")->button(0)->x(), controle<app::RadioGroup>(w, "rgtipo")->button(1)->x());
    EXPECT_LT(controle<app::RadioGroup>(w, "rgtipo")->button(1)->x(), controle<app::RadioGroup>(w, "rgtipo")->button(2)->x());
    EXPECT_EQ(controle<app::RadioGroup>(w, "rgtipo")->button(2)->x(), controle<app::RadioGroup>(w, "rgtipo")->button(3)->x());
    EXPECT_EQ(controle<QGroupBox>(w, "gpesquisa")->title(), QStringLiteral("Pesquisa"));
    EXPECT_EQ(controle<QLineEdit>(w, "edtpesquisa")->parentWidget(), controle<QGroupBox>(w, "gpesquisa"));

    // Left to right, with "Intervalo" shown as it is for "Emissão".
    controle<QGroupBox>(w, "gintervalo")->show();
    QApplication::processEvents();
    EXPECT_LT(controle<QLabel>(w, "Label1")->y(), controle<QDateEdit>(w, "DateTimePicker1")->y());
    EXPECT_LT(controle<QDateEdit>(w, "DateTimePicker1")->y(), controle<QLabel>(w, "Label2")->y());
    EXPECT_LT(controle<QLabel>(w, "Label2")->y(), controle<QDateEdit>(w, "DateTimePicker2")->y());
    const QList<QPair<QWidget*, int>> esquerda = {
        {controle<app::RadioGroup>(w, "rgData"), 80}, {controle<QGroupBox>(w, "gintervalo"), 112}, {controle<app::RadioGroup>(w, "RadioGroup1"), 85}, {controle<app::RadioGroup>(w, "rgtipo"), 186}, {controle<QGroupBox>(w, "gpesquisa"), 185}};
    for (int i = 0; i < esquerda.size(); ++i) {
        EXPECT_EQ(esquerda[i].first->width(), esquerda[i].second) << esquerda[i].first->objectName().toStdString();
        if (i > 0) {
            EXPECT_EQ(esquerda[i].first->x(), esquerda[i - 1].first->geometry().right() + 1);
        }
    }
    // Right to left from the bar's right edge.
    const QList<QPair<QWidget*, int>> direita = {
        {controle<QToolButton>(w, "SpeedButton2"), 91}, {controle<QToolButton>(w, "SpeedButton1"), 90}, {controle<QFrame>(w, "Panel1"), 185}, {controle<QToolButton>(w, "SpeedButton4"), 82}, {controle<QToolButton>(w, "SpeedButton3"), 82}};
    for (int i = 0; i < direita.size(); ++i) {
        EXPECT_EQ(direita[i].first->width(), direita[i].second) << direita[i].first->objectName().toStdString();
        if (i > 0) {
            EXPECT_EQ(direita[i].first->geometry().right() + 1, direita[i - 1].first->x());
        }
    }
    EXPECT_GE(controle<QToolButton>(w, "SpeedButton2")->geometry().right(), controle<QFrame>(w, "p1")->width() - 4);

    const QList<QPair<QToolButton*, Qt::ToolButtonStyle>> botoes = {{controle<QToolButton>(w, "SpeedButton3"), Qt::ToolButtonTextUnderIcon},
                                                                    {controle<QToolButton>(w, "SpeedButton4"), Qt::ToolButtonTextUnderIcon},
                                                                    {controle<QToolButton>(w, "SpeedButton1"), Qt::ToolButtonTextBesideIcon},
                                                                    {controle<QToolButton>(w, "SpeedButton2"), Qt::ToolButtonTextBesideIcon}};
    for (const auto& [b, estilo] : botoes) {
        EXPECT_EQ(b->height(), 83);
        EXPECT_EQ(b->iconSize(), QSize(32, 32));
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->toolButtonStyle(), estilo) << b->objectName().toStdString();
    }
    EXPECT_EQ(controle<QToolButton>(w, "SpeedButton3")->text(), QStringLiteral("Pesquisar"));
    EXPECT_EQ(controle<QToolButton>(w, "SpeedButton4")->text(), QStringLiteral("F5 - Atualizar"));
    EXPECT_EQ(controle<QToolButton>(w, "SpeedButton1")->text(), QStringLiteral("Visualizar"));
    EXPECT_EQ(controle<QToolButton>(w, "SpeedButton2")->text(), QStringLiteral("Imprimir"));
    EXPECT_EQ(controle<QCheckBox>(w, "CheckBox2")->text(), QStringLiteral("Impressão Automática"));
    EXPECT_EQ(controle<QCheckBox>(w, "CheckBox1")->text(), QStringLiteral("Selecionar Impressora"));
    EXPECT_EQ(controle<QCheckBox>(w, "CheckBox2")->parentWidget(), controle<QFrame>(w, "Panel1"));
    EXPECT_LT(controle<QCheckBox>(w, "CheckBox2")->y(), controle<QCheckBox>(w, "CheckBox1")->y());
}

// Ticking "Emissão" shows "Intervalo" in the place kept for it: nothing after it moves, so the next click
// lands where the pointer was aimed.
TEST_F(Layout, IntervaloShowsWithoutMovingTheGroupsAfterIt) {
    app::TfPrincipal& w = janela();
    const QList<QWidget*> seguintes = {
        controle<app::RadioGroup>(w, "RadioGroup1"), controle<app::RadioGroup>(w, "RadioGroup1")->button(1), controle<app::RadioGroup>(w, "rgtipo"),           controle<app::RadioGroup>(w, "rgtipo")->button(2), controle<QGroupBox>(w, "gpesquisa"),
        controle<QLineEdit>(w, "edtpesquisa"), controle<QToolButton>(w, "SpeedButton3"),           controle<app::RadioGroup>(w, "rgData")->button(0)};
    QList<QPoint> antes;
    for (QWidget* c : seguintes) antes.append(c->mapToGlobal(QPoint()));

    QTest::mouseClick(controle<app::RadioGroup>(w, "rgData")->button(1), Qt::LeftButton);
    ASSERT_TRUE(controle<QGroupBox>(w, "gintervalo")->isVisible());
    QApplication::processEvents();
    for (int i = 0; i < seguintes.size(); ++i)
        EXPECT_EQ(seguintes[i]->mapToGlobal(QPoint()), antes[i]) << seguintes[i]->objectName().toStdString();

    QTest::mouseClick(controle<app::RadioGroup>(w, "rgData")->button(0), Qt::LeftButton);
    ASSERT_FALSE(controle<QGroupBox>(w, "gintervalo")->isVisible());
    QApplication::processEvents();
    for (int i = 0; i < seguintes.size(); ++i) EXPECT_EQ(seguintes[i]->mapToGlobal(QPoint()), antes[i]);
}

// A click on a part of the date (day, month or year) selects it, and the digits typed next replace it and
// run on into the parts after it.
TEST_F(Layout, ADatePickerTakesTypingAfterAClick) {
    app::TfPrincipal& w = janela();
    QTest::mouseClick(controle<app::RadioGroup>(w, "rgData")->button(1), Qt::LeftButton);
    QDateEdit* seletor = controle<QDateEdit>(w, "DateTimePicker1");
    // As Brazilian settings show a date.
    seletor->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    seletor->setDate(QDate(2026, 3, 15));
    auto* campo = seletor->findChild<QLineEdit*>();
    ASSERT_NE(campo, nullptr);
    // Where the pointer goes for the character at `posicao` of "15/03/2026".
    const auto ponto = [campo](int posicao) {
        const int antes = campo->cursorPosition();
        campo->setCursorPosition(posicao);
        const QRect cursor = campo->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        campo->setCursorPosition(antes);
        return QPoint(cursor.center().x() + 2, campo->height() / 2);
    };

    controle<QLineEdit>(w, "edtpesquisa")->setFocus();
    QTest::mouseClick(campo, Qt::LeftButton, {}, ponto(0));
    ASSERT_EQ(w.focusWidget(), seletor);
    QTest::keyClicks(w.focusWidget(), QStringLiteral("01032026"));
    EXPECT_EQ(seletor->date(), QDate(2026, 3, 1));

    controle<QLineEdit>(w, "edtpesquisa")->setFocus();
    QTest::mouseClick(campo, Qt::LeftButton, {}, ponto(7));
    QTest::keyClicks(w.focusWidget(), QStringLiteral("2025"));
    EXPECT_EQ(seletor->date(), QDate(2025, 3, 1));

    // A click on the part that has the focus already, too.
    QTest::mouseClick(campo, Qt::LeftButton, {}, ponto(4));
    QTest::keyClicks(w.focusWidget(), QStringLiteral("12"));
    EXPECT_EQ(seletor->date(), QDate(2025, 12, 1));
}

TEST_F(Layout, TheFiveTabsComeInOrderWithTheirGridsAndPanels) {
    app::TfPrincipal& w = janela();
    QTabWidget* abas = controle<QTabWidget>(w, "PageControl1");
    ASSERT_EQ(abas->count(), 5);
    const QList<QPair<QWidget*, QString>> esperadas = {{controle<QWidget>(w, "TabSheet1"), QStringLiteral("Pedidos")},
                                                       {controle<QWidget>(w, "TabSheet2"), QStringLiteral("Indexados")},
                                                       {controle<QWidget>(w, "tabitens"), QStringLiteral("Ítens Indexados")},
                                                       {controle<QWidget>(w, "TabSheet3"), QStringLiteral("Produtos")},
                                                       {controle<QWidget>(w, "TabSheet4"), QStringLiteral("Clientes")}};
    for (int i = 0; i < esperadas.size(); ++i) {
        EXPECT_EQ(abas->widget(i), esperadas[i].first);
        EXPECT_EQ(abas->tabText(i), esperadas[i].second);
    }

    // "Pedidos": the grid, and the side panel on its right.
    EXPECT_TRUE(controle<QWidget>(w, "TabSheet1")->isAncestorOf(controle<QTableView>(w, "DBGrid1")));
    EXPECT_EQ(controle<QFrame>(w, "Panel2")->width(), 124);
    EXPECT_EQ(controle<QFrame>(w, "Panel2")->geometry().right(), controle<QWidget>(w, "TabSheet1")->width() - 1);
    EXPECT_LT(controle<QTableView>(w, "DBGrid1")->geometry().right(), controle<QFrame>(w, "Panel2")->x());
    EXPECT_EQ(controle<app::RadioGroup>(w, "RadioGroup2")->title(), QStringLiteral("Filtro Indexado"));
    EXPECT_EQ(itens(controle<app::RadioGroup>(w, "RadioGroup2")), (QStringList{QStringLiteral("Todos"), QStringLiteral("Sem Indexar")}));
    EXPECT_EQ(controle<QGroupBox>(w, "GroupBox1")->title(), QStringLiteral("Seleção"));
    EXPECT_EQ(controle<QGroupBox>(w, "GroupBox1")->accessibleName(), QStringLiteral("Seleção"));
    const QList<QPair<QToolButton*, QString>> selecao = {{controle<QToolButton>(w, "SpeedButton12"), QStringLiteral("Marcar")},
                                                         {controle<QToolButton>(w, "SpeedButton11"), QStringLiteral("Desmarcar")},
                                                         {controle<QToolButton>(w, "SpeedButton9"), QStringLiteral("Marcar todos")},
                                                         {controle<QToolButton>(w, "SpeedButton10"), QStringLiteral("Desmarcar todos")}};
    for (int i = 0; i < selecao.size(); ++i) {
        EXPECT_EQ(selecao[i].first->text(), selecao[i].second);
        EXPECT_EQ(selecao[i].first->parentWidget(), controle<QGroupBox>(w, "GroupBox1"));
        EXPECT_EQ(selecao[i].first->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_FALSE(selecao[i].first->icon().isNull()) << selecao[i].second.toStdString();
        EXPECT_EQ(selecao[i].first->accessibleName(), selecao[i].second);
        if (i > 0) {
            EXPECT_GT(selecao[i].first->y(), selecao[i - 1].first->y());
        }
    }
    EXPECT_LT(controle<app::RadioGroup>(w, "RadioGroup2")->y(), controle<QGroupBox>(w, "GroupBox1")->y());
    EXPECT_EQ(controle<QToolButton>(w, "SpeedButton5")->text(), QStringLiteral("Indexar"));
    EXPECT_GT(controle<QToolButton>(w, "SpeedButton5")->y(), controle<QGroupBox>(w, "GroupBox1")->geometry().bottom());
    EXPECT_GE(controle<QToolButton>(w, "SpeedButton5")->geometry().bottom(), controle<QFrame>(w, "Panel2")->height() - 4);
    EXPECT_EQ(controle<QTableView>(w, "DBGrid1")->selectionBehavior(), QAbstractItemView::SelectItems);

    // "Indexados": "Imprimir" above "Apagar" at the foot of its panel.
    mostrarAba(controle<QWidget>(w, "TabSheet2"));
    EXPECT_TRUE(controle<QWidget>(w, "TabSheet2")->isAncestorOf(controle<QTableView>(w, "DBGrid2")));
    EXPECT_EQ(controle<QToolButton>(w, "SpeedButton8")->text(), QStringLiteral("Imprimir"));
    EXPECT_EQ(controle<QToolButton>(w, "SpeedButton7")->text(), QStringLiteral("Apagar"));
    EXPECT_EQ(controle<QToolButton>(w, "SpeedButton8")->parentWidget(), controle<QFrame>(w, "Panel3"));
    EXPECT_EQ(controle<QToolButton>(w, "SpeedButton7")->parentWidget(), controle<QFrame>(w, "Panel3"));
    EXPECT_LT(controle<QToolButton>(w, "SpeedButton8")->y(), controle<QToolButton>(w, "SpeedButton7")->y());
    EXPECT_GE(controle<QToolButton>(w, "SpeedButton7")->geometry().bottom(), controle<QFrame>(w, "Panel3")->height() - 4);
    EXPECT_EQ(controle<QTableView>(w, "DBGrid2")->selectionBehavior(), QAbstractItemView::SelectRows);

    EXPECT_TRUE(controle<QWidget>(w, "tabitens")->isAncestorOf(controle<QTableView>(w, "DBGrid3")));
    EXPECT_EQ(controle<QTableView>(w, "DBGrid3")->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(controle<QWidget>(w, "TabSheet3")->isAncestorOf(controle<QTableView>(w, "DBGrid4")));
    EXPECT_TRUE(controle<QWidget>(w, "TabSheet3")->isAncestorOf(controle<QLineEdit>(w, "edtpesquisaproduto")));
    EXPECT_TRUE(controle<QLineEdit>(w, "edtpesquisaproduto")->isReadOnly());
    EXPECT_FALSE(controle<QLineEdit>(w, "edtpesquisaproduto")->isEnabled());
    EXPECT_TRUE(controle<QWidget>(w, "TabSheet4")->isAncestorOf(controle<QTableView>(w, "DBGrid5")));
    EXPECT_TRUE(controle<QWidget>(w, "TabSheet4")->isAncestorOf(controle<QLineEdit>(w, "edtpesquisaCliente")));
    EXPECT_TRUE(controle<QLineEdit>(w, "edtpesquisaCliente")->isEnabled());
}

TEST_F(Layout, TheMenusHoldTheirItemsInOrder) {
    app::TfPrincipal& w = janela();
    const QList<QAction*> principal = w.menuBar()->actions();
    ASSERT_EQ(principal.size(), 1);
    // With Alt+F.
    EXPECT_EQ(principal.first()->text(), QStringLiteral("&Ferramentas"));
    EXPECT_EQ(principal.first()->menu(), controle<QMenu>(w, "Arquivo1"));
    EXPECT_EQ(acoes(controle<QMenu>(w, "Arquivo1")), (QStringList{QStringLiteral("Configurações"), QStringLiteral("Histórico de impressão"),
                                              QStringLiteral("Sobre")}));
    EXPECT_EQ(controle<QMenu>(w, "Arquivo1")->actions(), (QList<QAction*>{controle<QAction>(w, "Configuraes1"), controle<QAction>(w, "Historico1"), controle<QAction>(w, "Sobre1")}));

    EXPECT_EQ(acoes(controle<QMenu>(w, "PopupMenu1")),
              (QStringList{QStringLiteral("Marcar"), QStringLiteral("Desmarcar"), QStringLiteral("-"),
                           QStringLiteral("Marcar todos"), QStringLiteral("Desmarcar todos")}));
    EXPECT_EQ(controle<QMenu>(w, "PopupMenu1")->actions(),
              (QList<QAction*>{controle<QAction>(w, "Marcar1"), controle<QAction>(w, "Desmarcar1"), controle<QAction>(w, "N1"), controle<QAction>(w, "Marcartodos1"), controle<QAction>(w, "Desmarcartodos1")}));
    EXPECT_EQ(controle<QTableView>(w, "DBGrid1")->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(Layout, EveryControlCarriesItsNameAndAnAccessibleName) {
    app::TfPrincipal& w = janela();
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
        EXPECT_FALSE(c->accessibleName().isEmpty()) << c->objectName().toStdString();
    }
    EXPECT_EQ(w.findChild<QToolButton*>(QStringLiteral("SpeedButton3"))->accessibleName(), QStringLiteral("Pesquisar"));
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("DBGrid1")), controle<QTableView>(w, "DBGrid1"));
    EXPECT_EQ(w.findChild<QTimer*>(QStringLiteral("Timer1")), controle<QTimer>(w, "Timer1"));
}

}  // namespace
