#include "browser/marcacao.h"

#include "db/dataset.h"

namespace browser {

bool documentoMarcado(const db::DataSet& lista, int linha) {
    if (!lista.isOpen()) return false;
    const int coluna = lista.fieldIndex(QStringLiteral("MARCADO"));
    return coluna >= 0 && !lista.isNull(linha, coluna) && lista.asInteger(linha, coluna) == 1;
}

}  // namespace browser
