#pragma once

#include <QString>
#include <optional>

#include "printing/money.h"

namespace indexing {

// One item of a sales document as its index row takes it: ten-thousandths, exact, as the database
// keeps them.
struct ItemDocumento {
    printing::Money qtd = 0;
    printing::Money total = 0;
    printing::Money frete = 0;
    printing::Money seguro = 0;
    printing::Money despesa = 0;
    printing::Money desconto = 0;
};

// What the index row receives, as decimal texts with a point. Each is exact or, for the unit price, cut
// (never rounded) past enough places that the database's own rounding to its two places comes out as
// it would for the exact quotient: a half cent is never lost to a binary fraction.
struct ValoresIndice {
    QString qt;
    QString vlrUnit;  // the item's total over its quantity
    QString total;    // the item's amount with freight, insurance and expenses, less its discount
};

// Nothing for an item without quantity (also the empty item of a document that has none): it has no
// unit price, so it gives no index row.
std::optional<ValoresIndice> valoresIndice(const ItemDocumento& item);

// `valor` / 10^casas written with a point and exactly `casas` places: textoDecimal(-12345, 4) is "-1.2345".
QString textoDecimal(qint64 valor, int casas);

}  // namespace indexing
