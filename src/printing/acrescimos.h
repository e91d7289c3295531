#pragma once

#include <QLocale>
#include <QString>

#include <functional>

#include "printing/money.h"
#include "printing/templatechoice.h"

namespace report {
class Report;
}

namespace printing {

// Page set-up of the two "Matricial LX-350" templates, for their page "Page1". Millimetres and points.
struct PaginaMatricial {
    double margemEsquerda = 4;
    double margemDireita = 5;
    double margemSuperior = 5;
    double margemInferior = 10;
    double alturaPapel = 150;
    int tamFonte = 9;

    // Zero or below leaves every font as the template has it.
    bool mudaFonte() const { return tamFonte > 0; }
};

// Reads the MAT_* keys through `lerChave(key, default text)`. A margin or height that is not a decimal
// number under the locale's separator, and a font size that is not a whole number, take the value
// their key would have by default.
PaginaMatricial lerPaginaMatricial(const std::function<QString(const QString& chave, const QString& padrao)>& lerChave,
                                   const QLocale& locale);

// Margins of "Page1" of the "PDV" template. There is no default: an empty or malformed value throws
// std::runtime_error "'%s' is not a valid floating point value", the left one checked first.
struct MargensPdv {
    double esquerda = 0;
    double direita = 0;
};
MargensPdv converterMargensPdv(const QString& leftmargin, const QString& rightmargin, const QLocale& locale);

// The value of the report variable `extenso`: the words in parentheses as a quoted literal, because
// the engine evaluates a variable as an expression.
QString literalExtenso(const QString& palavras);

// What the document in hand gives the additions, each read only when an addition needs it.
struct DocumentoAcrescimos {
    std::function<Money()> total;            // VLR_TOTALNOTAJUROS, or TOTALNOTA of an order
    std::function<QString()> textoParcelas;  // the installment text; empty when there is none
};

// Applies to the loaded template what its model adds (escolherModelo), in the order listed: the
// variable `varmostap`, the installment text into "MemoParcelas", the PDV margins, the dot-matrix page
// read through `lerChave(key, default text)`, the total in words as `extenso`. What the dispatcher
// runs on every print.
void aplicarAcrescimos(report::Report& relatorio, const QList<Acrescimo>& acrescimos,
                       const ConfiguracaoImpressao& config,
                       const std::function<QString(const QString& chave, const QString& padrao)>& lerChave,
                       const DocumentoAcrescimos& documento, const QLocale& locale);

}  // namespace printing
