/*
 * Turns report values into display text: numbers through FormatFloat pictures or printf-like
 * specs, dates through letter pictures, and booleans through a two-word list. applyDisplayFormat
 * picks the path from the display format's kind and the value's type. formatFloat splits a picture
 * into positive, negative and zero sections and hands one of them to formatFloatSection, which
 * reads the picture and builds the digits with groupedFixed. Number carries each value either as
 * an exact decimal or as a double, so whole numbers, decimals and numeric text round on exact
 * digits. Scientific pictures and %e/%g always go through a double.
 */
#include "report/formatter.h"

#include <QStringList>
#include <cmath>
#include <optional>

namespace report {
namespace {

// A null QChar for any index outside the string, so a look-ahead past the end matches no picture
// character.
QChar charAt(const QString& s, qsizetype i) {
    return i >= 0 && i < s.size() ? s[i] : QChar();
}

// A number as formats read it: exact whenever the value is (whole numbers, decimals, numeric text),
// binary floating point only for doubles.
struct Number {
    // Set for every non-double value whose toDecimal gives a result; when it is empty, `real`
    // holds the value instead.
    std::optional<Decimal> exact;
    double real = 0;

    static Number of(const Value& v) {
        Number n;
        if (!v.isReal()) n.exact = v.toDecimal();
        if (!n.exact) n.real = v.toDouble();
        return n;
    }
    bool isFinite() const { return exact || std::isfinite(real); }
    bool isZero() const { return exact ? exact->isZero() : real == 0; }
    bool isNegative() const { return exact ? exact->isNegative() : real < 0; }
    double toDouble() const { return exact ? exact->toDouble() : real; }
    // A copy with the sign dropped. When negated() gives nothing for an exact value, the copy
    // switches to a double of the opposite sign, so only that value loses exactness.
    Number magnitude() const {
        Number n = *this;
        if (exact && exact->isNegative()) {
            if (auto m = exact->negated())
                n.exact = m;
            else
                n.exact.reset(), n.real = -exact->toDouble();
        } else if (!exact) {
            n.real = std::abs(real);
        }
        return n;
    }
    // Digits of the value at `decimals` places, from the exact rounding or the binary one,
    // according to which part is set.
    FixedDigits fixed(int decimals) const {
        return exact ? fixedDigits(*exact, decimals) : fixedDigits(real, decimals);
    }
};

// Fixed notation rounded half away from zero, with the locale's separators.
QString groupedFixed(const Number& n, int decimals, bool grouping, const QLocale& locale, bool withSign = true) {
    // Infinities and NaN print as QString::number gives them, without separators; an exact value
    // always counts as finite.
    if (!n.isFinite()) return QString::number(n.real);
    // Decimals are held within 0..18, so a picture with more places still prints at most 18.
    const FixedDigits f = n.fixed(std::clamp(decimals, 0, 18));
    QString whole = f.whole;
    if (grouping) {
        const QString separator = locale.groupSeparator();
        // Separators go in from the right every three digits: "1234567" gets them at 4 and then at
        // 1, giving "1,234,567" with a comma separator. The sign is not in `whole`; it is added
        // below from f.negative.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, separator);
    }
    // Without withSign the caller prints the sign itself, as the currency spec does.
    QString out = withSign && f.negative ? locale.negativeSign() + whole : whole;
    if (!f.fraction.isEmpty()) out += locale.decimalPoint() + f.fraction;
    return out;
}

// One section of a FormatFloat picture, without its sign.
QString formatFloatSection(const QString& section, const Number& value, const QLocale& locale) {
    QString prefix, suffix;
    // intZeros counts '0' before the point (minimum whole digits). maxDec counts every '0' and '#'
    // after the point and minDec the places up to the last '0', so "0.0#" gives minDec 1 and
    // maxDec 2, and "0.#0" gives 2 and 2.
    int intZeros = 0, minDec = 0, maxDec = 0;
    bool grouping = false, seenPoint = false, seenDigit = false, scientific = false;
    int expDigits = 0;
    // Set once anything follows the placeholders; from then on digits, points and commas are
    // copied into the suffix literally.
    bool afterNumber = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        // A quoted run is copied without its quotes to the prefix or suffix; an unclosed quote
        // takes the rest of the section.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(c, i + 1);
            const QString lit = section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            (seenDigit ? suffix : prefix) += lit;
            if (seenDigit) afterNumber = true;
            i = end < 0 ? section.size() : end;
            continue;
        }
        if (!afterNumber && (c == QLatin1Char('0') || c == QLatin1Char('#'))) {
            seenDigit = true;
            if (seenPoint) {
                ++maxDec;
                if (c == QLatin1Char('0')) minDec = maxDec;
            } else if (c == QLatin1Char('0')) {
                ++intZeros;
            }
            continue;
        }
        if (!afterNumber && c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            seenDigit = true;
            continue;
        }
        // A comma anywhere before the point turns grouping on and is not printed itself.
        if (!afterNumber && c == QLatin1Char(',') && !seenPoint) {
            grouping = true;
            continue;
        }
        // E+ or E- after a placeholder selects scientific notation. The zeros after the sign are
        // counted, and `i` steps back one at the end because the for loop advances it.
        if (seenDigit && !afterNumber && (c == QLatin1Char('E') || c == QLatin1Char('e')) &&
            (charAt(section, i + 1) == QLatin1Char('+') || charAt(section, i + 1) == QLatin1Char('-'))) {
            scientific = true;
            i += 2;
            while (i < section.size() && section[i] == QLatin1Char('0')) {
                ++expDigits;
                ++i;
            }
            --i;
            afterNumber = true;
            continue;
        }
        // Any other character is literal: before the first placeholder it joins the prefix; after
        // one it joins the suffix and ends the number part.
        if (seenDigit) {
            afterNumber = true;
            suffix += c;
        } else {
            prefix += c;
        }
    }
    // A section without placeholders prints only its literal text and ignores the value.
    if (!seenDigit) return prefix + suffix;
    QString number;
    if (scientific) {
        QLocale l = locale;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        // Scientific output goes through a double with maxDec decimals in the mantissa, even for
        // exact values.
        number = l.toString(value.toDouble(), 'E', maxDec);
    } else {
        // Rounded to the full decimal count; optional places are trimmed below.
        number = groupedFixed(value, maxDec, grouping, locale);
        // Optional decimals ('#') drop their trailing zeros.
        if (maxDec > minDec) {
            const QString point = locale.decimalPoint();
            qsizetype dot = number.lastIndexOf(point);
            if (dot >= 0) {
                qsizetype keep = number.size();
                while (keep > dot + 1 + minDec && number[keep - 1] == QLatin1Char('0')) --keep;
                if (keep == dot + 1) keep = dot;
                number.truncate(keep);
            }
        }
        // '#' in the whole part means no leading zero: "#.##" prints 0.5 as ",5".
        if (intZeros == 0) {
            const QString zeroPoint = QLatin1Char('0') + locale.decimalPoint();
            // With no '0' before the point a zero whole part disappears entirely: "#.##" prints 0
            // as "0.00", trimmed to "0", then to an empty text.
            if (number.startsWith(zeroPoint))
                number.remove(0, 1);
            else if (number == QLatin1String("0"))
                number.clear();
        } else {
            // Pads with leading zeros up to intZeros digits, counting digit characters only, so
            // group separators are skipped: "000" prints 7 as "007". The added zeros get no
            // separators.
            const QString point = locale.decimalPoint();
            qsizetype dot = number.indexOf(point);
            qsizetype intLen = dot < 0 ? number.size() : dot;
            int digits = 0;
            for (qsizetype k = 0; k < intLen; ++k)
                if (number[k].isDigit()) ++digits;
            if (digits < intZeros) number.prepend(QString(intZeros - digits, QLatin1Char('0')));
        }
    }
    return prefix + number + suffix;
}

}  // namespace

QString formatFloat(const QString& picture, const Value& v, const QLocale& locale) {
    const Number value = Number::of(v);
    // Only a double can be non-finite; it prints as QString::number gives it.
    if (!value.isFinite()) return QString::number(value.real);
    // An empty picture prints an exact value by its own text and a double with up to 15
    // significant digits and no group separators.
    if (picture.isEmpty()) {
        if (value.exact) return Value(*value.exact).toText(locale);
        QLocale l = locale;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l.toString(value.real, 'g', 15);
    }
    // Sections are positive;negative;zero. The zero section takes the value as it is, the negative
    // one the magnitude, so that section writes its own sign if it has one.
    const QStringList sections = picture.split(QLatin1Char(';'));
    if (value.isZero() && sections.size() >= 3 && !sections[2].isEmpty())
        return formatFloatSection(sections[2], value, locale);
    // An empty second section counts as none: "0.00;;'zero'" sends negatives to the first section,
    // which adds a '-' below.
    if (value.isNegative() && sections.size() >= 2 && !sections[1].isEmpty())
        return formatFloatSection(sections[1], value.magnitude(), locale);
    QString out = formatFloatSection(sections[0], value.magnitude(), locale);
    // A value that rounds to zero prints without its sign.
    bool anyDigit = false;
    // -0.004 with "0.00" gives "0.00", which has no non-zero digit and so stays unsigned, while
    // -1.5 gives "1.50" and then "-1.50".
    for (QChar c : out)
        if (c.isDigit() && c != QLatin1Char('0')) anyDigit = true;
    if (value.isNegative() && anyDigit) out.prepend(QLatin1Char('-'));
    return out;
}

QString formatFloat(const QString& picture, double value, const QLocale& locale) {
    // A plain double takes the binary path of Number, never the exact one.
    return formatFloat(picture, Value(QVariant(value)), locale);
}

QString formatDateTime(const QString& picture, const QDateTime& dt, const QLocale& locale) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Letters are matched on an upper-case copy, so their case does not matter; quoted text and
    // other characters are taken from the original picture.
    if (picture.isEmpty()) return Value(QVariant(dt)).toText(locale);
    QString out;
    const QString upper = picture.toUpper();
    // Set after an H run and only cleared by D, M, N or Y, so the ':' in "hh:mm" does not break
    // the link and "mm" there means minutes.
    bool lastWasHour = false;
    auto count = [&](qsizetype i, QChar c) {
        qsizetype n = 0;
        while (i + n < upper.size() && upper[i + n] == c) ++n;
        return n;
    };
    // An AM/PM or A/P anywhere in the picture puts every hour on the 12-hour clock, including
    // hours written before the marker.
    bool ampm = upper.contains(QLatin1String("AM/PM")) || upper.contains(QLatin1String("A/P"));
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = upper[i];
        // An unclosed quote copies the rest of the picture.
        if (picture[i] == QLatin1Char('\'') || picture[i] == QLatin1Char('"')) {
            const qsizetype end = picture.indexOf(picture[i], i + 1);
            out += picture.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? picture.size() : end + 1;
            continue;
        }
        // The marker prints in lower case whatever case the picture uses.
        if (upper.mid(i, 5) == QLatin1String("AM/PM")) {
            out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (upper.mid(i, 3) == QLatin1String("A/P")) {
            out += t.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
            continue;
        }
        // Length of the run of the same letter from i; every letter branch below consumes the
        // whole run.
        const qsizetype n = count(i, c);
        // D, DD, DDD and four or more D give the day, the zero-padded day, the short and the long
        // weekday name.
        if (c == QLatin1Char('D')) {
            if (n == 1)
                out += QString::number(d.day());
            else if (n == 2)
                out += QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
            else if (n == 3)
                out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
            i += n;
            lastWasHour = false;
        } else if (c == QLatin1Char('M') || c == QLatin1Char('N')) {
            // "mm" right after an hour is minutes, as in "hh:mm".
            if (c == QLatin1Char('N') || (lastWasHour && n <= 2)) {
                // N is always minutes; M is minutes only for one or two letters right after an
                // hour, so "hh:mmm" still prints a short month name. Two or more letters pad
                // minutes to two digits.
                out += n >= 2 ? QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'))
                              : QString::number(t.minute());
            } else if (n == 1) {
                out += QString::number(d.month());
            } else if (n == 2) {
                out += QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
            } else if (n == 3) {
                out += locale.monthName(d.month(), QLocale::ShortFormat);
            } else {
                out += locale.monthName(d.month(), QLocale::LongFormat);
            }
            i += n;
            lastWasHour = false;
        } else if (c == QLatin1Char('Y')) {
            // One or two Y give the year modulo 100 padded to two digits (2007 gives "07"); three
            // or more give at least four digits.
            out += n <= 2 ? QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                          : QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            i += n;
            lastWasHour = false;
        } else if (c == QLatin1Char('H')) {
            int h = t.hour();
            // On the 12-hour clock 0 and 12 become 12 and 13..23 become 1..11: 15:05 with "h"
            // prints "3".
            if (ampm) h = h % 12 == 0 ? 12 : h % 12;
            out += n >= 2 ? QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')) : QString::number(h);
            i += n;
            lastWasHour = true;
        } else if (c == QLatin1Char('S')) {
            out += n >= 2 ? QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0')) : QString::number(t.second());
            i += n;
        } else if (c == QLatin1Char('Z')) {
            // Three or more Z pad milliseconds to three digits; fewer print them bare.
            out += n >= 3 ? QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0')) : QString::number(t.msec());
            i += n;
        } else if (c == QLatin1Char('/')) {
            // '/' takes the locale's date separator, judged from its short date format: '.' if
            // that has one, else '-', else '/'.
            out += locale.dateFormat(QLocale::ShortFormat).contains(QLatin1Char('.'))   ? QStringLiteral(".")
                   : locale.dateFormat(QLocale::ShortFormat).contains(QLatin1Char('-')) ? QStringLiteral("-")
                                                                                        : QStringLiteral("/");
            ++i;
        } else {
            // Anything else, ':' and spaces included, is copied from the picture.
            out += picture[i];
            ++i;
        }
    }
    return out;
}

// Copies the format and replaces each spec with the same value. A spec is
// %[-][width][.precision]type, with width capped at 999 and precision at 18; "%%" prints one '%'.
QString formatPercent(const QString& format, const Value& value, const QLocale& locale) {
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != QLatin1Char('%')) {
            out += format[i];
            continue;
        }
        if (charAt(format, i + 1) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        // A '-' is read past; padding below always goes on the left.
        if (charAt(format, j) == QLatin1Char('-')) ++j;
        int width = 0;
        while (j < format.size() && format[j].isDigit()) width = std::min(width * 10 + format[j++].digitValue(), 999);
        int precision = -1;
        if (charAt(format, j) == QLatin1Char('.')) {
            precision = 0;
            ++j;
            while (j < format.size() && format[j].isDigit())
                precision = std::min(precision * 10 + format[j++].digitValue(), 18);
        }
        // A spec cut off by the end of the format is copied as it stands, from its '%'.
        if (j >= format.size()) {
            out += format.mid(i);
            break;
        }
        const QChar type = format[j].toLower();
        const double v = value.toDouble();
        // The fixed types default to two places: "%n" prints 1234.5 as "1,234.50" in a locale that
        // groups with commas.
        const int places = precision < 0 ? 2 : precision;
        QString piece;
        switch (type.unicode()) {
            case 'd':
                piece = QString::number(value.toInt64());
                // The value is taken as an integer through toInt64; a precision pads it with
                // zeros, so "%.4d" prints 42 as "0042".
                if (precision > 0 && piece.size() < precision)
                    piece = piece.rightJustified(precision, QLatin1Char('0'));
                break;
            case 'n':
                piece = groupedFixed(Number::of(value), places, true, locale);
                break;
            case 'f':
                piece = groupedFixed(Number::of(value), places, false, locale);
                break;
            case 'm': {
                const Number n = Number::of(value);
                const QString number = groupedFixed(n, places, true, locale, false);
                // The sign comes from the rounded digits, so -0.001 at two places prints without
                // '-'. It goes before the currency symbol: -5 gives "-", the symbol, a space and
                // "5.00".
                const bool negative = n.isFinite() && n.fixed(std::clamp(places, 0, 18)).negative;
                piece = (negative ? QStringLiteral("-") : QString()) + locale.currencySymbol(QLocale::CurrencySymbol) +
                        QLatin1Char(' ') + number;
                break;
            }
            case 'e': {
                QLocale l = locale;
                l.setNumberOptions(QLocale::OmitGroupSeparator);
                // %e and %g work on a double and default to 15 digits; %g also uses 15 for a
                // precision of 0.
                piece = l.toString(v, 'E', precision < 0 ? 15 : precision);
                break;
            }
            case 'g': {
                QLocale l = locale;
                l.setNumberOptions(QLocale::OmitGroupSeparator);
                piece = l.toString(v, 'g', precision <= 0 ? 15 : precision);
                break;
            }
            case 's':
                piece = value.toText(locale);
                // %s prints the value's text, cut to `precision` characters when one is given.
                if (precision >= 0) piece.truncate(precision);
                break;
            case 'x':
                // Hexadecimal with upper-case digits, from the integer value.
                piece = QString::number(value.toInt64(), 16).toUpper();
                break;
            default:
                // An unknown type letter copies the whole spec, from '%' through that letter.
                piece = format.mid(i, j - i + 1);
                break;
        }
        // Width right-aligns with spaces and never cuts a longer piece.
        if (piece.size() < width) piece = piece.rightJustified(width, QLatin1Char(' '));
        out += piece;
        // Resumes after the type letter, the loop's ++i stepping past it.
        i = j;
    }
    return out;
}

QString applyDisplayFormat(const DisplayFormat& format, const Value& value, const QLocale& locale, bool hideZeros) {
    // A null value prints as nothing under every format.
    if (value.isNull()) return QString();
    // Only number values are hidden; numeric text such as "0" still prints.
    if (hideZeros && value.isNumber() && Number::of(value).isZero()) return QString();
    switch (format.kind) {
        case DisplayFormat::Kind::Numeric:
            if (!value.isNumber()) {
                // Text that reads as a number is formatted; any other text prints as it is.
                bool ok = false;
                value.data.toString().toDouble(&ok);
                if (!ok) return value.toText(locale);
            }
            if (format.format.isEmpty()) return value.toText(locale);
            // A '%' anywhere marks a printf-like format; otherwise the text is a FormatFloat
            // picture.
            if (format.format.contains(QLatin1Char('%'))) return formatPercent(format.format, value, locale);
            return formatFloat(format.format, value, locale);
        case DisplayFormat::Kind::DateTime: {
            QDateTime dt;
            // A date prints at midnight and a bare time is placed on a fixed date, so both can go
            // through formatDateTime; any other type prints as its text.
            if (value.data.typeId() == QMetaType::QDate)
                dt = QDateTime(value.data.toDate(), QTime(0, 0));
            else if (value.data.typeId() == QMetaType::QTime)
                dt = QDateTime(QDate(1899, 12, 30), value.data.toTime());
            else if (value.data.typeId() == QMetaType::QDateTime)
                dt = value.data.toDateTime();
            else
                return value.toText(locale);
            if (format.format.isEmpty()) return Value(value.data).toText(locale);
            return formatDateTime(format.format, dt, locale);
        }
        case DisplayFormat::Kind::Boolean: {
            // "No,Yes" prints the first part for false and the second for true; any other number
            // of parts falls back to the value's text.
            const QStringList parts = format.format.split(QLatin1Char(','));
            if (parts.size() == 2) return value.toBool() ? parts[1] : parts[0];
            return value.toText(locale);
        }
        // The text kind, like any value that reaches the end, prints the value's own text.
        case DisplayFormat::Kind::Text:
            break;
    }
    return value.toText(locale);
}

}  // namespace report
