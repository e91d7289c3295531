#pragma once

#include <QLocale>
#include <QString>
#include <optional>
#include <utility>

namespace db {

// Strict whole number: an optional sign and decimal digits, nothing else (no blanks, no hex), within
// the 64-bit range. Callers that read from a settings file get the value already trimmed.
std::optional<qint64> parseStrictInteger(const QString& text);
// "'abc' is not a valid integer value"
QString invalidIntegerMessage(const QString& text);

// Strict decimal number written with the locale's decimal separator: "2,5" under pt_BR is 2.5, "2.5"
// there is not a number, and neither is "" nor a text with blanks or thousands separators. An
// exponent ("1,5E3") is accepted, as the workstation's own conversion accepts it.
std::optional<double> parseRegionalDecimal(const QString& text, const QLocale& locale);
// "'abc' is not a valid floating point value"
QString invalidFloatMessage(const QString& text);

// An exact decimal, `units` x 10^-scale (scale >= 0), in the locale's digits and separators. With
// `decimals` >= 0: that many places, rounded half away from zero on the exact value, thousands grouped,
// as printed documents write amounts ("1.234,57"; 2,6750 gives "2,68"). With `decimals` < 0: every place
// it has but trailing zeros, no grouping ("2,675").
QString formatExactDecimal(qint64 units, int scale, int decimals, const QLocale& locale);
// The same amount with two places in the locale's currency layout ("R$ 2,68", "-R$ 2,68").
QString formatExactCurrency(qint64 units, int scale, const QLocale& locale);
// A binary double as the exact decimal it was written as (its shortest text: 2.675 stands for 2,675,
// not for the 2,67499... it holds); nullopt when that has more digits than 64 bits hold.
std::optional<std::pair<qint64, int>> shortestDecimal(double value);

}  // namespace db
