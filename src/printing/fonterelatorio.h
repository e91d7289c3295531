#pragma once

#include <functional>

#include "report/datasource.h"

namespace db {
class DataSet;
}

namespace printing {

// A data set as the report engine reads it, under the name a template uses (fRelNfSaida, ...).
// The engine never closes it: an open query keeps its rows after a report.
class FonteRelatorio : public report::DataSource {
public:
    explicit FonteRelatorio(db::DataSet& dados) : dados_(dados) {}

    // Runs before the engine's first read of a preparation (the shop's data opens then, once).
    void setAoLer(std::function<void()> aoLer) { aoLer_ = std::move(aoLer); }

    QStringList fieldNames() const override;
    int rowCount() const override;
    QVariant value(int row, int field) const override;
    QString displayText(int row, int field) const override;
    void aboutToRead() override;

private:
    db::DataSet& dados_;
    std::function<void()> aoLer_;
};

}  // namespace printing
