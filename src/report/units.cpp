/*
 * Parses the templates' text values: numbers with either decimal separator, True/False, and
 * colours stored as integers.
 */
#include "report/units.h"

#include <cmath>

namespace report {

double parseNumber(const QString& text, double fallback, bool* ok) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool good = false;
    const double v = t.toDouble(&good);
    if (ok) *ok = good && std::isfinite(v);
    return good && std::isfinite(v) ? v : fallback;
}

bool parseBool(const QString& text, bool fallback) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    return fallback;
}

QColor colorFromValue(const QString& text, const QColor& systemColor, const QColor& fallback) {
    static constexpr qint64 kClNone = 536870911;  // 0x1FFFFFFF
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok) return fallback;
    if (v == kClNone) return QColor();
    if (v < 0) return systemColor;
    // The low byte is red: 255 gives pure red and 16711680 pure blue.
    const int r = int(v & 0xFF);
    const int g = int((v >> 8) & 0xFF);
    const int b = int((v >> 16) & 0xFF);
    return QColor(r, g, b);
}

}  // namespace report
