#pragma once

#include <QDate>
#include <QString>

#include "browser/pesquisadocumentos.h"

namespace testsupport {

// The filters of the "Pedidos" tab as the radio groups and pickers stand, in their order on the window.
// The client's name compares as on the fixture database, whose WIN1252 columns have WIN_PTBR; an empty
// `collation` compares it plainly.
inline browser::FiltrosDocumentos filtros(const char* texto, int tipoPesquisa, int tipoDocumento, int indexado,
                                          int datas = 0, QDate de = {}, QDate ate = {},
                                          const char* collation = "WIN_PTBR") {
    browser::FiltrosDocumentos f;
    f.textoPesquisa = QString::fromUtf8(texto);
    f.tipoPesquisa = tipoPesquisa;
    f.tipoDocumento = tipoDocumento;
    f.filtroIndexado = indexado;
    f.datas = datas;
    f.dataInicial = de;
    f.dataFinal = ate;
    f.collationCliente = QString::fromLatin1(collation);
    return f;
}

}  // namespace testsupport
