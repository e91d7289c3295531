#pragma once

#include <QtGlobal>

namespace printing {

// Money as the data sets deliver it: a signed count of ten-thousandths, so sums and roundings stay exact.
using Money = qint64;

inline constexpr qint64 kMoneyScale = 10000;

}  // namespace printing
