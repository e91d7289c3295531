#include "printing/valorporextenso.h"

#include <array>

namespace printing {

namespace {

const std::array<const char*, 20> kUnidades = {
    "",    "um",   "dois", "três",  "quatro",   "cinco",  "seis",      "sete",      "oito",    "nove",
    "dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const std::array<const char*, 10> kDezenas = {"",          "",         "vinte",   "trinta",  "quarenta",
                                              "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const std::array<const char*, 10> kCentenas = {"",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
                                               "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

const QString kE = QStringLiteral(" e ");

// (fraction in ten-thousandths) / 100 rounded to the nearest cent, a tie away from zero: the rule the
// figures printed beside the words follow, so a form never shows "12,35" over "trinta e quatro centavos".
qint64 centavosArredondados(qint64 fracao) {
    const qint64 sinal = fracao < 0 ? -1 : 1;
    const qint64 absoluto = fracao * sinal;
    return sinal * ((absoluto + 50) / 100);
}

// One group of the whole part: "um milhão" for one, otherwise "<words> milhões".
void acrescentarGrupo(QString& s, qint64 grupo, const char* singular, const char* plural) {
    if (grupo <= 0) return;
    if (!s.isEmpty()) s += kE;
    if (grupo == 1) {
        s += QString::fromUtf8(singular);
    } else {
        s += Ate999(grupo) + u' ' + QString::fromUtf8(plural);
    }
}

}  // namespace

QString Ate999(qint64 n) {
    if (n <= 0 || n > 999) return {};
    if (n == 100) return QStringLiteral("cem");
    const qint64 c = n / 100;
    const qint64 d = n % 100;
    QString resultado;
    if (c > 0) resultado = QString::fromUtf8(kCentenas[c]);
    if (d == 0) return resultado;
    if (!resultado.isEmpty()) resultado += kE;
    if (d <= 19) {
        resultado += QString::fromUtf8(kUnidades[d]);
    } else {
        resultado += QString::fromUtf8(kDezenas[d / 10]);
        if (d % 10 != 0) resultado += kE + QString::fromUtf8(kUnidades[d % 10]);
    }
    return resultado;
}

QString ValorPorExtenso(Money valor) {
    qint64 inteiro = valor / kMoneyScale;
    qint64 centavos = centavosArredondados(valor % kMoneyScale);
    // A fraction of 0.995 or more rounds to a whole real; "cem centavos" would read as a mistake.
    if (centavos == 100) {
        ++inteiro;
        centavos = 0;
    } else if (centavos == -100) {
        --inteiro;
        centavos = 0;
    }

    if (inteiro == 0 && centavos == 0) return QStringLiteral("Zero Real");

    // The largest money value stays below a quadrillion, so trillions are the last group needed.
    const qint64 trilhoes = inteiro / 1000000000000LL;
    const qint64 bilhoes = inteiro / 1000000000LL % 1000;
    const qint64 milhoes = inteiro / 1000000 % 1000;
    const qint64 milhares = inteiro / 1000 % 1000;
    const qint64 resto = inteiro % 1000;

    QString s;
    acrescentarGrupo(s, trilhoes, "um trilhão", "trilhões");
    acrescentarGrupo(s, bilhoes, "um bilhão", "bilhões");
    acrescentarGrupo(s, milhoes, "um milhão", "milhões");
    acrescentarGrupo(s, milhares, "mil", "mil");
    if (resto > 0) {
        if (!s.isEmpty()) s += kE;
        s += Ate999(resto);
    }
    if (inteiro > 0) s += inteiro == 1 ? QStringLiteral(" real") : QStringLiteral(" reais");
    if (centavos > 0) {
        if (inteiro > 0) s += kE;
        s += Ate999(centavos) + (centavos == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
    }
    return s;
}

}  // namespace printing
