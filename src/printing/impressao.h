#pragma once

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "printing/money.h"
#include "printing/templatechoice.h"

namespace db {
class DataSet;
class IniFile;
class Transaction;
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
    db::DataSet& qryNfSaidaGrade;  // the document list: its current row is the document in hand
    DadosRelatorio& dados;
    report::Report& fRelPadrao;
    // Reads go through the main transaction; every write runs in a short transaction of its own on the
    // same connection and is committed at once.
    db::Transaction& tr;
    SaidaRelatorio& saida;
    QString pastaRel;                            // the templates' folder ("rel" beside the program)
    std::function<bool()> selecionarImpressora;  // "Selecionar Impressora" is ticked
    QLocale locale = QLocale::system();
};

// A document of the list as noted from its row. Identifier and kind name it together: an order and a
// sales document may share an identifier.
struct DocumentoLista {
    QVariant id;  // ID_NFVENDA; null when the list had no current row
    QString fim;  // FIM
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
    // Between two documents: the window may let the operator act (untick the box, pick a row).
    std::function<void()> entreDocumentos;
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
    // Records the current document as printed, commits, and reopens the list on the same document; a
    // reopen that fails after the status was written throws db::RefreshError.
    void imprimirstatus();
    // The same for a document noted earlier, wherever the list stands now: "Imprimir" records the
    // document it printed even when a pass moved the list while its print dialog waited.
    void imprimirstatus(const DocumentoLista& documento);
    DocumentoLista documentoAtual() const;

    // One automatic pass: every listed document not yet printed is claimed, printed, and given back
    // when its print did not go out. It never throws: failures go to `avisos.falha`.
    // A tick that comes while a pass is running (inside a print dialog, say) is skipped.
    void Timer1Timer();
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

    ResultadoImpressao executar();
    static qint64 idDocumento(const QVariant& id);
    static Chave chave(const DocumentoLista& documento);
    void aplicar(const EscolhaModelo& escolha, const ConfiguracaoImpressao& config, db::DataSet& consulta,
                 bool orcamento);

    // Closes and opens the list with its last query, then makes `documento` current again when it is
    // still listed (the first row otherwise).
    void reabrirLista(const DocumentoLista& documento);
    bool localizar(const DocumentoLista& documento);
    QList<Pendente> pendentes();
    bool novo(const DocumentoLista& documento) const;
    // Marks the document printed unless it already is: nothing when it is printed, or when another
    // workstation holds its row (it is printing it). Gives the status it had before.
    std::optional<QVariant> reivindicar(const DocumentoLista& documento);
    void devolver(const DocumentoLista& documento, const QVariant& anterior);
    // False when the list could not be read again: the pass ends.
    bool imprimirNaPassagem(const Pendente& pendente);
    // Claims the current document, prints it, and gives the claim back when nothing went out. Gives
    // the failure's text, or nothing.
    QString imprimirReivindicado(const Pendente& pendente);
    void falhou(const Pendente& pendente, const QString& erro);
    void avisar(const QString& texto);

    ContextoImpressao c_;
    bool passando_ = false;
    bool parar_ = false;
    std::optional<Limite> soNovos_;
    QHash<Chave, int> falhas_;
};

}  // namespace printing
