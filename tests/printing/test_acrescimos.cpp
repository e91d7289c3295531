/*
 * Tests the helpers for printing extras. The dot-matrix page reader takes margins, paper height
 * and font size from a settings lookup under a given locale, falling back to defaults key by key.
 * The PDV margin converter parses strictly and throws a message naming the bad text.
 * literalExtenso turns the written-out amount into a quoted literal.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QMap>

#include <stdexcept>

#include "printing/acrescimos.h"
#include "printing/valorporextenso.h"
#include "printingtestutil.h"

namespace {

using printing::PaginaMatricial;

using testutil::kPtBr;

const QLocale kEnUs(QLocale::English, QLocale::UnitedStates);

struct CasoMatricial {
    const char* nome;
    QMap<QString, QString> ini;  // keys present in the settings file; the others are missing
    QLocale locale;
    PaginaMatricial esperada;
};

class PaginaMatricialTest : public ::testing::TestWithParam<CasoMatricial> {};

TEST_P(PaginaMatricialTest, ReadsMarginsHeightAndFontSize) {
    const CasoMatricial& caso = GetParam();
    const PaginaMatricial pagina = printing::lerPaginaMatricial(
        [&](const QString& chave, const QString& padrao) { return caso.ini.value(chave, padrao); }, caso.locale);
    EXPECT_DOUBLE_EQ(pagina.margemEsquerda, caso.esperada.margemEsquerda);
    EXPECT_DOUBLE_EQ(pagina.margemDireita, caso.esperada.margemDireita);
    EXPECT_DOUBLE_EQ(pagina.margemSuperior, caso.esperada.margemSuperior);
    EXPECT_DOUBLE_EQ(pagina.margemInferior, caso.esperada.margemInferior);
    EXPECT_DOUBLE_EQ(pagina.alturaPapel, caso.esperada.alturaPapel);
    EXPECT_EQ(pagina.tamFonte, caso.esperada.tamFonte);
}

// Margins left, right, top, bottom, paper height, font size.
PaginaMatricial pagina(double e, double d, double s, double i, double altura, int fonte) {
    // The order of the braces must follow PaginaMatricial's members.
    return {e, d, s, i, altura, fonte};
}

// The defaults are 4, 5, 5, 10, 150 and 9. Numbers are read with the given locale's decimal sign,
// so "2.5" under pt-BR falls back to 4. A font of 0 or below is kept as read, while text, decimals
// and values beyond int fall back to 9.
const CasoMatricial kCasosMatricial[] = {
    {"AllMissingTakeDefaults", {}, kPtBr, pagina(4, 5, 5, 10, 150, 9)},
    {"CommaUnderPtBr", {{"MAT_LEFT_MARGIN", "2,5"}}, kPtBr, pagina(2.5, 5, 5, 10, 150, 9)},
    {"PointUnderPtBrIsNotANumber", {{"MAT_LEFT_MARGIN", "2.5"}}, kPtBr, pagina(4, 5, 5, 10, 150, 9)},
    {"PointUnderEnUs", {{"MAT_LEFT_MARGIN", "2.5"}}, kEnUs, pagina(2.5, 5, 5, 10, 150, 9)},
    {"EveryKeySet",
     {{"MAT_LEFT_MARGIN", "1"},
      {"MAT_RIGHT_MARGIN", "2"},
      {"MAT_TOP_MARGIN", "3,25"},
      {"MAT_BOTTOM_MARGIN", "0"},
      {"MAT_PAPER_HEIGHT", "279,4"},
      {"MAT_FONT_SIZE", "12"}},
     kPtBr,
     pagina(1, 2, 3.25, 0, 279.4, 12)},
    {"EmptyValuesFallBack",
     {{"MAT_RIGHT_MARGIN", ""}, {"MAT_PAPER_HEIGHT", ""}, {"MAT_FONT_SIZE", ""}},
     kPtBr,
     pagina(4, 5, 5, 10, 150, 9)},
    {"TextFallsBackPerKey",
     {{"MAT_TOP_MARGIN", "abc"}, {"MAT_BOTTOM_MARGIN", "1,2,3"}, {"MAT_PAPER_HEIGHT", "2,5mm"}},
     kPtBr,
     pagina(4, 5, 5, 10, 150, 9)},
    {"FontZeroLeavesFonts", {{"MAT_FONT_SIZE", "0"}}, kPtBr, pagina(4, 5, 5, 10, 150, 0)},
    {"FontNegativeLeavesFonts", {{"MAT_FONT_SIZE", "-3"}}, kPtBr, pagina(4, 5, 5, 10, 150, -3)},
    {"FontTextIsNine", {{"MAT_FONT_SIZE", "abc"}}, kPtBr, pagina(4, 5, 5, 10, 150, 9)},
    {"FontDecimalIsNine", {{"MAT_FONT_SIZE", "10,5"}}, kPtBr, pagina(4, 5, 5, 10, 150, 9)},
    {"FontBeyondIntIsNine", {{"MAT_FONT_SIZE", "99999999999"}}, kPtBr, pagina(4, 5, 5, 10, 150, 9)},
};

INSTANTIATE_TEST_SUITE_P(Cases, PaginaMatricialTest, ::testing::ValuesIn(kCasosMatricial), testutil::NomeDoCaso());

TEST(PaginaMatricialTest, FontChangesOnlyAboveZero) {
    EXPECT_TRUE(pagina(4, 5, 5, 10, 150, 1).mudaFonte());
    EXPECT_FALSE(pagina(4, 5, 5, 10, 150, 0).mudaFonte());
    EXPECT_FALSE(pagina(4, 5, 5, 10, 150, -1).mudaFonte());
}

struct CasoPdv {
    const char* nome;
    const char* esquerda;
    const char* direita;
    const char* erro;  // nullptr when both convert
};

class MargensPdvTest : public ::testing::TestWithParam<CasoPdv> {};

// Success cases always expect left 2.5 and right 3. Failures must throw runtime_error with exactly
// the listed message.
TEST_P(MargensPdvTest, ConvertsStrictlyOrFailsWithTheMessage) {
    const CasoPdv& caso = GetParam();
    if (caso.erro == nullptr) {
        const auto margens = printing::converterMargensPdv(caso.esquerda, caso.direita, kPtBr);
        EXPECT_DOUBLE_EQ(margens.esquerda, 2.5);
        EXPECT_DOUBLE_EQ(margens.direita, 3);
        return;
    }
    try {
        printing::converterMargensPdv(QString::fromUtf8(caso.esquerda), QString::fromUtf8(caso.direita), kPtBr);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), caso.erro);
    }
}

// When both sides are bad, the message names the left one, which is checked first.
const CasoPdv kCasosPdv[] = {
    {"BothNumbers", "2,5", "3", nullptr},
    {"EmptyLeft", "", "3", "'' is not a valid floating point value"},
    {"PointUnderCommaSeparator", "2.5", "3", "'2.5' is not a valid floating point value"},
    {"EmptyRight", "2,5", "", "'' is not a valid floating point value"},
    {"LeftCheckedFirst", "abc", "xyz", "'abc' is not a valid floating point value"},
    {"TextKeepsItsAccents", "2,5", "três", "'três' is not a valid floating point value"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MargensPdvTest, ::testing::ValuesIn(kCasosPdv), testutil::NomeDoCaso());

// The words go in parentheses inside single quotes, with each apostrophe doubled.
TEST(LiteralExtensoTest, WordsInParenthesesAsAQuotedLiteral) {
    EXPECT_EQ(printing::literalExtenso("dez reais"), "'(dez reais)'");
    EXPECT_EQ(printing::literalExtenso(printing::ValorPorExtenso(0)), "'(Zero Real)'");
    EXPECT_EQ(printing::literalExtenso("d'água"), "'(d''água)'");
    EXPECT_EQ(printing::literalExtenso(""), "'()'");
}

}  // namespace
