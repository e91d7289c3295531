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
    EXPECT_EQ(w.PageControl1->font().pointSize(), 10);
    EXPECT_EQ(w.palette().color(QPalette::Window), w.palette().color(QPalette::Button));
}

TEST_F(Layout, TheTopBarHoldsTheFiltersFromTheLeftAndTheCommandsFromTheRight) {
    app::TfPrincipal& w = janela();
    EXPECT_EQ(w.p1->height(), 91);
    EXPECT_EQ(w.p1->width(), w.centralWidget()->width());
    EXPECT_EQ(w.p3->height(), 41);
    EXPECT_EQ(w.p3->geometry().bottom(), w.centralWidget()->height() - 1);

    EXPECT_EQ(w.rgData->title(), QStringLiteral("Datas"));
    EXPECT_EQ(itens(w.rgData), (QStringList{QStringLiteral("Nenhum"), QStringLiteral("Emissão")}));
    EXPECT_EQ(w.gintervalo->title(), QStringLiteral("Intervalo"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Data Inicial"));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Data Final"));
    // Today, where an operator's search by date usually starts.
    EXPECT_EQ(w.DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(w.DateTimePicker2->date(), QDate::currentDate());
    EXPECT_EQ(w.RadioGroup1->title(), QStringLiteral("Tipo/Pesquisa"));
    EXPECT_EQ(itens(w.RadioGroup1), (QStringList{QStringLiteral("Número"), QStringLiteral("Cliente")}));
    EXPECT_EQ(w.rgtipo->title(), QStringLiteral("Tipo Documento"));
    EXPECT_EQ(itens(w.rgtipo), (QStringList{QStringLiteral("Todos"), QStringLiteral("Condicional"),
                                            QStringLiteral("Pedido"), QStringLiteral("NF")}));
    // Two columns, filled column by column.
    EXPECT_EQ(w.rgtipo->button(0)->x(), w.rgtipo->button(1)->x());
    EXPECT_LT(w.rgtipo->button(1)->x(), w.rgtipo->button(2)->x());
    EXPECT_EQ(w.rgtipo->button(2)->x(), w.rgtipo->button(3)->x());
    EXPECT_EQ(w.gpesquisa->title(), QStringLiteral("Pesquisa"));
    EXPECT_EQ(w.edtpesquisa->parentWidget(), w.gpesquisa);

    // Left to right, with "Intervalo" shown as it is for "Emissão".
    w.gintervalo->show();
    QApplication::processEvents();
    EXPECT_LT(w.Label1->y(), w.DateTimePicker1->y());
    EXPECT_LT(w.DateTimePicker1->y(), w.Label2->y());
    EXPECT_LT(w.Label2->y(), w.DateTimePicker2->y());
    const QList<QPair<QWidget*, int>> esquerda = {
        {w.rgData, 80}, {w.gintervalo, 112}, {w.RadioGroup1, 85}, {w.rgtipo, 186}, {w.gpesquisa, 185}};
    for (int i = 0; i < esquerda.size(); ++i) {
        EXPECT_EQ(esquerda[i].first->width(), esquerda[i].second) << esquerda[i].first->objectName().toStdString();
        if (i > 0) {
            EXPECT_EQ(esquerda[i].first->x(), esquerda[i - 1].first->geometry().right() + 1);
        }
    }
    // Right to left from the bar's right edge.
    const QList<QPair<QWidget*, int>> direita = {
        {w.SpeedButton2, 91}, {w.SpeedButton1, 90}, {w.Panel1, 185}, {w.SpeedButton4, 82}, {w.SpeedButton3, 82}};
    for (int i = 0; i < direita.size(); ++i) {
        EXPECT_EQ(direita[i].first->width(), direita[i].second) << direita[i].first->objectName().toStdString();
        if (i > 0) {
            EXPECT_EQ(direita[i].first->geometry().right() + 1, direita[i - 1].first->x());
        }
    }
    EXPECT_GE(w.SpeedButton2->geometry().right(), w.p1->width() - 4);

    const QList<QPair<QToolButton*, Qt::ToolButtonStyle>> botoes = {{w.SpeedButton3, Qt::ToolButtonTextUnderIcon},
                                                                    {w.SpeedButton4, Qt::ToolButtonTextUnderIcon},
                                                                    {w.SpeedButton1, Qt::ToolButtonTextBesideIcon},
                                                                    {w.SpeedButton2, Qt::ToolButtonTextBesideIcon}};
    for (const auto& [b, estilo] : botoes) {
        EXPECT_EQ(b->height(), 83);
        EXPECT_EQ(b->iconSize(), QSize(32, 32));
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->toolButtonStyle(), estilo) << b->objectName().toStdString();
    }
    EXPECT_EQ(w.SpeedButton3->text(), QStringLiteral("Pesquisar"));
    EXPECT_EQ(w.SpeedButton4->text(), QStringLiteral("F5 - Atualizar"));
    EXPECT_EQ(w.SpeedButton1->text(), QStringLiteral("Visualizar"));
    EXPECT_EQ(w.SpeedButton2->text(), QStringLiteral("Imprimir"));
    EXPECT_EQ(w.CheckBox2->text(), QStringLiteral("Impressão Automática"));
    EXPECT_EQ(w.CheckBox1->text(), QStringLiteral("Selecionar Impressora"));
    EXPECT_EQ(w.CheckBox2->parentWidget(), w.Panel1);
    EXPECT_LT(w.CheckBox2->y(), w.CheckBox1->y());
}

// Ticking "Emissão" shows "Intervalo" in the place kept for it: nothing after it moves, so the next click
// lands where the pointer was aimed.
TEST_F(Layout, IntervaloShowsWithoutMovingTheGroupsAfterIt) {
    app::TfPrincipal& w = janela();
    const QList<QWidget*> seguintes = {
        w.RadioGroup1, w.RadioGroup1->button(1), w.rgtipo,           w.rgtipo->button(2), w.gpesquisa,
        w.edtpesquisa, w.SpeedButton3,           w.rgData->button(0)};
    QList<QPoint> antes;
    for (QWidget* c : seguintes) antes.append(c->mapToGlobal(QPoint()));

    QTest::mouseClick(w.rgData->button(1), Qt::LeftButton);
    ASSERT_TRUE(w.gintervalo->isVisible());
    QApplication::processEvents();
    for (int i = 0; i < seguintes.size(); ++i)
        EXPECT_EQ(seguintes[i]->mapToGlobal(QPoint()), antes[i]) << seguintes[i]->objectName().toStdString();

    QTest::mouseClick(w.rgData->button(0), Qt::LeftButton);
    ASSERT_FALSE(w.gintervalo->isVisible());
    QApplication::processEvents();
    for (int i = 0; i < seguintes.size(); ++i) EXPECT_EQ(seguintes[i]->mapToGlobal(QPoint()), antes[i]);
}

// A click on a part of the date (day, month or year) selects it, and the digits typed next replace it and
// run on into the parts after it.
TEST_F(Layout, ADatePickerTakesTypingAfterAClick) {
    app::TfPrincipal& w = janela();
    QTest::mouseClick(w.rgData->button(1), Qt::LeftButton);
    QDateEdit* seletor = w.DateTimePicker1;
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

    w.edtpesquisa->setFocus();
    QTest::mouseClick(campo, Qt::LeftButton, {}, ponto(0));
    ASSERT_EQ(w.focusWidget(), seletor);
    QTest::keyClicks(w.focusWidget(), QStringLiteral("01032026"));
    EXPECT_EQ(seletor->date(), QDate(2026, 3, 1));

    w.edtpesquisa->setFocus();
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
    QTabWidget* abas = w.PageControl1;
    ASSERT_EQ(abas->count(), 5);
    const QList<QPair<QWidget*, QString>> esperadas = {{w.TabSheet1, QStringLiteral("Pedidos")},
                                                       {w.TabSheet2, QStringLiteral("Indexados")},
                                                       {w.tabitens, QStringLiteral("Ítens Indexados")},
                                                       {w.TabSheet3, QStringLiteral("Produtos")},
                                                       {w.TabSheet4, QStringLiteral("Clientes")}};
    for (int i = 0; i < esperadas.size(); ++i) {
        EXPECT_EQ(abas->widget(i), esperadas[i].first);
        EXPECT_EQ(abas->tabText(i), esperadas[i].second);
    }

    // "Pedidos": the grid, and the side panel on its right.
    EXPECT_TRUE(w.TabSheet1->isAncestorOf(w.DBGrid1));
    EXPECT_EQ(w.Panel2->width(), 124);
    EXPECT_EQ(w.Panel2->geometry().right(), w.TabSheet1->width() - 1);
    EXPECT_LT(w.DBGrid1->geometry().right(), w.Panel2->x());
    EXPECT_EQ(w.RadioGroup2->title(), QStringLiteral("Filtro Indexado"));
    EXPECT_EQ(itens(w.RadioGroup2), (QStringList{QStringLiteral("Todos"), QStringLiteral("Sem Indexar")}));
    EXPECT_EQ(w.GroupBox1->title(), QStringLiteral("Seleção"));
    EXPECT_EQ(w.GroupBox1->accessibleName(), QStringLiteral("Seleção"));
    const QList<QPair<QToolButton*, QString>> selecao = {{w.SpeedButton12, QStringLiteral("Marcar")},
                                                         {w.SpeedButton11, QStringLiteral("Desmarcar")},
                                                         {w.SpeedButton9, QStringLiteral("Marcar todos")},
                                                         {w.SpeedButton10, QStringLiteral("Desmarcar todos")}};
    for (int i = 0; i < selecao.size(); ++i) {
        EXPECT_EQ(selecao[i].first->text(), selecao[i].second);
        EXPECT_EQ(selecao[i].first->parentWidget(), w.GroupBox1);
        EXPECT_EQ(selecao[i].first->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_FALSE(selecao[i].first->icon().isNull()) << selecao[i].second.toStdString();
        EXPECT_EQ(selecao[i].first->accessibleName(), selecao[i].second);
        if (i > 0) {
            EXPECT_GT(selecao[i].first->y(), selecao[i - 1].first->y());
        }
    }
    EXPECT_LT(w.RadioGroup2->y(), w.GroupBox1->y());
    EXPECT_EQ(w.SpeedButton5->text(), QStringLiteral("Indexar"));
    EXPECT_GT(w.SpeedButton5->y(), w.GroupBox1->geometry().bottom());
    EXPECT_GE(w.SpeedButton5->geometry().bottom(), w.Panel2->height() - 4);
    EXPECT_EQ(w.DBGrid1->selectionBehavior(), QAbstractItemView::SelectItems);

    // "Indexados": "Imprimir" above "Apagar" at the foot of its panel.
    mostrarAba(w.TabSheet2);
    EXPECT_TRUE(w.TabSheet2->isAncestorOf(w.DBGrid2));
    EXPECT_EQ(w.SpeedButton8->text(), QStringLiteral("Imprimir"));
    EXPECT_EQ(w.SpeedButton7->text(), QStringLiteral("Apagar"));
    EXPECT_EQ(w.SpeedButton8->parentWidget(), w.Panel3);
    EXPECT_EQ(w.SpeedButton7->parentWidget(), w.Panel3);
    EXPECT_LT(w.SpeedButton8->y(), w.SpeedButton7->y());
    EXPECT_GE(w.SpeedButton7->geometry().bottom(), w.Panel3->height() - 4);
    EXPECT_EQ(w.DBGrid2->selectionBehavior(), QAbstractItemView::SelectRows);

    EXPECT_TRUE(w.tabitens->isAncestorOf(w.DBGrid3));
    EXPECT_EQ(w.DBGrid3->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(w.TabSheet3->isAncestorOf(w.DBGrid4));
    EXPECT_TRUE(w.TabSheet3->isAncestorOf(w.edtpesquisaproduto));
    EXPECT_TRUE(w.edtpesquisaproduto->isReadOnly());
    EXPECT_FALSE(w.edtpesquisaproduto->isEnabled());
    EXPECT_TRUE(w.TabSheet4->isAncestorOf(w.DBGrid5));
    EXPECT_TRUE(w.TabSheet4->isAncestorOf(w.edtpesquisaCliente));
    EXPECT_TRUE(w.edtpesquisaCliente->isEnabled());
}

TEST_F(Layout, TheMenusHoldTheirItemsInOrder) {
    app::TfPrincipal& w = janela();
    const QList<QAction*> principal = w.menuBar()->actions();
    ASSERT_EQ(principal.size(), 1);
    // With Alt+F.
    EXPECT_EQ(principal.first()->text(), QStringLiteral("&Ferramentas"));
    EXPECT_EQ(principal.first()->menu(), w.Arquivo1);
    EXPECT_EQ(acoes(w.Arquivo1), (QStringList{QStringLiteral("Configurações"), QStringLiteral("Histórico de impressão"),
                                              QStringLiteral("Sobre")}));
    EXPECT_EQ(w.Arquivo1->actions(), (QList<QAction*>{w.Configuraes1, w.Historico1, w.Sobre1}));

    EXPECT_EQ(acoes(w.PopupMenu1),
              (QStringList{QStringLiteral("Marcar"), QStringLiteral("Desmarcar"), QStringLiteral("-"),
                           QStringLiteral("Marcar todos"), QStringLiteral("Desmarcar todos")}));
    EXPECT_EQ(w.PopupMenu1->actions(),
              (QList<QAction*>{w.Marcar1, w.Desmarcar1, w.N1, w.Marcartodos1, w.Desmarcartodos1}));
    EXPECT_EQ(w.DBGrid1->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(Layout, EveryControlCarriesItsNameAndAnAccessibleName) {
    app::TfPrincipal& w = janela();
    const QList<QWidget*> controles = {w.p1,
                                       w.rgData,
                                       w.gintervalo,
                                       w.DateTimePicker1,
                                       w.DateTimePicker2,
                                       w.RadioGroup1,
                                       w.rgtipo,
                                       w.gpesquisa,
                                       w.edtpesquisa,
                                       w.SpeedButton3,
                                       w.SpeedButton4,
                                       w.Panel1,
                                       w.CheckBox2,
                                       w.CheckBox1,
                                       w.SpeedButton1,
                                       w.SpeedButton2,
                                       w.PageControl1,
                                       w.TabSheet1,
                                       w.DBGrid1,
                                       w.Panel2,
                                       w.RadioGroup2,
                                       w.GroupBox1,
                                       w.SpeedButton12,
                                       w.SpeedButton11,
                                       w.SpeedButton9,
                                       w.SpeedButton10,
                                       w.SpeedButton5,
                                       w.TabSheet2,
                                       w.DBGrid2,
                                       w.Panel3,
                                       w.SpeedButton8,
                                       w.SpeedButton7,
                                       w.tabitens,
                                       w.DBGrid3,
                                       w.TabSheet3,
                                       w.DBGrid4,
                                       w.edtpesquisaproduto,
                                       w.TabSheet4,
                                       w.DBGrid5,
                                       w.edtpesquisaCliente,
                                       w.p3,
                                       w.Arquivo1,
                                       w.PopupMenu1};
    for (QWidget* c : controles) {
        EXPECT_FALSE(c->objectName().isEmpty());
        EXPECT_FALSE(c->accessibleName().isEmpty()) << c->objectName().toStdString();
    }
    EXPECT_EQ(w.findChild<QToolButton*>(QStringLiteral("SpeedButton3"))->accessibleName(), QStringLiteral("Pesquisar"));
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("DBGrid1")), w.DBGrid1);
    EXPECT_EQ(w.findChild<QTimer*>(QStringLiteral("Timer1")), w.Timer1);
}

}  // namespace
