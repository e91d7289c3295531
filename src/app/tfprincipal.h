#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QVariant>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "app/localconfig.h"
#include "app/mensagensinicio.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "db/whendone.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPainter;
class QStyleOptionViewItem;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;

namespace db {
class AsyncOpener;
class DataSet;
class IniFile;
class Worker;
enum class Reading;
}  // namespace db

namespace browser {
struct AlvoMarcacao;
struct FiltrosDocumentos;
class ComparacaoTextos;
class DataSetModel;
class ListaDocumentos;
}  // namespace browser

namespace printing {
class DadosRelatorio;
class FonteRelatorio;
class Impressao;
class SaidaRelatorio;
struct DocumentoLista;
}  // namespace printing

namespace report {
class Report;
}

class SaidaJanela;

namespace settings {
class TfrmConfig;
}

namespace app {

class AvisoImpressao;
class KeyPreview;
class Prompts;
class RadioGroup;

// The program's one main window: it owns the settings store, both connections, every list and the
// timers for the whole run. Its handlers are glue: each runs through the error guard and calls the
// unit that does the work.
// No Q_OBJECT: the main transaction is named `tr`, which the macro would claim for translations.
class TfPrincipal : public QMainWindow {
public:
    struct Opcoes {
        // The program's folder, where norvo.ini and an optional client library live; empty: the folder
        // of the running binary.
        QString pastaPrograma;
        // Where message boxes and questions go; null: modal Qt message boxes over this window.
        Prompts* prompts = nullptr;
        // The report templates' folder; empty: "rel" in the program's folder.
        QString pastaRel;
        // Where previews and prints go; null: the engine's preview window and the printer.
        printing::SaidaRelatorio* saida = nullptr;
        // How long "Indexar" runs before its progress notice appears.
        std::chrono::milliseconds esperaProgresso{500};
        // The file where the window's size, position and state on this workstation are kept between runs
        // (lugarjanela.h); empty: nowhere, the window opens fitted to the screen every time. The program
        // itself keeps them in the user's configuration folder.
        QString lugarJanela;
        // The settings file and where it was looked for; an empty file: norvo.ini in the program's folder.
        LocalConfig config;
        // How long each connection may wait at start for a server that does not answer, in seconds.
        int tempoConexao = kTempoConexaoPadrao;
        // How long the window waits for the rows of a list it opens on a worker before it goes on without
        // them (and says it is updating): a quick answer then shows before the screen would change.
        std::chrono::milliseconds esperaListas{10};
        // The lists read on the window's own thread and attachment, as before there were workers: how a
        // benchmark runs the same session the old way.
        bool listasNaJanela = false;
    };
    static constexpr int kTempoConexaoPadrao = 10;

    explicit TfPrincipal(QWidget* parent = nullptr);
    explicit TfPrincipal(const Opcoes& opcoes, QWidget* parent = nullptr);
    ~TfPrincipal() override;

    const QString& pastaPrograma() const { return pastaPrograma_; }
    const QString& arquivoIni() const { return config_.arquivo; }
    const QString& pastaRel() const { return pastaRel_; }
    Prompts& prompts() const { return *prompts_; }
    // What each connection was last given at start-up (the password never leaves the program).
    const db::ConnectionParams& parametrosBanco() const { return parametrosBanco_; }
    const db::ConnectionParams& parametrosFD() const { return parametrosFD_; }

    // The version and the places support asks for: the settings file, the templates and the log.
    QString textoSobre() const;
    // Preview, print, print status and the automatic pass; its flag `imprimir` makes the next run print.
    printing::Impressao& impressao();
    // Printing news in the status bar: the last print, the automatic pass's progress and failures.
    AvisoImpressao& avisoImpressao();
    // How the database compares the names the searches look for, read once per attachment of `banco`.
    // The benchmarks build their bare look-ups with the same comparisons.
    browser::ComparacaoTextos& comparacaoTextos();

    // Waits for every list on its way and shows it; for tests and tools that must see the lists whole.
    void esperarListas();
    // Cancels what the workers run and lets their attachments go; nothing reads on them afterwards.
    void pararTrabalhadores();
    // The session ending under the window (SIGTERM, SIGINT): no timer fires again, and both connections
    // end their transactions and detach, so the server (or the embedded engine) is left clean.
    void fecharConexoes();

    // What no control shows, for the tests and benchmarks that must see it. Everything on screen is found
    // by its object name, and each grid's list through the grid's model.

    // Whether each connection is configured and attached: the status bar tells only the main one.
    const db::Connection& conexaoBanco() const { return banco; }
    const db::Connection& conexaoFD() const { return FDConnection1; }
    // The client and product lists the reports look names up in, read at start-up.
    const db::DataSet& listaClientesRelatorio() const { return *qryConcatClientes; }
    const db::DataSet& listaProdutosRelatorio() const { return *qryProdutos; }
    // The rows of the index printed last ("frxdbindexados").
    const db::DataSet& itensIndiceImpresso() const { return *FDQuery3; }
    // What was typed on "Produtos" and on "Clientes": the echo boxes show it behind a caption, and keep it
    // when a click on the grid has the next key start a new text.
    const QString& textoPesquisaProdutos() const { return FTextoPesquisa; }
    const QString& textoPesquisaClientes() const { return FTextoPesquisaCliente; }
    // The document list's worker, null while the lists read on the window: a test holds it busy to play a
    // slow server, and asks whether it met a lost connection.
    db::Worker* trabalhadorDasListas() const { return trabalhadorListas.get(); }
    // How the product look-up gets its rows: whether it waits for a worker, and when they are swapped in.
    const db::AsyncOpener& abridorPesquisaProdutos() const { return *abrePesqProd; }
    // The one report object: what the last print loaded, and the locale a print is checked in.
    report::Report& relatorioPadrao() { return *fRelPadrao; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Start-up and show sequences.
    void FormCreate();
    void FormShow();

    // Keys: the window sees every key first.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    // Returns true when the key was taken and must reach no control.
    bool tiasdasdasd(QChar key);
    void edtpesquisaKeyPress(QChar key);

    // Document list and filters.
    void SpeedButton3Click();
    // The search as "Pesquisar" runs it; `depois` once its rows are in.
    void pesquisarDocumentos(db::WhenDone depois, db::Reading como);
    // The search's filters as the top bar and the indexing filter stand, names compared plainly.
    browser::FiltrosDocumentos filtrosDocumentos() const;
    // Start-up's search, started on the list's worker while the window is still being made.
    void anteciparPrimeiraPesquisa();
    void SpeedButton4Click();
    void RadioGroup1Click();
    void rgtipoClick();
    void rgDataClick();
    void RadioGroup2Click();

    // Printing.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void CheckBox2Click();
    void CheckBox1Click();
    void Timer1Timer();

    // Marking.
    void SpeedButton12Click();
    void SpeedButton11Click();
    void SpeedButton9Click();
    void SpeedButton10Click();
    void Marcar1Click();
    void Desmarcar1Click();
    void Marcartodos1Click();
    void Desmarcartodos1Click();

    // Indexes.
    void SpeedButton5Click();
    void SpeedButton8Click();
    void SpeedButton7Click();

    // Look-up tabs.
    void TimerPesquisaTimer();
    void TimerClienteTimer();
    void AtualizarPesquisa();
    void AtualizarPesquisaCliente();
    void DBGrid4CellClick(const QModelIndex& index);

    void Configuraes1Click();
    // "Histórico de impressão", and its reprint: a document printed (or previewed) again as "Imprimir"
    // prints the current row, wherever the list stands.
    void Historico1Click();
    void reimprimir(const printing::DocumentoLista& documento, bool imprimir);
    void Sobre1Click();

    // The status bar's account of the document list and of the main connection, brought up to date
    // after every opening or closing of the list and every command.
    void atualizarBarraStatus();

    // Tabs.
    void TabSheet1Show();
    void TabSheet2Show();
    void tabitensShow();
    void TabSheet3Show();
    void TabSheet4Show();

    // Cell drawing of the five grids; true when the handler painted the cell itself.
    bool DBGrid1DrawColumnCell(QPainter* painter, QStyleOptionViewItem& option, const QModelIndex& index);
    bool DBGrid2DrawColumnCell(QPainter* painter, QStyleOptionViewItem& option, const QModelIndex& index);
    bool DBGrid3DrawColumnCell(QPainter* painter, QStyleOptionViewItem& option, const QModelIndex& index);
    bool DBGrid4DrawColumnCell(QPainter* painter, QStyleOptionViewItem& option, const QModelIndex& index);
    bool DBGrid5DrawColumnCell(QPainter* painter, QStyleOptionViewItem& option, const QModelIndex& index);

    // The type-ahead of the look-up tabs: every character the window's key handler lets through.
    void digitacaoPesquisa(QChar key);

    // What the window owns. The destructor lets it go in its own stated order; only the transactions and
    // connections are left to the end, where each transaction, declared after its connection, goes first.

    // What was typed on "Produtos" and on "Clientes"; each lasts the whole run.
    QString FTextoPesquisa;
    QString FTextoPesquisaCliente;

    // Settings store and connections.
    std::unique_ptr<db::IniFile> ini;
    db::Connection banco;
    // Every list of the main connection reads in it. Read only: it may stay open all day without holding
    // back Norvo's garbage collection. Writes run in transactions of their own (db::write, db::script).
    db::Transaction tr;
    db::Connection FDConnection1;
    // The index lists read in a read-only transaction committed as soon as the rows are fetched.
    db::Transaction trFD;

    // Threads with attachments of their own, made once the settings are read, so the window never
    // waits for the database: one for the document list, the look-up lists of the reports and the client
    // list read before each print; one for the look-up tabs, whose queries a newer text cancels.
    std::unique_ptr<db::Worker> trabalhadorListas;
    std::unique_ptr<db::Worker> trabalhadorPesquisas;

    // Lists.
    std::unique_ptr<browser::ListaDocumentos> listaDocumentos;
    db::DataSet* qryNfSaidaGrade = nullptr;  // its data set
    // The report data sets, among them the client and product lists of the look-up columns.
    std::unique_ptr<printing::DadosRelatorio> dados;
    db::DataSet* qryConcatClientes = nullptr;
    db::DataSet* qryProdutos = nullptr;
    std::unique_ptr<db::DataSet> qryPesqProd;
    std::unique_ptr<db::DataSet> qryClientes;
    std::unique_ptr<db::DataSet> FDQuery1;
    std::unique_ptr<db::DataSet> FDQuery2;
    // The print data of one index, read by templates as "frxdbindexados".
    std::unique_ptr<db::DataSet> FDQuery3;
    std::unique_ptr<printing::FonteRelatorio> frxdbindexados;
    // How the look-up lists of the reports and the look-up tabs get their rows: on their worker.
    std::unique_ptr<db::AsyncOpener> abreConcatClientes;
    std::unique_ptr<db::AsyncOpener> abreProdutos;
    std::unique_ptr<db::AsyncOpener> abrePesqProd;
    std::unique_ptr<db::AsyncOpener> abreClientes;

    // Data sources of the grids.
    std::unique_ptr<browser::DataSetModel> dsNfSaida;
    std::unique_ptr<browser::DataSetModel> DataSource3;
    std::unique_ptr<browser::DataSetModel> DataSource4;
    std::unique_ptr<browser::DataSetModel> DataSource6;
    std::unique_ptr<browser::DataSetModel> dsClientes;

    // The one report object; it holds the built-in layout until the first print loads a template.
    std::unique_ptr<report::Report> fRelPadrao;
    // The settings dialog while it is open.
    std::unique_ptr<settings::TfrmConfig> frmConfig;

    // Menus.
    QMenu* Arquivo1 = nullptr;
    QAction* Configuraes1 = nullptr;
    QAction* Historico1 = nullptr;
    QAction* Sobre1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Marcar1 = nullptr;
    QAction* Desmarcar1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Marcartodos1 = nullptr;
    QAction* Desmarcartodos1 = nullptr;

    // Top bar.
    QFrame* p1 = nullptr;
    RadioGroup* rgData = nullptr;
    QGroupBox* gintervalo = nullptr;
    QLabel* Label1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QLabel* Label2 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    RadioGroup* RadioGroup1 = nullptr;
    RadioGroup* rgtipo = nullptr;
    QGroupBox* gpesquisa = nullptr;
    QLineEdit* edtpesquisa = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QFrame* Panel1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;

    // Tabs.
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QFrame* Panel2 = nullptr;
    RadioGroup* RadioGroup2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QToolButton* SpeedButton12 = nullptr;
    QToolButton* SpeedButton11 = nullptr;
    QToolButton* SpeedButton9 = nullptr;
    QToolButton* SpeedButton10 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QTableView* DBGrid2 = nullptr;
    QFrame* Panel3 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QWidget* tabitens = nullptr;
    QTableView* DBGrid3 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QTableView* DBGrid4 = nullptr;
    QLineEdit* edtpesquisaproduto = nullptr;
    QWidget* TabSheet4 = nullptr;
    QTableView* DBGrid5 = nullptr;
    QLineEdit* edtpesquisaCliente = nullptr;

    // Bottom bar.
    QFrame* p3 = nullptr;

    // Timers.
    QTimer* Timer1 = nullptr;
    QTimer* TimerPesquisa = nullptr;
    QTimer* TimerCliente = nullptr;

    void criarListas();
    // Reads the connection's settings and starts every attach (both connections and the list's worker)
    // on threads of their own, so they run while the window makes its controls; a failure waits for
    // FormCreate to show it.
    void iniciarConexoes();
    // Waits for both connections' attaches; throws the start-up failure to show.
    void aguardarConexoes();
    // What the marking commands work on: the document list, the writes and the search after them.
    browser::AlvoMarcacao alvoMarcacao();
    // The workers, once the settings give the connection. The list's attaches at once, or once
    // `depoisDe` is ready when it is given.
    void criarTrabalhadores(const db::ConnectionParams& parametros, std::shared_future<void> depoisDe);
    // The lists then open on them.
    void ligarTrabalhadores();
    // The indexing filter's handler, with what runs once the search's rows are in.
    void mudarFiltroIndexado(db::WhenDone depois);
    // The lists start-up opens once the document list is in: the index list, then the report look-ups.
    // Once only: the first call loads them, later ones do nothing.
    void carregarListasIniciais();
    // Has them load once the document grid has painted, so they never compete with that paint; whoever
    // needs them sooner calls carregarListasIniciais.
    void agendarListasIniciais();
    // A print reads the clients and products: it waits for them when start-up's are not in yet.
    void esperarListasImpressao();
    // What a failure that came after its command shows.
    void mostrarFalha(std::exception_ptr erro);
    // The same, a database failure told with what the command did and did not do.
    std::function<void(std::exception_ptr)> falhaComResultado(const QString& resultado);
    // The grid where the operator left it when an opening the operator did not ask for keeps the
    // current document.
    void anotarGrade();
    void restaurarGrade();
    void criarControles();
    void criarMenus();
    void ligarEventos();
    bool teclaPrevia(QWidget* receiver, QKeyEvent* event);
    // Size, position and state at opening: as left last time, else fitted to the screen.
    void posicionarJanela(const QSize& tamanho);

    // Connects a signal to a handler that runs through the error guard.
    template <typename Sender, typename Signal>
    void ligar(Sender* sender, Signal signal, void (TfPrincipal::*handler)());

    // The index list at start-up, on the list's worker; afterwards it is read there too.
    std::unique_ptr<db::AsyncOpener> abreIndices_;
    std::unique_ptr<SaidaJanela> saidaJanela_;
    printing::SaidaRelatorio* saidaRelatorio_ = nullptr;
    std::unique_ptr<printing::Impressao> impressao_;
    std::unique_ptr<browser::ComparacaoTextos> comparacaoTextos_;
    AvisoImpressao* avisoImpressao_ = nullptr;  // a child of the window
    QString pastaPrograma_;
    QString pastaRel_;
    QString lugarJanela_;
    LocalConfig config_;
    int tempoConexao_;
    std::unique_ptr<Prompts> promptsProprios_;
    Prompts* prompts_ = nullptr;
    db::ConnectionParams parametrosBanco_;
    db::ConnectionParams parametrosFD_;
    KeyPreview* keyPreview_ = nullptr;
    bool mostrado_ = false;
    bool listasIniciaisPendentes_ = false;  // asked for by start-up, not loading yet
    std::chrono::milliseconds esperaProgresso_;
    std::chrono::milliseconds esperaListas_;
    bool listasNaJanela_;
    struct NotaGrade {
        int horizontal = 0;
        int vertical = 0;
        QVariant id;
        QString fim;
    };
    QList<NotaGrade> notasGrade_;  // one per opening of the list under way, innermost last
    // Where the operator left the grid before the automatic pass under way, or between two of its
    // documents.
    std::optional<NotaGrade> notaPassagem_;
    NotaGrade notaGrade() const;

    // Start-up's attaches on their way, until FormCreate waits for them. Declared last, so gone first: a
    // window that never got that far waits for them before anything they touch goes.
    struct Inicio {
        TentativaConexao tentativa;
        std::future<void> conexoes;  // banco (and how its searches compare names), then FDConnection1
        std::exception_ptr falha;
    };
    Inicio inicio_;
};

}  // namespace app
