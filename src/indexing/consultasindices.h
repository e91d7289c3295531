#pragma once

#include <QString>

namespace db {
class DataSet;
}

namespace indexing {

// The statements of the index tables as the database expects them. Texts of several lines join their
// lines with a line feed.

// The new index, `descricao` as typed; the database gives it its identifier.
extern const char kSqlInsereIndice[];

// One item of the index.
extern const char kSqlInsereItem[];

// Fixed texts completed by an integer identifier in decimal digits.
extern const char kSqlRecalculaTotais[];  // followed by the index
extern const char kSqlMarcaIndexado[];    // followed by the document
extern const char kSqlApagaItens[];       // followed by the index
extern const char kSqlApagaIndice[];      // followed by the index

// The index list (FDQuery1), newest first.
extern const char kSqlIndices[];
// The items of one index (FDQuery2), summed per product and unit price.
extern const char kSqlItensIndice[];
// The print data of one index (FDQuery3), one row per product and unit price.
extern const char kSqlImpressaoIndice[];

// One sales document with its items, one row per item (one row with empty item columns when the
// document has none): the print's own sales query (printing::kSqlNfSaida) as the program runs it, its
// sums and receivable summary filtered by the document, so a walk over many documents is not one scan
// of every receivable per document.
QString textoDocumento();

// Declares the statements and the grid columns of the three index queries.
void configurarListasIndices(db::DataSet& FDQuery1, db::DataSet& FDQuery2, db::DataSet& FDQuery3);

}  // namespace indexing
