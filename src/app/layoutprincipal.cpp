// The main window's controls as placed: sizes, captions, pictures and names.

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/icones.h"
#include "app/radiogroup.h"
#include "app/seletordata.h"
#include "app/tfprincipal.h"
#include "browser/pesquisaconsulta.h"
#include "browser/ui/estilojanela.h"
#include "browser/ui/gridindicador.h"
#include "browser/ui/gridpesquisa.h"

namespace app {

namespace {

using browser::nomear;

// A raised, styled panel with its object name, used for the top bar, the side panels and the
// bottom strip.
QFrame* painel(const QString& nome, QWidget* parent) {
    auto* frame = nomear(new QFrame(parent), nome);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// A flat button with a 32 x 32 picture, like the speed buttons of the top bar and the side panels.
QToolButton* botao(const QString& nome, const QString& legenda, Figura figura, Qt::ToolButtonStyle estilo,
                   QWidget* parent) {
    // nomear is given the caption as well as the object name.
    auto* b = nomear(new QToolButton(parent), nome, legenda);
    b->setText(legenda);
    b->setIcon(icone(figura));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(estilo);
    b->setAutoRaise(true);
    // NoFocus: a click never takes the focus away from the grid or the search box; the keys reach
    // these buttons through their shortcuts.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Side-panel buttons stretch across the panel's width at a fixed 58 pixels, with the caption under
// the picture.
QToolButton* botaoLateral(const QString& nome, const QString& legenda, Figura figura, QWidget* parent) {
    auto* b = botao(nome, legenda, figura, Qt::ToolButtonTextUnderIcon, parent);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setFixedHeight(58);
    return b;
}

// A command's key, shown in its tip after the caption: "Imprimir (Ctrl+P)".
void atalho(QToolButton* botao, const QKeySequence& tecla) {
    botao->setShortcut(tecla);
    // It reads the button's text, so it must run after the caption is set; any earlier tip is
    // replaced.
    botao->setToolTip(QStringLiteral("%1 (%2)").arg(botao->text(), tecla.toString(QKeySequence::NativeText)));
}

template <typename Grade = QTableView>
QTableView* grade(const QString& nome, QAbstractItemView::SelectionBehavior selecao, QWidget* parent) {
    // DBGrid4 and DBGrid5 are built as GradePesquisa. The return type stays QTableView, so callers
    // cast back when they need the subclass.
    auto* g = nomear(new Grade(parent), nome);
    // The row indicator replaces the vertical header first, so the header settings below apply to
    // it.
    g->setVerticalHeader(new browser::IndicadorLinha(g));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next control, as everywhere else in the window; the arrows walk the cells.
    g->setTabKeyNavigation(false);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionBehavior(selecao);
    // Rows stay in the order the data gives them; with the header not clickable either, no click
    // reorders them.
    g->setSortingEnabled(false);
    g->setWordWrap(false);
    // The lines are drawn with the cells: between columns always, between rows where the grid wants them.
    g->setShowGrid(false);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    g->horizontalHeader()->setHighlightSections(false);
    g->horizontalHeader()->setSectionsClickable(false);
    // The row indicator: a narrow margin with no numbers, and a triangle on the current row.
    g->verticalHeader()->setFixedWidth(12);
    // Rows are a fixed 6 pixels taller than the font: a 13-pixel font gives 19-pixel rows.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    return g;
}

// Equal margins on all four sides and no spacing; linha below is the same, laid out horizontally.
QVBoxLayout* coluna(QWidget* w, int margem = 0) {
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(margem, margem, margem, margem);
    l->setSpacing(0);
    return l;
}

QHBoxLayout* linha(QWidget* w, int margem = 0) {
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(margem, margem, margem, margem);
    l->setSpacing(0);
    return l;
}

}  // namespace

// Builds every control of the window. It must run before criarMenus, which parents the grid's menu
// to DBGrid1.
void TfPrincipal::criarControles() {
    auto* central = nomear(new QWidget(this), QStringLiteral("ClientArea"), QStringLiteral("Vestrel"));
    setCentralWidget(central);
    auto* corpo = coluna(central);

    // Top bar: filters from the left, commands from the right.
    p1 = painel(QStringLiteral("p1"), central);
    // 91 is the 83-pixel buttons plus the 4-pixel top and bottom margins set just below.
    p1->setFixedHeight(91);
    auto* barra = linha(p1);
    barra->setContentsMargins(2, 4, 2, 4);

    rgData =
        nomear(new RadioGroup(QStringLiteral("Datas"), {QStringLiteral("Nenhum"), QStringLiteral("Emissão")}, 1, p1),
               QStringLiteral("rgData"), QStringLiteral("Datas"));
    rgData->setFixedWidth(80);
    // Index 0 is "Nenhum", which agrees with the interval group starting hidden.
    rgData->setItemIndex(0);

    gintervalo = nomear(new QGroupBox(QStringLiteral("Intervalo"), p1), QStringLiteral("gintervalo"),
                        QStringLiteral("Intervalo"));
    gintervalo->setFixedWidth(112);
    // Its place stays kept while it is hidden: the groups after it never move under the pointer when
    // "Emissão" shows it.
    QSizePolicy lugarGuardado = gintervalo->sizePolicy();
    lugarGuardado.setRetainSizeWhenHidden(true);
    gintervalo->setSizePolicy(lugarGuardado);
    auto* intervalo = coluna(gintervalo);
    intervalo->setContentsMargins(6, 0, 6, 2);
    Label1 = nomear(new QLabel(QStringLiteral("Data Inicial"), gintervalo), QStringLiteral("Label1"),
                    QStringLiteral("Data Inicial"));
    // Both start at today: the days an operator looks for are the last few.
    DateTimePicker1 = nomear(new QDateEdit(QDate::currentDate(), gintervalo), QStringLiteral("DateTimePicker1"),
                             QStringLiteral("Data Inicial"));
    Label2 = nomear(new QLabel(QStringLiteral("Data Final"), gintervalo), QStringLiteral("Label2"),
                    QStringLiteral("Data Final"));
    DateTimePicker2 = nomear(new QDateEdit(QDate::currentDate(), gintervalo), QStringLiteral("DateTimePicker2"),
                             QStringLiteral("Data Final"));
    // Both pickers get the calendar drop-down and the same click behavior.
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) {
        d->setCalendarPopup(true);
        selecionarParteAoClicar(*d);
    }
    Label1->setBuddy(DateTimePicker1);
    Label2->setBuddy(DateTimePicker2);
    intervalo->addWidget(Label1);
    intervalo->addWidget(DateTimePicker1);
    intervalo->addWidget(Label2);
    intervalo->addWidget(DateTimePicker2);
    // Shown only once "Emissão" is chosen; its kept size holds its place meanwhile.
    gintervalo->setVisible(false);

    RadioGroup1 = nomear(
        new RadioGroup(QStringLiteral("Tipo/Pesquisa"), {QStringLiteral("Número"), QStringLiteral("Cliente")}, 1, p1),
        QStringLiteral("RadioGroup1"), QStringLiteral("Tipo/Pesquisa"));
    RadioGroup1->setFixedWidth(85);
    // Starts at "Número".
    RadioGroup1->setItemIndex(0);

    rgtipo = nomear(new RadioGroup(QStringLiteral("Tipo Documento"),
                                   {QStringLiteral("Todos"), QStringLiteral("Condicional"), QStringLiteral("Pedido"),
                                    QStringLiteral("NF")},
                                   2, p1),
                    QStringLiteral("rgtipo"), QStringLiteral("Tipo Documento"));
    rgtipo->setFixedWidth(186);
    rgtipo->setItemIndex(0);

    gpesquisa =
        nomear(new QGroupBox(QStringLiteral("Pesquisa"), p1), QStringLiteral("gpesquisa"), QStringLiteral("Pesquisa"));
    gpesquisa->setFixedWidth(185);
    auto* pesquisa = coluna(gpesquisa);
    pesquisa->setContentsMargins(6, 4, 6, 4);
    edtpesquisa = nomear(new QLineEdit(gpesquisa), QStringLiteral("edtpesquisa"), QStringLiteral("Pesquisa"));
    pesquisa->addWidget(edtpesquisa);
    pesquisa->addStretch();

    SpeedButton3 = botao(QStringLiteral("SpeedButton3"), QStringLiteral("Pesquisar"), Figura::Pesquisar,
                         Qt::ToolButtonTextUnderIcon, p1);
    // The two search buttons have the same size; the two print buttons further right are 90 and 91
    // wide.
    SpeedButton3->setFixedSize(82, 83);
    SpeedButton4 = botao(QStringLiteral("SpeedButton4"), QStringLiteral("F5 - Atualizar"), Figura::Atualizar,
                         Qt::ToolButtonTextUnderIcon, p1);
    SpeedButton4->setFixedSize(82, 83);

    Panel1 = painel(QStringLiteral("Panel1"), p1);
    Panel1->setFixedWidth(185);
    auto* caixas = coluna(Panel1, 6);
    CheckBox2 = nomear(new QCheckBox(QStringLiteral("Impressão Automática"), Panel1), QStringLiteral("CheckBox2"),
                       QStringLiteral("Impressão Automática"));
    CheckBox1 = nomear(new QCheckBox(QStringLiteral("Selecionar Impressora"), Panel1), QStringLiteral("CheckBox1"),
                       QStringLiteral("Selecionar Impressora"));
    caixas->addStretch();
    caixas->addWidget(CheckBox2);
    caixas->addSpacing(6);
    caixas->addWidget(CheckBox1);
    caixas->addStretch();

    SpeedButton1 = botao(QStringLiteral("SpeedButton1"), QStringLiteral("Visualizar"), Figura::Visualizar,
                         Qt::ToolButtonTextBesideIcon, p1);
    SpeedButton1->setFixedSize(90, 83);
    SpeedButton2 = botao(QStringLiteral("SpeedButton2"), QStringLiteral("Imprimir"), Figura::Imprimir,
                         Qt::ToolButtonTextBesideIcon, p1);
    SpeedButton2->setFixedSize(91, 83);
    // Picture and caption side by side only fit without the style's padding.
    for (QToolButton* b : {SpeedButton1, SpeedButton2})
        b->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; }"));
    // Keys that type nothing, so neither the search box nor the look-up tabs' typing takes them, away
    // from F5; the print that costs paper takes Ctrl as well, as everywhere. A key works while its
    // button is shown and enabled: the top bar's on the tabs that enable it, the side panel's on
    // "Pedidos" (and "Marcar" and "Desmarcar" only while "Seleção" shows).
    atalho(SpeedButton1, QKeySequence(Qt::Key_F6));
    atalho(SpeedButton2, QKeySequence(Qt::CTRL | Qt::Key_P));

    // The filters go first, and the stretch pushes the command group to the right edge.
    for (QWidget* w : std::initializer_list<QWidget*>{rgData, gintervalo, RadioGroup1, rgtipo, gpesquisa})
        barra->addWidget(w);
    barra->addStretch();
    // Centered vertically, so buttons and the check-box panel line up inside the 91-pixel bar.
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton3, SpeedButton4, Panel1, SpeedButton1, SpeedButton2})
        barra->addWidget(w, 0, Qt::AlignVCenter);
    corpo->addWidget(p1);

    // The tabs.
    PageControl1 = nomear(new QTabWidget(central), QStringLiteral("PageControl1"));
    // Every tab page inherits this 10-point font, which is why the side panels set the window's
    // font back on themselves.
    QFont fonteAbas(QStringLiteral("Tahoma"));
    fonteAbas.setPointSize(10);
    PageControl1->setFont(fonteAbas);
    corpo->addWidget(PageControl1, 1);

    // Pages are created without a parent; addTab reparents each one to the tab widget.
    TabSheet1 = nomear(new QWidget, QStringLiteral("TabSheet1"), QStringLiteral("Pedidos"));
    auto* pedidos = linha(TabSheet1);
    DBGrid1 = grade(QStringLiteral("DBGrid1"), QAbstractItemView::SelectItems, TabSheet1);
    // With a custom policy, a right-click emits customContextMenuRequested instead of showing Qt's
    // default menu.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    Panel2 = painel(QStringLiteral("Panel2"), TabSheet1);
    Panel2->setFixedWidth(124);
    // The side panels keep the window's small font, so the captions fit their buttons.
    Panel2->setFont(font());
    auto* lateral = coluna(Panel2, 2);
    RadioGroup2 = nomear(new RadioGroup(QStringLiteral("Filtro Indexado"),
                                        {QStringLiteral("Todos"), QStringLiteral("Sem Indexar")}, 1, Panel2),
                         QStringLiteral("RadioGroup2"), QStringLiteral("Filtro Indexado"));
    RadioGroup2->setItemIndex(0);
    GroupBox1 = nomear(new QGroupBox(QStringLiteral("Seleção"), Panel2), QStringLiteral("GroupBox1"),
                       QStringLiteral("Seleção"));
    auto* selecao = coluna(GroupBox1, 2);
    SpeedButton12 = botaoLateral(QStringLiteral("SpeedButton12"), QStringLiteral("Marcar"), Figura::Marcar, GroupBox1);
    SpeedButton11 =
        botaoLateral(QStringLiteral("SpeedButton11"), QStringLiteral("Desmarcar"), Figura::Desmarcar, GroupBox1);
    SpeedButton9 =
        botaoLateral(QStringLiteral("SpeedButton9"), QStringLiteral("Marcar todos"), Figura::MarcarTodos, GroupBox1);
    SpeedButton10 = botaoLateral(QStringLiteral("SpeedButton10"), QStringLiteral("Desmarcar todos"),
                                 Figura::DesmarcarTodos, GroupBox1);
    for (QToolButton* b : {SpeedButton12, SpeedButton11, SpeedButton9, SpeedButton10}) selecao->addWidget(b);
    // Hidden until the indexing filter stands at "Todos".
    GroupBox1->setVisible(false);
    SpeedButton5 = botaoLateral(QStringLiteral("SpeedButton5"), QStringLiteral("Indexar"), Figura::Indexar, Panel2);
    // F7 and F8 work only while "Seleção" is shown; F9 works while "Pedidos" is the current tab.
    atalho(SpeedButton12, QKeySequence(Qt::Key_F7));
    atalho(SpeedButton11, QKeySequence(Qt::Key_F8));
    atalho(SpeedButton5, QKeySequence(Qt::Key_F9));
    lateral->addWidget(RadioGroup2);
    lateral->addSpacing(4);
    lateral->addWidget(GroupBox1);
    lateral->addStretch();
    lateral->addWidget(SpeedButton5);
    pedidos->addWidget(DBGrid1, 1);
    pedidos->addWidget(Panel2);
    PageControl1->addTab(TabSheet1, QStringLiteral("Pedidos"));

    TabSheet2 = nomear(new QWidget, QStringLiteral("TabSheet2"), QStringLiteral("Indexados"));
    auto* indexados = linha(TabSheet2);
    // The index grids select whole rows, unlike the "Pedidos" grid, which selects single cells.
    DBGrid2 = grade(QStringLiteral("DBGrid2"), QAbstractItemView::SelectRows, TabSheet2);
    Panel3 = painel(QStringLiteral("Panel3"), TabSheet2);
    Panel3->setFixedWidth(124);
    Panel3->setFont(font());
    auto* comandosIndice = coluna(Panel3, 2);
    SpeedButton8 = botaoLateral(QStringLiteral("SpeedButton8"), QStringLiteral("Imprimir"), Figura::Imprimir, Panel3);
    SpeedButton7 = botaoLateral(QStringLiteral("SpeedButton7"), QStringLiteral("Apagar"), Figura::Apagar, Panel3);
    comandosIndice->addStretch();
    comandosIndice->addWidget(SpeedButton8);
    comandosIndice->addWidget(SpeedButton7);
    indexados->addWidget(DBGrid2, 1);
    indexados->addWidget(Panel3);
    PageControl1->addTab(TabSheet2, QStringLiteral("Indexados"));

    tabitens = nomear(new QWidget, QStringLiteral("tabitens"), QStringLiteral("Ítens Indexados"));
    DBGrid3 = grade(QStringLiteral("DBGrid3"), QAbstractItemView::SelectRows, tabitens);
    // This tab has the grid alone, with no side panel and no search box.
    coluna(tabitens)->addWidget(DBGrid3);
    PageControl1->addTab(tabitens, QStringLiteral("Ítens Indexados"));

    TabSheet3 = nomear(new QWidget, QStringLiteral("TabSheet3"), QStringLiteral("Produtos"));
    auto* produtos = coluna(TabSheet3);
    DBGrid4 = grade<browser::GradePesquisa>(QStringLiteral("DBGrid4"), QAbstractItemView::SelectItems, TabSheet3);
    edtpesquisaproduto = nomear(new QLineEdit(TabSheet3), QStringLiteral("edtpesquisaproduto"));
    QFont fonteProduto(QStringLiteral("Tahoma"));
    // A 15-pixel font here and 16 for the clients box.
    fonteProduto.setPixelSize(15);
    edtpesquisaproduto->setFont(fonteProduto);
    // It only echoes what is typed on the tab.
    edtpesquisaproduto->setReadOnly(true);
    // Disabled as well as read-only, unlike the clients box, which stays enabled.
    edtpesquisaproduto->setEnabled(false);
    // The cast holds because DBGrid4 was built as GradePesquisa; the empty-list text is set for an
    // empty search.
    static_cast<browser::GradePesquisa*>(DBGrid4)->setTextoVazio(
        browser::textoListaVazia(browser::Lista::Produtos, QString(), false));
    produtos->addWidget(DBGrid4, 1);
    produtos->addWidget(edtpesquisaproduto);
    PageControl1->addTab(TabSheet3, QStringLiteral("Produtos"));

    TabSheet4 = nomear(new QWidget, QStringLiteral("TabSheet4"), QStringLiteral("Clientes"));
    auto* clientes = coluna(TabSheet4);
    DBGrid5 = grade<browser::GradePesquisa>(QStringLiteral("DBGrid5"), QAbstractItemView::SelectItems, TabSheet4);
    edtpesquisaCliente = nomear(new QLineEdit(TabSheet4), QStringLiteral("edtpesquisaCliente"));
    QFont fonteCliente(QStringLiteral("Tahoma"));
    fonteCliente.setPixelSize(16);
    edtpesquisaCliente->setFont(fonteCliente);
    // The program writes the box; typing into it would only fight the type-ahead.
    edtpesquisaCliente->setReadOnly(true);
    static_cast<browser::GradePesquisa*>(DBGrid5)->setTextoVazio(
        browser::textoListaVazia(browser::Lista::Clientes, QString(), false));
    clientes->addWidget(DBGrid5, 1);
    clientes->addWidget(edtpesquisaCliente);
    PageControl1->addTab(TabSheet4, QStringLiteral("Clientes"));
    // The window opens on "Pedidos".
    PageControl1->setCurrentWidget(TabSheet1);

    p3 = painel(QStringLiteral("p3"), central);
    // A fixed 41-pixel strip under the tabs.
    p3->setFixedHeight(41);
    corpo->addWidget(p3);
    // Where a failed look-up tells its reason; the look-up tabs show no message box.
    nomear(statusBar(), QStringLiteral("StatusBar1"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Timer1 repeats every 5 seconds; the two search timers fire once, 1 second after each start.
    // None is started here.
    Timer1->setInterval(5000);
    TimerPesquisa = new QTimer(this);
    TimerPesquisa->setObjectName(QStringLiteral("TimerPesquisa"));
    TimerPesquisa->setInterval(1000);
    TimerPesquisa->setSingleShot(true);
    TimerCliente = new QTimer(this);
    TimerCliente->setObjectName(QStringLiteral("TimerCliente"));
    TimerCliente->setInterval(1000);
    TimerCliente->setSingleShot(true);
}

void TfPrincipal::criarMenus() {
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    menuBar()->setAccessibleName(QStringLiteral("MainMenu1"));
    // Alt+F opens it.
    Arquivo1 = nomear(menuBar()->addMenu(QStringLiteral("&Ferramentas")), QStringLiteral("Arquivo1"),
                      QStringLiteral("Ferramentas"));
    Configuraes1 = Arquivo1->addAction(QStringLiteral("Configurações"));
    Configuraes1->setObjectName(QStringLiteral("Configuraes1"));
    Historico1 = Arquivo1->addAction(QStringLiteral("Histórico de impressão"));
    Historico1->setObjectName(QStringLiteral("Historico1"));
    Sobre1 = Arquivo1->addAction(QStringLiteral("Sobre"));
    Sobre1->setObjectName(QStringLiteral("Sobre1"));

    // Parented to the "Pedidos" grid, so DBGrid1 must already exist.
    PopupMenu1 = nomear(new QMenu(DBGrid1), QStringLiteral("PopupMenu1"));
    // Each entry gets an object name besides its caption.
    const auto item = [this](const QString& nome, const QString& legenda) {
        QAction* a = PopupMenu1->addAction(legenda);
        a->setObjectName(nome);
        return a;
    };
    Marcar1 = item(QStringLiteral("Marcar1"), QStringLiteral("Marcar"));
    Desmarcar1 = item(QStringLiteral("Desmarcar1"), QStringLiteral("Desmarcar"));
    // The separator parts the single-row entries from the ones for all rows.
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Marcartodos1 = item(QStringLiteral("Marcartodos1"), QStringLiteral("Marcar todos"));
    Desmarcartodos1 = item(QStringLiteral("Desmarcartodos1"), QStringLiteral("Desmarcar todos"));
}

}  // namespace app
