#pragma once

#include <QString>

namespace printing {

// The name a print job carries in the printer's queue, so the operator can tell the jobs apart:
// "Orçamento 307" for kind "OR", "NF 5112" for kind "NF", "Pedido 2003" for every other kind. A
// document without a number yet (0) goes by its identifier, as the printed document itself does.
QString nomeDocumento(const QString& fim, qint64 numero, qint64 id);

// The same for the print of an index: "Índice 12".
QString nomeIndice(qint64 id);

}  // namespace printing
