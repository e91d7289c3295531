#include "indexing/valoresitem.h"

namespace indexing {

namespace {

// Quotients of two 18-digit amounts scaled by 10^8 need more than 64 bits.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// Places kept in the unit price. Three already decide a rounding to two places correctly: a cut
// value and the exact quotient round alike unless a half cent lies strictly between them, and a half
// cent is itself a number of three places. More are kept so the value also reads true.
constexpr int kCasasUnitario = 8;
constexpr int kCasasMinimas = 3;

// Eighteen digits: what the server's exact numbers hold.
constexpr Int128 kLimite = static_cast<Int128>(1000000000) * 1000000000;

Int128 potencia10(int n) {
    Int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

QString textoDecimal128(Int128 valor, int casas) {
    const bool negativo = valor < 0;
    UInt128 resto = negativo ? static_cast<UInt128>(-valor) : static_cast<UInt128>(valor);
    QString digitos;
    do {
        digitos.prepend(QChar(u'0' + static_cast<char16_t>(resto % 10)));
        resto /= 10;
    } while (resto != 0);
    while (digitos.size() <= casas) digitos.prepend(u'0');
    if (casas > 0) digitos.insert(digitos.size() - casas, u'.');
    if (negativo) digitos.prepend(u'-');
    return digitos;
}

}  // namespace

QString textoDecimal(qint64 valor, int casas) {
    return textoDecimal128(valor, casas);
}

std::optional<ValoresIndice> valoresIndice(const ItemDocumento& item) {
    if (item.qtd == 0) return std::nullopt;
    const Int128 total = static_cast<Int128>(item.total) + item.frete + item.seguro + item.despesa - item.desconto;
    // Both amounts are in ten-thousandths, so their quotient needs no further scale. Division in C++
    // cuts towards zero, which keeps the sign's rounding symmetric.
    int casas = kCasasUnitario;
    Int128 unitario = total * potencia10(casas) / item.qtd;
    while (casas > kCasasMinimas && (unitario >= kLimite || unitario <= -kLimite)) {
        --casas;
        unitario = total * potencia10(casas) / item.qtd;
    }
    constexpr int kCasasItem = 4;
    return ValoresIndice{textoDecimal(item.qtd, kCasasItem), textoDecimal128(unitario, casas),
                         textoDecimal128(total, kCasasItem)};
}

}  // namespace indexing
