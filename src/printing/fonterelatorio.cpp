#include "printing/fonterelatorio.h"

#include "db/dataset.h"

namespace printing {

QStringList FonteRelatorio::fieldNames() const { return dados_.fieldNames(); }

int FonteRelatorio::rowCount() const { return dados_.isOpen() ? dados_.rowCount() : 0; }

QVariant FonteRelatorio::value(int row, int field) const { return dados_.value(row, field); }

QString FonteRelatorio::displayText(int row, int field) const { return dados_.displayText(row, field); }

void FonteRelatorio::aboutToRead() {
    if (aoLer_) aoLer_();
}

}  // namespace printing
