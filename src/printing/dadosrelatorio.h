#pragma once

#include "db/dataset.h"
#include "printing/fonterelatorio.h"

namespace db {
class Transaction;
}
namespace report {
class Report;
}

namespace printing {

// The queries that report templates read, their look-up columns and when each one opens. All run on
// the main connection and only read.
class DadosRelatorio {
public:
    explicit DadosRelatorio(db::Transaction& tr);

    // Look-up lists: clients (reopened at every print) and products (opened once at start-up).
    db::DataSet qryConcatClientes;
    db::DataSet qryProdutos;
    // The document queries; the dispatcher sets their text before every open.
    db::DataSet qryNfSaida;
    db::DataSet qryOrcamento;
    // The shop's data: opened the first time a template reads it, then kept open.
    db::DataSet qryDadosEmitente;
    // The payment queries of the sales document. Each follows the document that qryNfSaida holds, but
    // runs only when a template reads it: qryParcelasSaidan alone reads every receivable of the database
    // (its outer join keeps it from using the document's key), and most templates read none of them.
    db::DataSet qryParcelasSaida;
    db::DataSet qryNfSaidaFormPag;
    db::DataSet qryParcelasSaidan;

    FonteRelatorio fRelNfSaida{qryNfSaida};
    FonteRelatorio fRelDbOrc{qryOrcamento};
    FonteRelatorio fRelDbEmitente{qryDadosEmitente};
    FonteRelatorio fdbRelParcSai{qryParcelasSaida};
    FonteRelatorio frxformpag{qryNfSaidaFormPag};
    FonteRelatorio fdbrelparcsain{qryParcelasSaidan};

    // Makes every data set known to the report engine under its name.
    void registrar(report::Report& relatorio);

    // Hands the three payment queries the document that qryNfSaida now holds; each opens for it when a
    // template first reads it.
    void qryNfSaidaAfterOpen(db::DataSet& dataSet);

private:
    struct Pagamento {
        db::DataSet* consulta;
        quint64 aberturaDoDocumento = 0;  // the qryNfSaida opening it was last opened for
    };
    void abrirPagamento(Pagamento& pagamento);

    QVariant documentoPagamentos_;
    quint64 aberturasNfSaida_ = 0;
    Pagamento parcelasSaida_{&qryParcelasSaida};
    Pagamento formPag_{&qryNfSaidaFormPag};
    Pagamento parcelasSaidan_{&qryParcelasSaidan};
};

}  // namespace printing
