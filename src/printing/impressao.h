#pragma once

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>

#include "db/whendone.h"
#include "printing/money.h"
#include "printing/registroimpressao.h"
#include "printing/templatechoice.h"

namespace db {
class DataSet;
class IniFile;
class Transaction;
enum class Reading;
}  // namespace db
namespace report {
class Report;
}

namespace printing {

class DadosRelatorio;
class SaidaRelatorio;

// What printing works on; all of it belongs to the main window.
struct ContextoImpressao {
    db::IniFile& ini;
    // The document list: its current row is the document in hand. It may open elsewhere (an opener of
    // its own): the pass then goes on once each opening's rows are in, and the window's thread never
    // waits for them.
    db::DataSet& qryNfSaidaGrade;
    DadosRelatorio& dados;
    report::Report& fRelPadrao;
    // Reads go through the main transaction; every write runs in a short transaction of its own on the
    // same connection and is committed at once.
    db::Transaction& tr;
    SaidaRelatorio& saida;
    QString pastaRel;                            // the templates' folder ("rel" beside the program)
    std::function<bool()> selecionarImpressora;  // "Selecionar Impressora" is ticked
    QLocale locale = QLocale::system();
    // Who the prints of this context are for, in the log; the automatic pass's own are told apart.
    Origem origem = Origem::Operador;
    // A template file printed in place of the one the settings choose (a template author's check);
    // empty: the settings decide.
    QString modelo{};
    // Waits for the look-up lists a print reads (clients, products) when they are still loading or
    // not loaded yet (the window's start-up); unset, they are there already.
    std::function<void()> listasProntas{};
};

// A document of the list as noted from its row. Identifier and kind name it together: an order and a
// sales document may share an identifier.
struct DocumentoLista {
    QVariant id;  // ID_NFVENDA; null when the list had no current row
    QString fim;  // FIM
};

// A document named by the caller that the database does not hold.
class DocumentoAusente : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What became of one dispatcher run. Only a print that went out may be recorded as printed.
struct ResultadoImpressao {
    enum class Situacao {
        Visualizado,  // a preview was shown
        Impresso,     // the print went out
        Cancelado,    // the operator closed the print dialog without printing
        SemModelo,    // the settings name no template for the document's kind
        SemPaginas,   // the template file is not there, so there was nothing to print
    };
    Situacao situacao = Situacao::Visualizado;
    QString documento;  // "Pedido 2130"
    QString destino;    // printed: the printer, or the PDF file, it went to
    QString modelo;     // the template's file name, when the settings chose one
    // The document the run was for, and the pages prepared for a print that went out or was cancelled.
    DocumentoLista emMaos;
    int paginas = 0;

    bool saiu() const { return situacao == Situacao::Impresso; }
};

// The status bar's line for a run: "Pedido 2130 impresso em PDF", or why nothing went out; empty for
// a preview.
QString textoResultado(const ResultadoImpressao& resultado);

// A document the automatic pass could not print, or the pass itself failing.
struct FalhaPassagem {
    QString documento;  // "Pedido 2130"; empty when the pass could not read the list
    QString erro;
    int tentativas = 0;          // passes that have failed to print this document so far
    bool deixadoDeLado = false;  // no pass tries it again until the operator asks
};

// What the automatic pass tells the window as it goes; each may be left empty.
struct AvisosPassagem {
    std::function<void(const QString&)> situacao;  // its progress, and each document's outcome
    std::function<void(const FalhaPassagem&)> falha;
    // A failure reported earlier is over: the document printed, or (empty name) the list was read.
    std::function<void(const QString& documento)> superada;
    // How the pass goes on to its next document once the list is in again: the window lets its events
    // run first (the operator may untick the box or pick a row). Unset, it goes on at once.
    std::function<void(std::function<void()> seguir)> proximo;
};

// Previewing and printing the current document, recording it as printed, and the automatic pass.
class Impressao {
public:
    // Failed passes before a document is left aside.
    static constexpr int kTentativas = 3;
    // Which of the documents waiting when automatic printing is ticked the passes take.
    enum class Pendentes { Todos, SoNovos };

    explicit Impressao(ContextoImpressao contexto);

    // True: the next dispatcher run prints; false: it previews. Cleared by every run.
    bool imprimir = false;
    AvisosPassagem avisos;

    // Previews or prints the document at the current row of the document list.
    ResultadoImpressao imprimirdocs();
    // The same for a document named by the caller, wherever the list stands and without a window:
    // the same template choice, data and pages. Throws DocumentoAusente when the database has no such
    // document. Records no print status.
    ResultadoImpressao imprimirdocs(const DocumentoLista& documento);
    // The same for the window's buttons, which must not wait for the client list: once it has been
    // read afresh (off the window's thread when it opens elsewhere), `documento` is made current again
    // and the dispatcher runs on it with the print flag at `imprimindo`; `depois` gets its result.
    // A failure of either goes to `falha` (thrown when that is empty and nothing could wait).
    void imprimirdocs(const DocumentoLista& documento, bool imprimindo,
                      std::function<void(const ResultadoImpressao&)> depois,
                      std::function<void(std::exception_ptr)> falha = {});
    // Records the current document as printed, commits, and reopens the list on the same document; a
    // reopen that fails after the status was written fails with db::RefreshError.
    void imprimirstatus();
    // The same for a document noted earlier, wherever the list stands now: "Imprimir" records the
    // document it printed even when a pass moved the list while its print dialog waited. `depois` runs
    // once the list is in again.
    void imprimirstatus(const DocumentoLista& documento, db::WhenDone depois = {});
    DocumentoLista documentoAtual() const;

    // The automatic pass: every listed document not yet printed is claimed, printed, and given back
    // when its print did not go out, in the list's order. It goes on from one step to the next as the
    // list and the client list come in, so it may end after this returns; it never throws: failures
    // go to `avisos.falha`. Asked for while a pass is under way (a tick inside a print dialog, or one
    // that comes while the list is still being read), it does nothing: the pass under way reads the
    // list, and no second reading starts.
    void passagemAutomatica();
    bool passando() const { return passando_; }

    // Listed documents not printed yet, as the list stands.
    int naoImpressosListados() const;
    // "Impressão Automática" ticked: the passes take every waiting document, or only those that arrive
    // from now on; documents left aside are tried again.
    void ligarAutomatica(Pendentes quais);
    // Unticked: a running pass stops once the document being printed is done.
    void desligarAutomatica();
    // Documents left aside after failing are tried again by the next pass.
    void tentarNovamente();

    // The installment text of a sales document (empty without receivables).
    QString MontarParcelasContaReceber(qint64 AIdNfVenda, Money ATotal, const QString& AFormaPag,
                                       const QDateTime& ADataEmissao);

private:
    using Chave = QPair<qint64, QString>;
    struct Pendente {
        DocumentoLista documento;
        QString nome;
    };
    // The last documents listed when the operator chose to print only new ones.
    struct Limite {
        qint64 venda = 0;   // tb_nfvenda
        qint64 pedido = 0;  // tb_pedido_venda ("OR")
    };

    void executar(ResultadoImpressao& resultado);
    // The log's record of a print that went out or did not; `erro` is why it failed.
    void registrar(const ResultadoImpressao& resultado, const QString& erro);
    static qint64 idDocumento(const QVariant& id);
    static Chave chave(const DocumentoLista& documento);
    void aplicar(const EscolhaModelo& escolha, const ConfiguracaoImpressao& config, db::DataSet& consulta,
                 bool orcamento);

    // Reads the client list afresh and then runs `depois`, in which the dispatcher takes that reading
    // as its own.
    void depoisDeLerClientes(db::WhenDone depois);
    // Opens the list again with its last query, makes `documento` current again when it is still
    // listed (the first row otherwise), then runs `depois`.
    void reabrirLista(const DocumentoLista& documento, db::WhenDone depois, db::Reading como);
    bool localizar(const DocumentoLista& documento);
    QList<Pendente> pendentes();
    bool novo(const DocumentoLista& documento) const;
    // Marks the document printed unless it already is: nothing when it is printed, or when another
    // workstation holds its row (it is printing it). Gives the status it had before.
    std::optional<QVariant> reivindicar(const DocumentoLista& documento);
    void devolver(const DocumentoLista& documento, const QVariant& anterior);

    // The pass's steps: the next document of the queue, its claim and print, and the list read again on
    // the operator's row before the one after.
    void proximoDaPassagem();
    void imprimirNaPassagem(const Pendente& pendente, const DocumentoLista& doOperador);
    void imprimirReivindicado(const Pendente& pendente, const QVariant& anterior, const DocumentoLista& doOperador);
    // Gives the claim back when nothing went out; the failure's text, or nothing.
    QString concluirReivindicado(const Pendente& pendente, const QVariant& anterior,
                                 const std::optional<ResultadoImpressao>& resultado, QString erro);
    void depoisDoDocumento(const DocumentoLista& doOperador);
    void passo(const std::function<void()>& corpo);
    void listaNaoLida(std::exception_ptr erro);
    void encerrarPassagem();
    void falhou(const Pendente& pendente, const QString& erro);
    void avisar(const QString& texto);

    ContextoImpressao c_;
    bool passando_ = false;
    bool naPassagem_ = false;  // the dispatcher runs for the automatic pass
    bool parar_ = false;
    // The pass under way: its queue, read from the list when the pass began, and how far it has gone.
    QList<Pendente> fila_;
    qsizetype feitos_ = 0;
    // The client list was read afresh just before the dispatcher runs.
    bool clientesLidos_ = false;
    std::optional<Limite> soNovos_;
    QHash<Chave, int> falhas_;
};

}  // namespace printing
