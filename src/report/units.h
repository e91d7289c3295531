#pragma once

#include <QColor>
#include <QString>

namespace report {

// Templates keep page sizes in millimetres and everything else in pixels at 96 per inch.
inline constexpr double kPixelsPerMm = 96.0 / 25.4;

inline double mmToPx(double mm) {
    return mm * kPixelsPerMm;
}
inline double pxToMm(double px) {
    return px / kPixelsPerMm;
}

// Numbers in templates come with a comma or a point as decimal separator and may carry an exponent
// ("-2,685E-5"). Returns `fallback` for anything that is not a number.
double parseNumber(const QString& text, double fallback = 0.0, bool* ok = nullptr);

// "True"/"False" as the designer writes them; anything else gives `fallback`.
bool parseBool(const QString& text, bool fallback);

// A decimal colour value in the designer's byte order (0x00BBGGRR). Negative values are system colours:
// as text colour they read black, as a fill they read as `systemFill`. clNone gives an invalid colour.
QColor colorFromValue(const QString& text, const QColor& systemColor, const QColor& fallback);

}  // namespace report
