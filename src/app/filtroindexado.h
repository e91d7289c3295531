#pragma once

#include <QString>

namespace app {

// The item of "Filtro Indexado" that a stored `filtro_index` selects: empty gives item 0, a whole
// number above 1 gives item 1, a negative one no item (-1). Any other text fails with
// "'<text>' is not a valid integer value".
int itemFiltroIndexado(const QString& salvo);

}  // namespace app
