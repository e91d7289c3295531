/*
 * Presents a db::DataSet to the report engine as a DataSource. It reports zero rows while the data
 * set is closed and hands decimal columns over as exact report::Decimal values. It runs the
 * optional read hook before the engine reads.
 */
#include "printing/fonterelatorio.h"

#include "db/dataset.h"
#include "report/decimal.h"

namespace printing {

QStringList FonteRelatorio::fieldNames() const { return dados_.fieldNames(); }

int FonteRelatorio::rowCount() const { return dados_.isOpen() ? dados_.rowCount() : 0; }

QVariant FonteRelatorio::value(int row, int field) const {
    // NUMERIC columns reach the templates exact, so amounts round as written, not as binary doubles.
    if (field >= 0 && field < dados_.fieldCount() && dados_.fieldDef(field).kind() == db::ColumnKind::Decimal) {
        // A null decimal reaches the template as an empty value, not as zero.
        if (dados_.isNull(row, field)) return {};
        const int scale = -dados_.fieldDef(field).column.scale;
        return QVariant::fromValue(report::Decimal(dados_.asScaledInteger(row, field), scale));
    }
    return dados_.value(row, field);
}

QString FonteRelatorio::displayText(int row, int field) const { return dados_.displayText(row, field); }

void FonteRelatorio::aboutToRead() {
    if (aoLer_) aoLer_();
}

}  // namespace printing
