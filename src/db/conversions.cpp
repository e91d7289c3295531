#include "db/conversions.h"

#include <algorithm>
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

namespace {

// ASCII digits in the locale's own.
QString localDigits(const QString& ascii, const QLocale& locale) {
    const QString zero = locale.zeroDigit();
    if (zero.size() != 1 || zero == QLatin1String("0")) return ascii;
    QString out(ascii);
    for (QChar& c : out) c = QChar(static_cast<char16_t>(zero.at(0).unicode() + (c.unicode() - u'0')));
    return out;
}

// Adds one to a string of ASCII digits.
void incrementDigits(QString& digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(static_cast<char16_t>(digits[i].unicode() + 1));
            return;
        }
        digits[i] = u'0';
    }
    digits.prepend(u'1');
}

struct DecimalText {
    bool negative = false;
    QString whole;     // ASCII digits, at least one
    QString fraction;  // ASCII digits
};

DecimalText decimalText(qint64 units, int scale, int decimals) {
    scale = qMax(0, scale);
    // The magnitude as unsigned, so the lowest int64 has one too.
    const quint64 magnitude = units < 0 ? quint64{0} - static_cast<quint64>(units) : static_cast<quint64>(units);
    QString digits = QString::number(magnitude).rightJustified(scale + 1, u'0');
    if (decimals >= 0 && scale > decimals) {
        // Half away from zero on the magnitude: the first digit dropped decides.
        const bool up = digits.at(digits.size() - scale + decimals) >= u'5';
        digits.chop(scale - decimals);
        if (up) incrementDigits(digits);
        scale = decimals;
    }
    DecimalText t;
    t.whole = digits.left(digits.size() - scale);
    t.fraction = digits.right(scale);
    if (decimals >= 0) {
        t.fraction = t.fraction.leftJustified(decimals, u'0');
    } else {
        while (t.fraction.endsWith(u'0')) t.fraction.chop(1);
    }
    const bool zero = std::all_of(t.whole.cbegin(), t.whole.cend(), [](QChar c) { return c == u'0'; }) &&
                      std::all_of(t.fraction.cbegin(), t.fraction.cend(), [](QChar c) { return c == u'0'; });
    t.negative = units < 0 && !zero;
    return t;
}

QString unsignedText(const DecimalText& t, bool grouped, const QLocale& locale) {
    QString whole = localDigits(t.whole, locale);
    if (grouped) {
        // Every whole part fits 64 bits unsigned (the rounding adds a digit at most to 19).
        bool ok = false;
        const qulonglong value = t.whole.toULongLong(&ok);
        if (ok) whole = locale.toString(value);
    }
    if (t.fraction.isEmpty()) return whole;
    return whole + locale.decimalPoint() + localDigits(t.fraction, locale);
}

}  // namespace

QString formatExactDecimal(qint64 units, int scale, int decimals, const QLocale& locale) {
    const DecimalText t = decimalText(units, scale, decimals);
    const QString text = unsignedText(t, decimals >= 0, locale);
    return t.negative ? locale.negativeSign() + text : text;
}

QString formatExactCurrency(qint64 units, int scale, const QLocale& locale) {
    const DecimalText t = decimalText(units, scale, 2);
    // Qt lays out a currency amount only from a double or a whole number: lay out one, with its sign,
    // and put the exact amount where its digit stands.
    QString layout = locale.toCurrencyString(qlonglong{t.negative ? -1 : 1});
    const QString one = locale.toString(qlonglong{1});
    const qsizetype at = layout.lastIndexOf(one);
    if (at < 0) return formatExactDecimal(units, scale, 2, locale);
    return layout.replace(at, one.size(), unsignedText(t, true, locale));
}

std::optional<std::pair<qint64, int>> shortestDecimal(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(u'.');
    const int scale = point < 0 ? 0 : static_cast<int>(text.size() - point - 1);
    bool ok = false;
    const qint64 units = QString(text).remove(u'.').toLongLong(&ok);
    if (!ok || scale > 18) return std::nullopt;
    return std::make_pair(units, scale);
}

}  // namespace db
