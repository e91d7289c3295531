#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {

// What a template reads through `dataset."FIELD"`. The program's data sets implement it (through a
// thin adapter), tests use in-memory tables. The engine only reads: it never closes or moves a source.
//
// Values are typed QVariants: an invalid QVariant for NULL, qint64 for whole numbers, report::Decimal for
// exact decimals (NUMERIC and DECIMAL columns: money must not pass through binary floating point), double
// only for floating point columns, QString, QDate, QTime, QDateTime, QByteArray for blobs.
class DataSource {
public:
    virtual ~DataSource() = default;

    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int field) const = 0;
    // The field's own display text (regional format), used when a template prints a field with no
    // display format of its own.
    virtual QString displayText(int row, int field) const = 0;

    // Called once per preparation before the first read, so a source that opens lazily can open now.
    virtual void aboutToRead() {}

    int fieldIndex(const QString& name) const { return fieldNames().indexOf(name, 0); }
};

}  // namespace report
