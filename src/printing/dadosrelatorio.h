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
    // The payment queries of the sales document, reopened every time qryNfSaida opens.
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

    // Opens the three payment queries for the document that qryNfSaida now holds.
    void qryNfSaidaAfterOpen(db::DataSet& dataSet);
};

}  // namespace printing
