/*
 * Maps a stored filter index to a combo item: 0 and 1 stay as they are, anything above 1 becomes
 * 1, and any negative becomes -1.
 */
#include "app/filtroindexado.h"

#include <stdexcept>

#include "db/conversions.h"

namespace app {

int itemFiltroIndexado(const QString& salvo) {
    if (salvo.isEmpty()) return 0;
    const std::optional<qint64> n = db::parseStrictInteger(salvo);
    if (!n) throw std::runtime_error(db::invalidIntegerMessage(salvo).toStdString());
    if (*n < 0) return -1;
    return *n > 1 ? 1 : static_cast<int>(*n);
}

}  // namespace app
