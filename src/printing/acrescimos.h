#pragma once

#include <QLocale>
#include <QString>

#include <functional>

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

}  // namespace printing
