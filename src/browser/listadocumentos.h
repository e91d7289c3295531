#pragma once

#include <QtGlobal>
#include <QString>

namespace db {
class DataSet;
}

namespace browser {

// Declares the fields of the document list (`qryNfSaidaGrade`): titles, widths, hidden columns and
// the money format, in the grid's order; and runs its every opening through a bound (listalimitada.h).
void configurarListaDocumentos(db::DataSet& lista);

// The number by which the operator knows the document of a list row: its NF_NUMERO as the grid shows it,
// or its identifier while it has no number yet (0), as its print does.
qint64 numeroDocumento(const db::DataSet& lista, int linha);

// What the list holds, for the status bar: "Nenhum documento encontrado", "37 documentos", or, when it
// holds as many rows as its text lets it ("first 100"), "100 documentos mais recentes": there may be
// older ones. Empty while the list is closed (never opened, or its last opening failed).
QString estadoListaDocumentos(const db::DataSet& lista);

}  // namespace browser
