/*
 * Formats amounts and dates for printing with the given locale: amounts through the report
 * engine's own formatter, dates as day, month and year.
 */
#include "printing/formatoregional.h"

#include "report/formatter.h"

namespace printing {

QString formatarValor(Money valor, const QLocale& locale) {
    // The report engine's own rounding, so the installment text and the templates never disagree.
    return report::formatFloat(QStringLiteral("#,##0.00"), report::Value(report::Decimal(valor, 4)), locale);
}

QString separadorData(const QLocale& locale) {
    const QString formato = locale.dateFormat(QLocale::ShortFormat);
    bool citado = false;
    // Text inside single quotes is skipped, and the first non-letter outside it is the separator;
    // for example, "dd.MM.yy" gives ".".
    for (const QChar c : formato) {
        if (c == u'\'') {
            citado = !citado;
            continue;
        }
        if (!citado && !c.isLetter()) return QString(c);
    }
    return QStringLiteral("/");
}

QString formatarData(QDate data, const QLocale& locale) {
    const QString sep = separadorData(locale);
    // The separator is quoted in the pattern so that any character is taken literally.
    return data.toString(QStringLiteral("dd'%1'MM'%1'yyyy").arg(sep));
}

}  // namespace printing
