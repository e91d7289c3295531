#pragma once

#include "report/datasource.h"

#include <QList>
#include <QLocale>
#include <QVariantList>

namespace report {

// A data set held in memory: a list of rows of typed values. Display text follows the given locale
// (dates as short dates, decimals with two places), the way the program's own data sets show them.
class MemoryDataSource : public DataSource {
public:
    explicit MemoryDataSource(QStringList fields = {}, QLocale locale = QLocale::system());

    void setFields(const QStringList& fields) { fields_ = fields; }
    void addRow(const QVariantList& row) { rows_.append(row); }
    void clearRows() { rows_.clear(); }

    QStringList fieldNames() const override { return fields_; }
    int rowCount() const override { return int(rows_.size()); }
    QVariant value(int row, int field) const override;
    QString displayText(int row, int field) const override;
    void aboutToRead() override { ++aboutToReadCalls_; }

    int aboutToReadCalls() const { return aboutToReadCalls_; }

private:
    QStringList fields_;
    QList<QVariantList> rows_;
    QLocale locale_;
    int aboutToReadCalls_ = 0;
};

}  // namespace report
