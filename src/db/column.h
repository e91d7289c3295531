#pragma once

#include <QString>
#include <QVariant>

namespace db {

// How a value of a result column is held and converted.
enum class ColumnKind { Integer, Decimal, Float, Text, Date, Time, Timestamp, Blob, Boolean, Lookup };

// One column of a result message, as the client describes it.
struct ColumnLayout {
    QString name;          // unique within its result (1, 2... suffixes applied)
    QString sourceName;    // the alias as the server gave it
    ColumnKind kind = ColumnKind::Text;
    unsigned sqlType = 0;  // without the nullable bit
    int subType = 0;
    int scale = 0;         // negative for exact decimals
    unsigned length = 0;   // bytes in the message
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// Converts one value of a message buffer (not null) into a QVariant.
QVariant decodeValue(const ColumnLayout& col, const unsigned char* data);
// Text of a CHAR/VARCHAR value in the message or in stored form (2-byte length + bytes).
QString decodeText(unsigned charSet, const char* data, qsizetype size);

// Dates travel as days since 17 November 1858 and times as 1/10000 s since midnight.
QDate dateFromIsc(qint32 days);
QTime timeFromIsc(quint32 units);
qint32 iscFromDate(const QDate& date);
quint32 iscFromTime(const QTime& time);

// Exact decimals: `raw` scaled by 10^scale (scale <= 0).
double decimalToDouble(qint64 raw, int scale);
// Ten-thousandths, rounding half away from zero beyond four places.
qint64 decimalToMoney(qint64 raw, int scale);

}  // namespace db
