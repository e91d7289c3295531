#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

#include "printing/money.h"

namespace printing {

// One receivable of a document, as the installment query returns it (ascending due date).
struct Parcela {
    QDate dtVencto;
    Money vlrCtarec = 0;
};

// The text of `MemoParcelas`: a header with the payment description, the total, the number of
// receivables and the issue date, then one line per receivable, lines joined by CR LF. Empty when
// there is no receivable, or when a cash payment ("VISTA" in any case) has exactly one.
QString montarTextoParcelas(const QString& formaPag, Money total, QDate emissao, const QList<Parcela>& parcelas,
                            const QLocale& locale);

}  // namespace printing
