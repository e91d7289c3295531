/*
 * Serves a data set from rows kept in memory. `value` picks one cell and returns an invalid
 * QVariant for any row or field out of range, and `displayText` turns that cell into text in the
 * source's locale.
 */
#include "report/memorydatasource.h"

#include "report/value.h"

#include <QDate>
#include <QDateTime>

namespace report {

MemoryDataSource::MemoryDataSource(QStringList fields, QLocale locale)
    : fields_(std::move(fields)), locale_(std::move(locale)) {}

QVariant MemoryDataSource::value(int row, int field) const {
    if (row < 0 || row >= rows_.size()) return QVariant();
    const QVariantList& r = rows_[row];
    return field >= 0 && field < r.size() ? r[field] : QVariant();
}

QString MemoryDataSource::displayText(int row, int field) const {
    const QVariant v = value(row, field);
    if (!v.isValid() || v.isNull()) return QString();
    // Decimal is tested before the switch because its type id is only known at run time and cannot
    // be a case label.
    if (v.typeId() == qMetaTypeId<Decimal>()) return Value(v).toText(locale_);
    switch (v.typeId()) {
        case QMetaType::Double:
            // Doubles always get two places: 3.14159 shows as 3.14 in an English locale.
            return locale_.toString(v.toDouble(), 'f', 2);
        case QMetaType::QDate:
            return locale_.toString(v.toDate(), QLocale::ShortFormat);
        case QMetaType::QDateTime:
            return locale_.toString(v.toDateTime(), QLocale::ShortFormat);
        default:
            return v.toString();
    }
}

}  // namespace report
