#pragma once

#include <QString>

#include "printing/money.h"

namespace printing {

// Words for 1 to 999 ("cento e vinte e três"); empty for 0 and below.
QString Ate999(qint64 n);

// The amount in Brazilian Portuguese words, in reais and centavos, for the variable `extenso` of the
// dot-matrix templates. Negative amounts give the empty text, except those that round to zero.
QString ValorPorExtenso(Money valor);

}  // namespace printing
