#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <functional>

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

// Previewing and printing the current document, recording it as printed, and the automatic pass.
class Impressao {
public:
    explicit Impressao(ContextoImpressao contexto);

    // True: the next dispatcher run prints; false: it previews. Cleared by every run.
    bool imprimir = false;

    // Previews or prints the document at the current row of the document list.
    void imprimirdocs();
    // Records the current document as printed, commits, and reopens the list.
    void imprimirstatus();
    // The same for a document noted earlier, wherever the list stands now: "Imprimir" records the
    // document it printed even when a pass moved the list while its print dialog waited.
    void imprimirstatus(const DocumentoLista& documento);
    DocumentoLista documentoAtual() const;
    // One automatic pass: every listed document not yet printed is recorded and printed.
    // A tick that comes while a pass is running (inside a print dialog, say) is skipped.
    void Timer1Timer();

    // The installment text of a sales document (empty without receivables).
    QString MontarParcelasContaReceber(qint64 AIdNfVenda, Money ATotal, const QString& AFormaPag,
                                       const QDateTime& ADataEmissao);

    bool passando() const { return passando_; }

private:
    void executar();
    static qint64 idDocumento(const QVariant& id);
    void aplicar(const EscolhaModelo& escolha, const ConfiguracaoImpressao& config, db::DataSet& consulta,
                 bool orcamento);

    ContextoImpressao c_;
    bool passando_ = false;
};

}  // namespace printing
