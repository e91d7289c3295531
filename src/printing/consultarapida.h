#pragma once

#include <QString>

namespace printing {

// The sales document query with its per-document sums filtered by the document, and its receivable
// summary driven from the document's links instead of from every receivable. Same columns, same order,
// same rows as the text it is made from; on a large database it answers in milliseconds instead of
// seconds, because the original summary scans the whole receivable table for each print.
QString consultaNfSaidaRapida(const QString& textoOriginal);

}  // namespace printing
