#pragma once

namespace db {
class DataSet;
}

namespace browser {

// Declares the fields of the document list (`qryNfSaidaGrade`): titles, widths, hidden columns and
// the money format, in the grid's order; and runs its every opening through a bound (listalimitada.h).
void configurarListaDocumentos(db::DataSet& lista);

}  // namespace browser
