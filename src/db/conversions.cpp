#include "db/conversions.h"

#include <cmath>

namespace db {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Copies the digits at text[pos...] into out and returns how many there were.
qsizetype takeDigits(const QString& text, qsizetype& pos, QByteArray& out) {
    const qsizetype start = pos;
    while (pos < text.size() && isAsciiDigit(text[pos])) out.append(static_cast<char>(text[pos++].unicode()));
    return pos - start;
}

void takeSign(const QString& text, qsizetype& pos, QByteArray& out) {
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        out.append(static_cast<char>(text[pos++].unicode()));
}

}  // namespace

std::optional<qint64> parseStrictInteger(const QString& text) {
    qsizetype pos = 0;
    QByteArray plain;
    takeSign(text, pos, plain);
    if (takeDigits(text, pos, plain) == 0 || pos != text.size()) return std::nullopt;
    bool ok = false;
    const qint64 value = plain.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;  // out of range
    return value;
}

QString invalidIntegerMessage(const QString& text) {
    return u'\'' + text + QStringLiteral("' is not a valid integer value");
}

std::optional<double> parseRegionalDecimal(const QString& text, const QLocale& locale) {
    const QString separator = locale.decimalPoint();
    qsizetype pos = 0;
    QByteArray plain;  // the same number in the C locale's spelling
    takeSign(text, pos, plain);
    qsizetype digits = takeDigits(text, pos, plain);
    if (!separator.isEmpty() && QStringView(text).sliced(pos).startsWith(separator)) {
        pos += separator.size();
        plain.append('.');
        digits += takeDigits(text, pos, plain);
    }
    if (digits == 0) return std::nullopt;
    if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E')) {
        ++pos;
        plain.append('e');
        takeSign(text, pos, plain);
        if (takeDigits(text, pos, plain) == 0) return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString invalidFloatMessage(const QString& text) {
    return u'\'' + text + QStringLiteral("' is not a valid floating point value");
}

}  // namespace db
