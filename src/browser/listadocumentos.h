#pragma once

#include <QtGlobal>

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

}  // namespace browser
