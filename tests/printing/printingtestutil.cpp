/*
 * Parses decimal text into fixed-point money exactly, with at most four decimals, throwing on
 * anything else.
 */
#include "printingtestutil.h"

#include <stdexcept>

namespace testutil {

printing::Money dinheiro(const char* texto) {
    const QString s = QString::fromLatin1(texto);
    const bool negativo = s.startsWith(u'-');
    const QString corpo = negativo ? s.mid(1) : s;
    const qsizetype ponto = corpo.indexOf(u'.');
    const QString inteiro = ponto < 0 ? corpo : corpo.left(ponto);
    QString fracao = ponto < 0 ? QString() : corpo.mid(ponto + 1);
    if (fracao.size() > 4) throw std::invalid_argument("more than four decimals");
    fracao = fracao.leftJustified(4, u'0');
    bool ok1 = false;
    bool ok2 = false;
    // Built from the negative side so the smallest money value is reachable.
    const qint64 valor = -inteiro.toLongLong(&ok1) * printing::kMoneyScale - fracao.toLongLong(&ok2);
    if (!ok1 || !ok2) throw std::invalid_argument(texto);
    return negativo ? valor : -valor;
}

}  // namespace testutil
