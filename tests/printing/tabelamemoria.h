#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

#include "report/datasource.h"

namespace testutil {

// A data set held in memory, for preparing templates without a database.
class TabelaMemoria : public report::DataSource {
public:
    TabelaMemoria(QStringList campos, QList<QVariantList> linhas);

    QStringList fieldNames() const override { return campos_; }
    int rowCount() const override { return int(linhas_.size()); }
    QVariant value(int row, int field) const override;
    QString displayText(int row, int field) const override;

private:
    QStringList campos_;
    QList<QVariantList> linhas_;
};

}  // namespace testutil
