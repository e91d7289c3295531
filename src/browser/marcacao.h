#pragma once

namespace db {
class DataSet;
}

namespace browser {

// Whether a row of the document list is of a marked document (`MARCADO` 1). Reads only the fetched
// row, so cell painting may ask it for every cell.
bool documentoMarcado(const db::DataSet& lista, int linha);

}  // namespace browser
