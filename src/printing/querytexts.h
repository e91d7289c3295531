#pragma once

#include <QString>

#include "printing/templatechoice.h"

namespace printing {

// The query texts as the database and the templates expect them; kept verbatim, blanks included,
// since the duplicated column names that templates read depend on them. Texts of several lines
// join their lines with a line feed.

// Kind "OR" with the check list: one row per order item and lot, ordered by item and lot number.
extern const char kSqlOrcamentoComLotes[];

// Kind "OR" otherwise: the lot table joins on a condition never true, so each item gives one row
// with the same columns and empty lots.
extern const char kSqlOrcamento[];

// Other kinds with the check list: one row per item and lot, ordered by item number and lot number.
extern const char kSqlNfSaidaComLotes[];

// Other kinds otherwise: empty lot columns, one row per item, in no fixed order.
extern const char kSqlNfSaida[];

// The client list that the client look-up columns read, reopened at every print.
extern const char kSqlConcatClientes[];

// The product list of the `descprod` look-up, opened once at start-up.
extern const char kSqlProdutos[];

// The shop's own data and footer message (data set fRelDbEmitente).
extern const char kSqlDadosEmitente[];

// Payment means of a sales document with their installment plan (data set fdbRelParcSai).
extern const char kSqlParcelasSaida[];

// Payment means of a sales document with their description (data set frxformpag).
extern const char kSqlNfSaidaFormPag[];

// Receivables linked to a sales document (data set fdbrelparcsain).
extern const char kSqlParcelasSaidan[];

// The receivables of the installment text, by ascending due date.
extern const char kSqlParcelasContaReceber[];

// The text of the document query that a choice names (Orcamento: qryOrcamento, NfSaida: qryNfSaida).
// The sales texts come in the faster form of consultarapida.h, which gives the same rows.
QString textoConsulta(ConsultaDocumento consulta);

}  // namespace printing
