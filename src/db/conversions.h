#pragma once

#include <QLocale>
#include <QString>
#include <optional>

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

}  // namespace db
