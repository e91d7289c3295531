/*
 * Sorts a QVariant-backed Value into integer, Decimal, real, text or date-time. It converts the
 * value to double, 64-bit integer, Decimal, bool or display text. A null or invalid variant reads
 * as zero, false, no Decimal or empty text. A set display text overrides whatever toText would
 * compute.
 */
#include "report/value.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace report {

bool Value::isNull() const {
    return !data.isValid() || data.isNull();
}

bool Value::isInteger() const {
    switch (data.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return true;
        default:
            return false;
    }
}

bool Value::isDecimal() const {
    return data.typeId() == qMetaTypeId<Decimal>();
}

bool Value::isReal() const {
    const int t = data.typeId();
    return t == QMetaType::Double || t == QMetaType::Float;
}

bool Value::isNumber() const {
    return isInteger() || isDecimal() || isReal();
}

bool Value::isText() const {
    const int t = data.typeId();
    return t == QMetaType::QString || t == QMetaType::QChar || t == QMetaType::QByteArray;
}

bool Value::isDateTime() const {
    const int t = data.typeId();
    return t == QMetaType::QDate || t == QMetaType::QTime || t == QMetaType::QDateTime;
}

double Value::toDouble() const {
    if (isNull()) return 0;
    if (data.typeId() == QMetaType::Bool) return data.toBool() ? 1 : 0;
    if (isDecimal()) return data.value<Decimal>().toDouble();
    if (isText()) {
        QString t = data.toString().trimmed();
        bool ok = false;
        double v = t.toDouble(&ok);
        // Text is read in the C locale first, then in the default QLocale. So "1.5" always parses,
        // "1,5" parses where the default locale uses a comma, and anything else gives 0.
        if (!ok) v = QLocale().toDouble(t, &ok);
        return ok ? v : 0;
    }
    return data.toDouble();
}

qint64 Value::toInt64() const {
    if (isInteger()) return data.toLongLong();
    if (isDecimal()) return data.value<Decimal>().toInt64();
    const double d = toDouble();
    // Non-finite values, and values beyond ±9e18 near the end of qint64's range, give 0. Others
    // round half away from zero: 2.5 to 3, -2.5 to -3.
    if (!std::isfinite(d) || std::abs(d) > 9.0e18) return 0;
    return qint64(std::llround(d));
}

std::optional<Decimal> Value::toDecimal() const {
    if (isNull()) return std::nullopt;
    if (isInteger()) return Decimal(data.toLongLong(), 0);
    if (isDecimal()) return data.value<Decimal>();
    // true becomes 1 and false 0, both with no decimal places.
    if (data.typeId() == QMetaType::Bool) return Decimal(data.toBool() ? 1 : 0, 0);
    if (isText()) {
        const QString t = data.toString().trimmed();
        if (auto d = Decimal::parse(t)) return d;
        // Only when parsing with a point fails is the default locale's decimal separator tried.
        return Decimal::parse(t, QLocale().decimalPoint().front());
    }
    // Dates, times and any other type give no Decimal.
    return std::nullopt;
}

bool Value::toBool() const {
    if (isNull()) return false;
    if (data.typeId() == QMetaType::Bool) return data.toBool();
    if (isNumber()) return toDouble() != 0;
    // Text is true only when it reads True in any case; "1" or "yes" give false.
    if (isText()) return data.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return false;
}

QString Value::toText(const QLocale& locale) const {
    if (hasDisplay) return display;
    if (isNull()) return QString();
    switch (data.typeId()) {
        case QMetaType::Bool:
            return data.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = data.toDouble();
            // Infinities and NaN skip the locale and keep QString::number's form.
            if (!std::isfinite(d)) return QString::number(d);
            QLocale plain = locale;
            plain.setNumberOptions(QLocale::OmitGroupSeparator);
            // Fifteen significant digits, trailing zeros dropped: the way the designer prints a float.
            return plain.toString(d, 'g', 15);
        }
        case QMetaType::QDate:
            return locale.toString(data.toDate(), QLocale::ShortFormat);
        case QMetaType::QTime:
            return data.toTime().toString(QStringLiteral("HH:mm:ss"));
        case QMetaType::QDateTime: {
            const QDateTime dt = data.toDateTime();
            // A date-time at exactly midnight shows as its date alone.
            if (dt.time() == QTime(0, 0)) return locale.toString(dt.date(), QLocale::ShortFormat);
            return locale.toString(dt.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                   dt.time().toString(QStringLiteral("HH:mm:ss"));
        }
        case QMetaType::QByteArray:
            return QString::fromUtf8(data.toByteArray());
        default:
            // The integer types not listed above land here.
            if (isInteger()) return QString::number(data.toLongLong());
            if (isDecimal()) {
                // Every place it has, trailing zeros dropped, like a double's shortest text.
                const Decimal d = data.value<Decimal>().normalized();
                const FixedDigits f = fixedDigits(d, d.scale());
                // For example, 12.500 shown in a comma locale reads "12,5"; the sign is the
                // locale's own minus.
                QString out = f.negative ? locale.negativeSign() + f.whole : f.whole;
                if (!f.fraction.isEmpty()) out += locale.decimalPoint() + f.fraction;
                return out;
            }
            return data.toString();
    }
}

}  // namespace report
