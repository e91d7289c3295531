/*
 * Serves rows held in memory, formatting dates and decimals the way the database data sets display
 * them.
 */
#include "tabelamemoria.h"

#include <QDate>
#include <QLocale>

namespace testutil {

TabelaMemoria::TabelaMemoria(QStringList campos, QList<QVariantList> linhas)
    : campos_(std::move(campos)), linhas_(std::move(linhas)) {}

// A row shorter than the field list yields a null value for its missing fields.
QVariant TabelaMemoria::value(int row, int field) const {
    const QVariantList& linha = linhas_.at(row);
    return field < linha.size() ? linha.at(field) : QVariant();
}

QString TabelaMemoria::displayText(int row, int field) const {
    const QVariant v = value(row, field);
    const QLocale ptBr(QLocale::Portuguese, QLocale::Brazil);
    switch (v.typeId()) {
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        // 1234.5 reads as "1.234,5" and then "1234,5"; 'g' with 15 digits drops trailing zeros.
        case QMetaType::Double:
            // As the database's data sets show a decimal column: no grouping, no trailing zeros.
            return ptBr.toString(v.toDouble(), 'g', 15).remove(ptBr.groupSeparator());
        default:
            return v.toString();
    }
}

}  // namespace testutil
