#pragma once

#include "report/objects.h"
#include "report/value.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace report {

// The designer's number and date pictures, with separators from the given locale. Numbers round half
// away from zero; exact decimals stay exact.
QString formatFloat(const QString& picture, const Value& value, const QLocale& locale);  // "#,##0.00"
QString formatFloat(const QString& picture, double value, const QLocale& locale);
QString formatDateTime(const QString& picture, const QDateTime& value, const QLocale& locale);  // "dd/mm/yyyy"
// A printf-like format as display formats use it: "%2.2n", "%2.2m", "%d", "%g", "R$ %2.2n".
QString formatPercent(const QString& format, const Value& value, const QLocale& locale);

// The text of a value under a text object's display format. `hideZeros` prints a numeric zero as nothing.
QString applyDisplayFormat(const DisplayFormat& format, const Value& value, const QLocale& locale, bool hideZeros);

}  // namespace report
