#pragma once

#include <QString>

namespace db {
class Connection;
class DataSet;
}  // namespace db
namespace report {
class Report;
}

namespace indexing {

// The template of the index print, in the templates' folder.
inline constexpr char kModeloIndice[] = "frelindexgeral.fr3";

// The identifier of the current index of the list; 0 when the list holds none.
qint64 indiceAtual(const db::DataSet& FDQuery1);

// Reads the items of the current index of the list (none when the list is empty).
void abrirItens(db::DataSet& FDQuery2, const db::DataSet& FDQuery1);

// Deletes the current index, its items and then its parent row in one transaction, committed once, then
// reopens the index list (the newest becomes current) and the items list with the index it already had.
// A refused delete deletes nothing; both lists are read again all the same and the database's error
// goes on. Lists that cannot be read again after the delete: a db::RefreshError.
void apagarIndice(db::Connection& FDConnection1, db::DataSet& FDQuery1, db::DataSet& FDQuery2);

// Reads the print data of the current index and loads the index template into the report object in
// place of whatever it held, its job named after the index. A missing template leaves the report empty.
void carregarImpressaoIndice(db::DataSet& FDQuery3, const db::DataSet& FDQuery1, report::Report& fRelPadrao,
                             const QString& pastaRel);

}  // namespace indexing
