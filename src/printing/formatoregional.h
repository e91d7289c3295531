#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include "printing/money.h"

namespace printing {

// "#,##0.00": at least one whole digit, thousands grouped with the regional separator, two decimals
// after the regional decimal separator, rounded half away from zero; no currency sign.
QString formatarValor(Money valor, const QLocale& locale);

// "dd/mm/yyyy" with the regional date separator in place of the slashes.
QString formatarData(QDate data, const QLocale& locale);

// The separator between day, month and year in the locale's short date format ("/" when it has none).
QString separadorData(const QLocale& locale);

}  // namespace printing
