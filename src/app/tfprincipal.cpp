#include "app/tfprincipal.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <future>
#include <optional>

#include "app/avisoconexao.h"
#include "app/chavesconfig.h"
#include "app/credenciaispadrao.h"
#include "app/errorguard.h"
#include "app/filtroindexado.h"
#include "app/keypreview.h"
#include "app/lugarjanela.h"
#include "app/mensagensinicio.h"
#include "app/qtprompts.h"
#include "app/radiogroup.h"
#include "app/saidajanela.h"
#include "browser/listadocumentos.h"
#include "browser/pesquisaconsulta.h"
#include "browser/pesquisadocumentos.h"
#include "browser/ui/depoisdapintura.h"
#include "browser/ui/datasetmodel.h"
#include "browser/ui/estilojanela.h"
#include "browser/ui/griddelegate.h"
#include "db/asyncopener.h"
#include "db/connectionstring.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/inifile.h"
#include "db/worker.h"
#include "indexing/consultasindices.h"
#include "printing/dadosrelatorio.h"
#include "printing/impressao.h"
#include "report/error.h"
#include "report/report.h"
#include "settings/ufrmconfig.h"

namespace app {

namespace {

constexpr QChar kEsc(27);
constexpr QChar kEnter(13);
constexpr QChar kBackspace(8);
// How long start-up's lists wait for the window's first paint before they load anyway.
constexpr std::chrono::milliseconds kEsperaPintura(100);

}  // namespace

namespace {

// The program's own window keeps its place on the workstation.
TfPrincipal::Opcoes opcoesDoPrograma() {
    TfPrincipal::Opcoes opcoes;
    opcoes.lugarJanela = arquivoLugarJanela();
    return opcoes;
}

}  // namespace

TfPrincipal::TfPrincipal(QWidget* parent) : TfPrincipal(opcoesDoPrograma(), parent) {}

TfPrincipal::TfPrincipal(const Opcoes& opcoes, QWidget* parent)
    : QMainWindow(parent),
      tr(banco, db::Transaction::Kind::ReadOnly),
      trFD(FDConnection1, db::Transaction::Kind::ReadOnly),
      saidaRelatorio_(opcoes.saida),
      pastaPrograma_(opcoes.pastaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : opcoes.pastaPrograma),
      pastaRel_(opcoes.pastaRel.isEmpty() ? pastaModelos(pastaPrograma_) : opcoes.pastaRel),
      lugarJanela_(opcoes.lugarJanela),
      config_(opcoes.config),
      tempoConexao_(opcoes.tempoConexao),
      esperaProgresso_(opcoes.esperaProgresso),
      esperaListas_(opcoes.esperaListas),
      listasNaJanela_(opcoes.listasNaJanela) {
    if (config_.arquivo.isEmpty()) {
        config_.arquivo = QDir(pastaPrograma_).filePath(QStringLiteral("norvo.ini"));
        config_.procurados = QStringList{config_.arquivo};
    }
    if (opcoes.prompts) {
        prompts_ = opcoes.prompts;
    } else {
        promptsProprios_ = std::make_unique<QtPrompts>(this);
        prompts_ = promptsProprios_.get();
    }

    setObjectName(QStringLiteral("fPrincipal"));
    setAccessibleName(QStringLiteral("Vestrel"));
    setWindowTitle(QStringLiteral("Vestrel"));
    // The attaches go first: the server answers while the controls are made.
    iniciarConexoes();
    browser::aplicarEstiloJanela(*this);

    criarControles();
    criarMenus();
    criarListas();
    ligarEventos();

    // The client area is 1268 x 772; the menu bar comes on top of it and the status bar below.
    posicionarJanela(QSize(1268, 772 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height()));

    FormCreate();
    atualizarBarraStatus();
}

TfPrincipal::~TfPrincipal() {
    // Start-up's attaches, had FormCreate not waited for them, end before anything they touch goes.
    if (inicio_.conexoes.valid()) inicio_.conexoes.wait();
    // No rows come in for a window that is going: what the workers run is cancelled at the server.
    pararTrabalhadores();
    // No key, timer or cell painting may reach a window that is half gone.
    delete keyPreview_;
    keyPreview_ = nullptr;
    qryNfSaidaGrade->disconnect(this);
    for (QTimer* t : {Timer1, TimerPesquisa, TimerCliente}) t->stop();

    // What works on the lists: the settings dialog, printing and the look-ups' comparisons.
    frmConfig.reset();
    impressao_.reset();
    comparacaoTextos_.reset();
    // The openers, while the workers they cancel their jobs on are still there; the document list's own
    // goes with the list.
    abreIndices_.reset();
    abreConcatClientes.reset();
    abreProdutos.reset();
    abrePesqProd.reset();
    abreClientes.reset();
    // The grids show nothing before their models go, and the models go before the lists they show.
    for (QTableView* g : {DBGrid1, DBGrid2, DBGrid3, DBGrid4, DBGrid5}) g->setModel(nullptr);
    dsNfSaida.reset();
    DataSource3.reset();
    DataSource4.reset();
    DataSource6.reset();
    dsClientes.reset();
    // The lists.
    qryNfSaidaGrade = nullptr;
    listaDocumentos.reset();
    qryPesqProd.reset();
    qryClientes.reset();
    FDQuery1.reset();
    FDQuery2.reset();
    // The report object, then what it reads: the index print's data and the report data sets.
    fRelPadrao.reset();
    frxdbindexados.reset();
    FDQuery3.reset();
    qryConcatClientes = nullptr;
    qryProdutos = nullptr;
    dados.reset();
    // The workers' threads end and their attachments go.
    trabalhadorListas.reset();
    trabalhadorPesquisas.reset();
    ini.reset();
    // Left to the members' own destruction: trFD and tr end their transactions, then FDConnection1 and
    // banco detach.
}

void TfPrincipal::criarListas() {
    // Until the settings give the workers their connection, every list opens on the spot.
    listaDocumentos = std::make_unique<browser::ListaDocumentos>(tr, nullptr);
    qryNfSaidaGrade = &listaDocumentos->dados();

    dados = std::make_unique<printing::DadosRelatorio>(tr);
    qryConcatClientes = &dados->qryConcatClientes;
    qryConcatClientes->setObjectName(QStringLiteral("qryConcatClientes"));
    qryProdutos = &dados->qryProdutos;
    qryProdutos->setObjectName(QStringLiteral("qryProdutos"));

    fRelPadrao = std::make_unique<report::Report>();
    dados->registrar(*fRelPadrao);
    try {
        // The built-in layout: what a sales document template presents. Every print replaces it.
        fRelPadrao->loadFromFile(QDir(pastaRel_).filePath(QStringLiteral("fRelPadrao.fr3")));
    } catch (const report::Error&) {
        // Never printed; a damaged copy only leaves the report object empty.
    }
    if (!saidaRelatorio_) {
        saidaJanela_ = std::make_unique<SaidaJanela>(this);
        saidaRelatorio_ = saidaJanela_.get();
    }

    qryPesqProd = std::make_unique<db::DataSet>(tr);
    qryPesqProd->setObjectName(QStringLiteral("qryPesqProd"));
    browser::configurarListaPesquisa(browser::Lista::Produtos, *qryPesqProd);
    qryClientes = std::make_unique<db::DataSet>(tr);
    qryClientes->setObjectName(QStringLiteral("qryClientes"));
    browser::configurarListaPesquisa(browser::Lista::Clientes, *qryClientes);

    FDQuery1 = std::make_unique<db::DataSet>(trFD);
    FDQuery1->setObjectName(QStringLiteral("FDQuery1"));
    FDQuery2 = std::make_unique<db::DataSet>(trFD);
    FDQuery2->setObjectName(QStringLiteral("FDQuery2"));
    FDQuery3 = std::make_unique<db::DataSet>(trFD);
    FDQuery3->setObjectName(QStringLiteral("FDQuery3"));
    indexing::configurarListasIndices(*FDQuery1, *FDQuery2, *FDQuery3);
    frxdbindexados = std::make_unique<printing::FonteRelatorio>(*FDQuery3);
    fRelPadrao->registerDataSource(QStringLiteral("frxdbindexados"), frxdbindexados.get());

    abreIndices_ = std::make_unique<db::AsyncOpener>(*FDQuery1, nullptr);
    abreConcatClientes = std::make_unique<db::AsyncOpener>(*qryConcatClientes, nullptr);
    abreProdutos = std::make_unique<db::AsyncOpener>(*qryProdutos, nullptr);
    abrePesqProd = std::make_unique<db::AsyncOpener>(*qryPesqProd, nullptr);
    abreClientes = std::make_unique<db::AsyncOpener>(*qryClientes, nullptr);
    for (db::AsyncOpener* a : {&listaDocumentos->abridor(), abreIndices_.get(), abreConcatClientes.get(),
                               abreProdutos.get(), abrePesqProd.get(), abreClientes.get()})
        a->setReport([this](std::exception_ptr erro) { mostrarFalha(std::move(erro)); });
    ligarTrabalhadores();
    anteciparPrimeiraPesquisa();

    dsNfSaida = std::make_unique<browser::DataSetModel>(*qryNfSaidaGrade);
    DataSource3 = std::make_unique<browser::DataSetModel>(*FDQuery1);
    DataSource4 = std::make_unique<browser::DataSetModel>(*FDQuery2);
    DataSource6 = std::make_unique<browser::DataSetModel>(*qryPesqProd);
    dsClientes = std::make_unique<browser::DataSetModel>(*qryClientes);
    browser::bindGrid(*DBGrid1, *dsNfSaida);
    browser::bindGrid(*DBGrid2, *DataSource3);
    browser::bindGrid(*DBGrid3, *DataSource4);
    browser::bindGrid(*DBGrid4, *DataSource6);
    browser::bindGrid(*DBGrid5, *dsClientes);

    using browser::GridDelegate;
    const auto pintura = [this](bool (TfPrincipal::*handler)(QPainter*, QStyleOptionViewItem&, const QModelIndex&)) {
        return [this, handler](QPainter* p, QStyleOptionViewItem& o, const QModelIndex& i) {
            return (this->*handler)(p, o, i);
        };
    };
    DBGrid1->setItemDelegate(new GridDelegate(pintura(&TfPrincipal::DBGrid1DrawColumnCell), false, DBGrid1));
    DBGrid2->setItemDelegate(new GridDelegate(pintura(&TfPrincipal::DBGrid2DrawColumnCell), true, DBGrid2));
    DBGrid3->setItemDelegate(new GridDelegate(pintura(&TfPrincipal::DBGrid3DrawColumnCell), true, DBGrid3));
    DBGrid4->setItemDelegate(new GridDelegate(pintura(&TfPrincipal::DBGrid4DrawColumnCell), true, DBGrid4));
    DBGrid5->setItemDelegate(new GridDelegate(pintura(&TfPrincipal::DBGrid5DrawColumnCell), true, DBGrid5));
}

template <typename Sender, typename Signal>
void TfPrincipal::ligar(Sender* sender, Signal signal, void (TfPrincipal::*handler)()) {
    connect(sender, signal, this, [this, handler] {
        guard(*prompts_, [this, handler] { (this->*handler)(); });
        // A command that failed may have lost the connection without touching the list.
        atualizarBarraStatus();
    });
}

void TfPrincipal::ligarEventos() {
    // Whoever reopens the list (a search, F5, a mark, a print's status, the automatic pass).
    connect(qryNfSaidaGrade, &db::DataSet::opened, this, &TfPrincipal::atualizarBarraStatus);
    connect(qryNfSaidaGrade, &db::DataSet::closed, this, &TfPrincipal::atualizarBarraStatus);
    db::AsyncOpener& abridor = listaDocumentos->abridor();
    connect(&abridor, &db::AsyncOpener::pendingChanged, this, [this] { atualizarBarraStatus(); });
    connect(&abridor, &db::AsyncOpener::aboutToSwap, this, [this] { anotarGrade(); });
    connect(&abridor, &db::AsyncOpener::swapped, this, [this] { restaurarGrade(); });

    ligar(SpeedButton3, &QToolButton::clicked, &TfPrincipal::SpeedButton3Click);
    ligar(SpeedButton4, &QToolButton::clicked, &TfPrincipal::SpeedButton4Click);
    ligar(SpeedButton1, &QToolButton::clicked, &TfPrincipal::SpeedButton1Click);
    ligar(SpeedButton2, &QToolButton::clicked, &TfPrincipal::SpeedButton2Click);
    ligar(CheckBox2, &QCheckBox::clicked, &TfPrincipal::CheckBox2Click);
    ligar(CheckBox1, &QCheckBox::clicked, &TfPrincipal::CheckBox1Click);
    ligar(RadioGroup1, &RadioGroup::clicked, &TfPrincipal::RadioGroup1Click);
    ligar(rgtipo, &RadioGroup::clicked, &TfPrincipal::rgtipoClick);
    ligar(rgData, &RadioGroup::clicked, &TfPrincipal::rgDataClick);
    ligar(RadioGroup2, &RadioGroup::clicked, &TfPrincipal::RadioGroup2Click);
    // "Seleção" follows the indexing filter's item however it comes to stand there, even when the
    // write or the search that goes with the change fails.
    connect(RadioGroup2, &RadioGroup::itemIndexChanged, GroupBox1,
            [this](int item) { GroupBox1->setVisible(item == 0); });
    GroupBox1->setVisible(RadioGroup2->itemIndex() == 0);

    ligar(SpeedButton12, &QToolButton::clicked, &TfPrincipal::SpeedButton12Click);
    ligar(SpeedButton11, &QToolButton::clicked, &TfPrincipal::SpeedButton11Click);
    ligar(SpeedButton9, &QToolButton::clicked, &TfPrincipal::SpeedButton9Click);
    ligar(SpeedButton10, &QToolButton::clicked, &TfPrincipal::SpeedButton10Click);
    ligar(Marcar1, &QAction::triggered, &TfPrincipal::Marcar1Click);
    ligar(Desmarcar1, &QAction::triggered, &TfPrincipal::Desmarcar1Click);
    ligar(Marcartodos1, &QAction::triggered, &TfPrincipal::Marcartodos1Click);
    ligar(Desmarcartodos1, &QAction::triggered, &TfPrincipal::Desmarcartodos1Click);
    connect(DBGrid1, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos)); });

    ligar(SpeedButton5, &QToolButton::clicked, &TfPrincipal::SpeedButton5Click);
    ligar(SpeedButton8, &QToolButton::clicked, &TfPrincipal::SpeedButton8Click);
    ligar(SpeedButton7, &QToolButton::clicked, &TfPrincipal::SpeedButton7Click);
    ligar(Configuraes1, &QAction::triggered, &TfPrincipal::Configuraes1Click);
    ligar(Historico1, &QAction::triggered, &TfPrincipal::Historico1Click);
    ligar(Sobre1, &QAction::triggered, &TfPrincipal::Sobre1Click);

    ligar(Timer1, &QTimer::timeout, &TfPrincipal::Timer1Timer);
    ligar(TimerPesquisa, &QTimer::timeout, &TfPrincipal::TimerPesquisaTimer);
    ligar(TimerCliente, &QTimer::timeout, &TfPrincipal::TimerClienteTimer);
    connect(DBGrid4, &QTableView::clicked, this,
            [this](const QModelIndex& index) { guard(*prompts_, [&] { DBGrid4CellClick(index); }); });

    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        guard(*prompts_, [this] {
            QWidget* aba = PageControl1->currentWidget();
            if (aba == TabSheet1) {
                TabSheet1Show();
            } else if (aba == TabSheet2) {
                TabSheet2Show();
            } else if (aba == tabitens) {
                tabitensShow();
            } else if (aba == TabSheet3) {
                TabSheet3Show();
            } else if (aba == TabSheet4) {
                TabSheet4Show();
            }
        });
    });
}

// Start-up and show.

void TfPrincipal::iniciarConexoes() {
    try {
        ini = std::make_unique<db::IniFile>(config_.arquivo);
        const QString database = ini->readString(kSecaoBanco, QStringLiteral("Database"), QString());
        const QString usuario = ini->readString(kSecaoBanco, QStringLiteral("User"), QString::fromUtf8(kUsuarioPadrao));
        const QString senha = ini->readString(kSecaoBanco, QStringLiteral("Password"), QString::fromUtf8(kSenhaPadrao));
        inicio_.tentativa = TentativaConexao{
            config_.arquivo, QFileInfo(config_.arquivo).isFile(), config_.procurados, database, usuario, pastaRel_};
        registrarInicio(inicio_.tentativa);

        parametrosBanco_ = {database, usuario, senha, QString(), tempoConexao_};
        banco.configure(parametrosBanco_);
        const db::ConnectionParams parametrosFD{
            database, usuario, senha, QDir(pastaPrograma_).filePath(QStringLiteral("libfbclient.so")), tempoConexao_};
        // The window's two connections attach on a thread of their own, one after the other as ever (the
        // second is only tried once the first is in), and the list's worker on its own: nothing else
        // touches them until FormCreate has waited for them.
        auto bancoConectado = std::make_shared<std::promise<void>>();
        std::shared_future<void> bancoPronto = bancoConectado->get_future().share();
        inicio_.conexoes = std::async(std::launch::async, [this, parametrosFD, bancoConectado] {
            try {
                banco.connect();
            } catch (...) {
                bancoConectado->set_exception(std::current_exception());
                throw;
            }
            bancoConectado->set_value();
            // How the searches compare names, read once per attachment: start-up's search needs it.
            comparacaoTextos().collationCliente();
            parametrosFD_ = parametrosFD;
            FDConnection1.configure(parametrosFD_);
            FDConnection1.connect();
        });
        // A database this process opens itself (no server) lets one attachment in at a time while it
        // opens: a second one arriving meanwhile waits a whole second. The worker's comes once banco's is
        // in; a server's attaches all go at once.
        const bool abertoAqui = db::parseConnectionString(database).isLocal();
        criarTrabalhadores(parametrosBanco_, abertoAqui ? bancoPronto : std::shared_future<void>());
    } catch (...) {
        inicio_.falha = std::current_exception();
    }
}

void TfPrincipal::aguardarConexoes() {
    if (!inicio_.conexoes.valid()) return;
    // A server may keep the attach waiting up to the time limit: say what for, while it does. A
    // database on this machine has answered long before.
    std::optional<AvisoConexao> aviso;
    if (inicio_.conexoes.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
        !db::parseConnectionString(inicio_.tentativa.database).isLocal())
        aviso.emplace(textoConectando(inicio_.tentativa.database));
    try {
        inicio_.conexoes.get();
    } catch (const db::Error& e) {
        // A connection refused at start says what was tried and what to check, above the client's own
        // text.
        throw falhaConexao(inicio_.tentativa, e);
    }
}

void TfPrincipal::FormCreate() {
    keyPreview_ =
        new KeyPreview(this, [this](QWidget* receiver, QKeyEvent* event) { return teclaPrevia(receiver, event); });
    // A failure shows one message and skips the rest; whatever was done stays done and the window opens.
    guard(*prompts_, [this] {
        if (inicio_.falha) std::rethrow_exception(std::exchange(inicio_.falha, nullptr));
        aguardarConexoes();

        RadioGroup2->setItemIndex(
            itemFiltroIndexado(ini->readString(kSecaoConfig, QStringLiteral("filtro_index"), QString())));
        // The window shows without waiting for the rest: it loads once the document list is on screen.
        mudarFiltroIndexado({[this] { agendarListasIniciais(); }, {}});
    });
}

void TfPrincipal::criarTrabalhadores(const db::ConnectionParams& parametros, std::shared_future<void> depoisDe) {
    if (listasNaJanela_ || trabalhadorListas) return;
    trabalhadorListas = std::make_unique<db::Worker>(parametros);
    trabalhadorPesquisas = std::make_unique<db::Worker>(parametros);
    for (db::Worker* w : {trabalhadorListas.get(), trabalhadorPesquisas.get()}) {
        w->setPatience(esperaListas_);
        w->setUncaught([this](std::exception_ptr erro) { mostrarFalha(std::move(erro)); });
    }
    trabalhadorListas->post(
        [depoisDe = std::move(depoisDe)](db::Worker::Context& c) {
            // Whatever became of that attach, this one is tried: its failure is start-up's to tell.
            if (depoisDe.valid()) depoisDe.wait();
            c.transaction().handle();
        },
        {});
}

void TfPrincipal::ligarTrabalhadores() {
    if (!trabalhadorListas) return;
    for (db::AsyncOpener* a : {&listaDocumentos->abridor(), abreIndices_.get(), abreConcatClientes.get(),
                               abreProdutos.get()})
        a->setWorker(trabalhadorListas.get());
    for (db::AsyncOpener* a : {abrePesqProd.get(), abreClientes.get()}) a->setWorker(trabalhadorPesquisas.get());
}

void TfPrincipal::agendarListasIniciais() {
    listasIniciaisPendentes_ = true;
    // A window that does not paint soon (one opened hidden) loads them all the same.
    new browser::DepoisDaPintura(*DBGrid1->viewport(), kEsperaPintura, [this] { carregarListasIniciais(); });
}

void TfPrincipal::carregarListasIniciais() {
    if (!std::exchange(listasIniciaisPendentes_, false)) return;
    // None of them is on screen yet: they load on the list's worker, one after the other, while the
    // window shows the documents; whoever opens one of them later waits for its rows.
    abreIndices_->load({});
    // The look-up tabs' worker attaches before the first look-up needs it.
    if (trabalhadorPesquisas) trabalhadorPesquisas->post([](db::Worker::Context& c) { c.transaction().handle(); }, {});
    // A print that needs them waits for them: it reads the client list again on the same worker, after
    // these.
    abreConcatClientes->load({[this] { abreProdutos->load({}); }, {}});
}

void TfPrincipal::esperarListasImpressao() {
    carregarListasIniciais();
    // The products load once the clients are in: the clients first.
    for (db::AsyncOpener* a : {abreConcatClientes.get(), abreProdutos.get()}) a->wait(a->dataSet());
}

void TfPrincipal::esperarListas() {
    carregarListasIniciais();
    while ((trabalhadorListas && trabalhadorListas->busy()) || (trabalhadorPesquisas && trabalhadorPesquisas->busy()))
        for (db::Worker* w : {trabalhadorListas.get(), trabalhadorPesquisas.get()})
            if (w) w->waitForAll();
}

void TfPrincipal::pararTrabalhadores() {
    for (db::Worker* w : {trabalhadorListas.get(), trabalhadorPesquisas.get()})
        if (w) w->stop();
}

void TfPrincipal::mostrarFalha(std::exception_ptr erro) {
    guard(*prompts_, [&erro] { std::rethrow_exception(erro); });
    atualizarBarraStatus();
}

TfPrincipal::NotaGrade TfPrincipal::notaGrade() const {
    return {DBGrid1->horizontalScrollBar()->value(), DBGrid1->verticalScrollBar()->value(),
            qryNfSaidaGrade->value(QStringLiteral("ID_NFVENDA")), qryNfSaidaGrade->asString(QStringLiteral("FIM"))};
}

void TfPrincipal::anotarGrade() {
    // A pass moves the grid to each document it prints: what counts is where the operator left it.
    const bool passando = impressao_ && impressao_->passando() && notaPassagem_;
    notasGrade_.append(passando ? *notaPassagem_ : notaGrade());
}

void TfPrincipal::restaurarGrade() {
    if (notasGrade_.isEmpty()) return;
    const NotaGrade nota = notasGrade_.takeLast();
    // Brought back to the operator's document: the grid goes back where the operator left it.
    if (nota.id.isNull() || qryNfSaidaGrade->value(QStringLiteral("ID_NFVENDA")) != nota.id ||
        qryNfSaidaGrade->asString(QStringLiteral("FIM")) != nota.fim)
        return;
    DBGrid1->horizontalScrollBar()->setValue(nota.horizontal);
    DBGrid1->verticalScrollBar()->setValue(nota.vertical);
}

void TfPrincipal::posicionarJanela(const QSize& tamanho) {
    const std::optional<LugarJanela> lembrado = lerLugarJanela(lugarJanela_);
    // The screen it was left on, while that screen is still there.
    QScreen* tela = lembrado ? QGuiApplication::screenAt(lembrado->geometria.center()) : nullptr;
    if (!tela) tela = QGuiApplication::primaryScreen();
    if (!tela) {
        resize(tamanho);
        return;
    }
    const LugarJanela lugar = lugarInicial(tela->availableGeometry(), tamanho, kMolduraJanela, lembrado);
    setGeometry(lugar.geometria);
    if (lugar.maximizada) setWindowState(windowState() | Qt::WindowMaximized);
}

void TfPrincipal::closeEvent(QCloseEvent* event) {
    // The size it had before it was maximised comes back with it.
    gravarLugarJanela(lugarJanela_, {normalGeometry(), isMaximized()});
    QMainWindow::closeEvent(event);
}

void TfPrincipal::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (mostrado_) return;
    mostrado_ = true;
    guard(*prompts_, [this] { FormShow(); });
}

void TfPrincipal::FormShow() {
    edtpesquisa->setFocus();
    if (!ini) return;
    CheckBox2->setChecked(ini->readBool(kSecaoConfig, QStringLiteral("Imp"), false));
    CheckBox1->setChecked(ini->readBool(kSecaoConfig, QStringLiteral("ImpSelecao"), false));
    if (CheckBox2->isChecked()) {
        Timer1->start();
    } else {
        Timer1->stop();
    }
}

// Keys.

bool TfPrincipal::teclaPrevia(QWidget* receiver, QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        guard(*prompts_, [&] { FormKeyDown(event->key(), event->modifiers()); });
        atualizarBarraStatus();
        return false;
    }
    QString texto = event->text();
    // Platforms differ in the text they give these keys; the handlers know them by their characters.
    if (event->key() == Qt::Key_Escape) texto = QString(kEsc);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) texto = QString(kEnter);
    if (event->key() == Qt::Key_Backspace) texto = QString(kBackspace);
    for (const QChar c : texto) {
        bool tomada = false;
        guard(*prompts_, [&] { tomada = tiasdasdasd(c); });
        if (tomada) return true;
        if (receiver == edtpesquisa) guard(*prompts_, [&] { edtpesquisaKeyPress(c); });
    }
    return false;
}

void TfPrincipal::FormKeyDown(int key, Qt::KeyboardModifiers /*shift*/) {
    // F5 refreshes wherever the focus is, even while the top bar is disabled.
    if (key == Qt::Key_F5) SpeedButton4Click();
}

bool TfPrincipal::tiasdasdasd(QChar key) {
    if (key == kEsc) {
        if (prompts_->question(Icon::Warning, QStringLiteral("Deseja Sair?"))) close();
        return true;
    }
    digitacaoPesquisa(key);
    return false;
}

void TfPrincipal::edtpesquisaKeyPress(QChar key) {
    if (key == kEnter) SpeedButton3->click();
}

}  // namespace app
