/*
 * Converts values in the client's result message buffer into Qt values. Dates are stored as day
 * offsets from a fixed Julian day and times in ten-thousandths of a second; scaled integers become
 * doubles or ten-thousandths; text is decoded by character set. decodeValue chooses a conversion
 * from col.sqlType and reads raw bytes at p through load.
 */
#include "db/column.h"

#include <ibase.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>

#include "db/textcodec.h"

namespace db {

namespace {

constexpr qint64 kIscEpochJulianDay = 2400001;  // 17 Nov 1858

template <typename T>
T load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

qint64 pow10(int n) {
    // A zero or negative n gives 1.
    qint64 r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

}  // namespace

QDate dateFromIsc(qint32 days) { return QDate::fromJulianDay(days + kIscEpochJulianDay); }

// Units are ten-thousandths of a second, so 12345 units is 1234 ms; the last digit is dropped.
QTime timeFromIsc(quint32 units) { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(units / 10)); }

qint32 iscFromDate(const QDate& date) { return static_cast<qint32>(date.toJulianDay() - kIscEpochJulianDay); }

quint32 iscFromTime(const QTime& time) { return static_cast<quint32>(time.msecsSinceStartOfDay()) * 10; }

double decimalToDouble(qint64 raw, int scale) {
    return scale >= 0 ? static_cast<double>(raw) * static_cast<double>(pow10(scale))
                      : static_cast<double>(raw) / static_cast<double>(pow10(-scale));
}

qint64 decimalToMoney(qint64 raw, int scale) {
    // Scale -2 shifts by 2: raw 150, meaning 1.50, becomes 15000. Scale -6 divides by 100: 12345
    // gives 123, and -12355 gives -124 because its remainder of 55 rounds away from zero.
    const int shift = 4 + scale;
    if (shift >= 0) return raw * pow10(shift);
    const qint64 div = pow10(-shift);
    const qint64 q = raw / div;
    const qint64 r = raw % div;
    if (2 * std::llabs(r) >= div) return q + (raw < 0 ? -1 : 1);
    return q;
}

QString decodeText(unsigned charSet, const char* data, qsizetype size) {
    // 0 NONE and 1 OCTETS come as raw bytes; everything else arrives transliterated to UTF-8.
    if (charSet == 0 || charSet == 1) return decodeUnknownText(data, size);
    return QString::fromUtf8(data, size);
}

QVariant decodeValue(const ColumnLayout& col, const unsigned char* p) {
    switch (col.sqlType) {
        case SQL_SHORT: {
            const qint64 raw = load<qint16>(p);
            // A zero scale keeps the integer as qint64; any other scale gives a double.
            return col.scale ? QVariant(decimalToDouble(raw, col.scale)) : QVariant(raw);
        }
        case SQL_LONG: {
            const qint64 raw = load<qint32>(p);
            return col.scale ? QVariant(decimalToDouble(raw, col.scale)) : QVariant(raw);
        }
        case SQL_INT64: {
            const qint64 raw = load<qint64>(p);
            return col.scale ? QVariant(decimalToDouble(raw, col.scale)) : QVariant(raw);
        }
        case SQL_FLOAT: return QVariant(static_cast<double>(load<float>(p)));
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return QVariant(load<double>(p));
        case SQL_BOOLEAN: return QVariant(load<unsigned char>(p) != 0);
        case SQL_TYPE_DATE: return QVariant(dateFromIsc(load<qint32>(p)));
        case SQL_TYPE_TIME: return QVariant(timeFromIsc(load<quint32>(p)));
        case SQL_TIMESTAMP:
            // The date occupies the first 4 bytes and the time the next 4.
            return QVariant(QDateTime(dateFromIsc(load<qint32>(p)), timeFromIsc(load<quint32>(p + 4))));
        case SQL_TEXT: {
            qsizetype len = col.length;
            const char* s = reinterpret_cast<const char*>(p);
            while (len > 0 && s[len - 1] == ' ') --len;
            return QVariant(decodeText(col.charSet, s, len));
        }
        case SQL_VARYING: {
            // Variable text starts with a 2-byte length, and the bytes follow it.
            const auto len = load<quint16>(p);
            return QVariant(decodeText(col.charSet, reinterpret_cast<const char*>(p + 2), len));
        }
        // Any type not handled above gives an invalid QVariant.
        default: return {};
    }
}

}  // namespace db
