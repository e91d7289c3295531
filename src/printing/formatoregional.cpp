#include "printing/formatoregional.h"

namespace printing {

QString formatarValor(Money valor, const QLocale& locale) {
    const bool negativo = valor < 0;
    // Work on the magnitude as unsigned so the smallest money value has one.
    const quint64 magnitude = negativo ? quint64(0) - quint64(valor) : quint64(valor);
    quint64 centavos = magnitude / 100;
    if (magnitude % 100 >= 50) ++centavos;
    const quint64 inteiro = centavos / 100;
    const quint64 fracao = centavos % 100;

    QLocale agrupado = locale;
    agrupado.setNumberOptions(agrupado.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString texto = agrupado.toString(inteiro) + agrupado.decimalPoint() + agrupado.toString(fracao / 10) +
                    agrupado.toString(fracao % 10);
    if (negativo && centavos != 0) texto.prepend(agrupado.negativeSign());
    return texto;
}

QString separadorData(const QLocale& locale) {
    const QString formato = locale.dateFormat(QLocale::ShortFormat);
    bool citado = false;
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
    return data.toString(QStringLiteral("dd'%1'MM'%1'yyyy").arg(sep));
}

}  // namespace printing
