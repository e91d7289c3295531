#include "printing/textoparcelas.h"

#include "printing/formatoregional.h"

namespace printing {

namespace {

// Blanks and control characters at both ends, and nothing else: an accented letter or a no-break
// space stays.
QString aparar(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= u' ') ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= u' ') --fim;
    return texto.mid(inicio, fim - inicio);
}

// Only a to z become capitals, so "à vista" reads "à VISTA".
QString maiusculasAz(QString texto) {
    for (QChar& c : texto) {
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
    }
    return texto;
}

}  // namespace

QString montarTextoParcelas(const QString& formaPag, Money total, QDate emissao, const QList<Parcela>& parcelas,
                            const QLocale& locale) {
    const QString forma = aparar(formaPag);
    const QString formaFiltro = maiusculasAz(forma);
    const qsizetype n = parcelas.size();
    if (n == 0) return {};
    if (formaFiltro.contains(u"VISTA") && n == 1) return {};

    QString resultado =
        QStringLiteral("%1 - %2 reais %3x %4.")
            .arg(forma, formatarValor(total, locale), QString::number(n), formatarData(emissao, locale));
    for (const Parcela& parcela : parcelas) {
        resultado += QStringLiteral("\r\n%1 - %2 reais.")
                         .arg(formatarData(parcela.dtVencto, locale), formatarValor(parcela.vlrCtarec, locale));
    }
    return resultado;
}

}  // namespace printing
