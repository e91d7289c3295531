#pragma once

#include <QImage>
#include <QRectF>
#include <QStringList>

#include <optional>

#include "report/preparedpages.h"

namespace testutil {

// Reading printed sheets back as a client reads them.

// The text of each sheet of a PDF, laid out as on paper (pdftotext -layout); empty when it cannot be read.
QStringList folhasDoPdf(const QString& arquivo);

// The amounts of a totals block, in cents; a line not printed stays empty.
struct Parcelas {
    std::optional<qint64> produtos, frete, seguro, despesas, desconto, total;
};

// Reads the totals block of one sheet: a line whose last column is an amount and whose column before it
// names what the amount is. A line met twice goes to `erros`.
Parcelas lerParcelas(const QString& folha, QStringList& erros);

// "1.234,50" in cents.
qint64 centavos(QString texto);

// A device of 96 dots an inch, the unit of prepared pages, for measuring text as the painter does.
const QImage& dispositivo96();

// Why `t` does not fit its box, or nothing. The painter cuts a text at its box; a line may reach into
// the bottom padding, as it does there.
QString corte(const report::TextItem& t);

// Where the ink of `t` lies on its sheet: its lines within its box, as the painter places them.
QRectF tinta(const report::TextItem& t);

// Headings printed without their value: a line of text that ends in a colon ("Vencimento:") with no
// text after it on its line, under it in its own box, nor right under it. Each as "object: heading".
QStringList rotulosSemValor(const report::PreparedPage& folha);

}  // namespace testutil
