/*
 * Tests the printed installment text, money formatting and date formatting. montarTextoParcelas
 * builds a header line from the trimmed description, the total, the count and the date, then adds
 * one line per receivable, joined by CRLF with no trailing break. It returns empty text when there
 * are no receivables, or when a cash description has a single receivable. formatarValor and
 * formatarData take their separators from the given QLocale.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "printing/formatoregional.h"
#include "printing/textoparcelas.h"
#include "printingtestutil.h"

namespace {

using printing::Parcela;
using testutil::dinheiro;

using testutil::kPtBr;

// Three receivables of 411.50 sum to 1234.50, which is the total passed in the next test.
QList<Parcela> tresBoletos() {
    return {{QDate(2024, 1, 14), dinheiro("411.50")},
            {QDate(2024, 2, 14), dinheiro("411.50")},
            {QDate(2024, 3, 14), dinheiro("411.50")}};
}

TEST(MontarTextoParcelasTest, BoletoWithThreeReceivables) {
    const QString texto =
        printing::montarTextoParcelas(" Boleto ", dinheiro("1234.5"), QDate(2023, 12, 14), tresBoletos(), kPtBr);
    // The header's "3x" comes from the three receivables, and each receivable line repeats the
    // header's date and amount formats.
    EXPECT_EQ(texto,
              "Boleto - 1.234,50 reais 3x 14/12/2023.\r\n"
              "14/01/2024 - 411,50 reais.\r\n"
              "14/02/2024 - 411,50 reais.\r\n"
              "14/03/2024 - 411,50 reais.");
}

// With no receivables the text is empty whatever the payment description.
TEST(MontarTextoParcelasTest, NoReceivablesGivesEmptyText) {
    EXPECT_EQ(printing::montarTextoParcelas("Boleto", dinheiro("100"), QDate(2026, 3, 1), {}, kPtBr), QString());
    EXPECT_EQ(printing::montarTextoParcelas("A VISTA", dinheiro("100"), QDate(2026, 3, 1), {}, kPtBr), QString());
}

TEST(MontarTextoParcelasTest, ControlCharactersAroundTheDescriptionAreRemoved) {
    const QString texto = printing::montarTextoParcelas(
        "\t Cartão 3x\r\n", dinheiro("30"), QDate(2026, 3, 2),
        {{QDate(2026, 4, 2), dinheiro("10")}, {QDate(2026, 5, 2), dinheiro("10")}, {QDate(2026, 6, 2), dinheiro("10")}},
        kPtBr);
    // Tab, spaces and CR LF are stripped from both ends of the description, but the inner space in
    // "Cartão 3x" stays.
    EXPECT_TRUE(texto.startsWith("Cartão 3x - 30,00 reais 3x 02/03/2026.\r\n")) << texto.toStdString();
}

struct CasoVista {
    const char* nome;
    const char* formaPag;
    int parcelas;
    // Whether empty text is expected for this case.
    bool vazio;
};

class TextoParcelasVistaTest : public ::testing::TestWithParam<CasoVista> {};

// A cash payment with a single receivable needs no installment plan; two or more still list.
TEST_P(TextoParcelasVistaTest, CashWithOneReceivableIsEmpty) {
    const CasoVista& caso = GetParam();
    QList<Parcela> parcelas;
    // Due dates fall on consecutive days from the 10th, and the total is 50 times the count.
    for (int i = 0; i < caso.parcelas; ++i) parcelas << Parcela{QDate(2026, 3, 10 + i), dinheiro("50")};
    const QString forma = QString::fromUtf8(caso.formaPag);
    const QString texto =
        printing::montarTextoParcelas(forma, dinheiro("50") * caso.parcelas, QDate(2026, 3, 10), parcelas, kPtBr);
    if (caso.vazio) {
        EXPECT_EQ(texto, QString());
    } else {
        // Non-empty text has a header plus one line per receivable, so two receivables split into
        // three pieces.
        EXPECT_EQ(texto.split("\r\n").size(), caso.parcelas + 1) << texto.toStdString();
        EXPECT_TRUE(texto.startsWith(forma.trimmed() + " - ")) << texto.toStdString();
    }
}

// In these cases "vista" is matched in any case, with an accent before it, and inside a longer
// word, while "Boleto" with one receivable still lists.
const CasoVista kCasosVista[] = {
    {"VistaOne", "VISTA", 1, true},
    {"VistaTwo", "VISTA", 2, false},
    {"AVistaOne", "A VISTA", 1, true},
    {"AVistaTwo", "A VISTA", 2, false},
    {"LowerCaseWithAccentOne", "à vista", 1, true},
    {"LowerCaseWithAccentTwo", "à vista", 2, false},
    {"InsideLongerWordOne", "Pagamento avistado", 1, true},
    {"InsideLongerWordThree", "Pagamento avistado", 3, false},
    {"OtherPaymentOne", "Boleto", 1, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextoParcelasVistaTest, ::testing::ValuesIn(kCasosVista), testutil::NomeDoCaso());

struct CasoValor {
    const char* nome;
    const char* valor;
    const char* ptBr;
    const char* enUs;
};

class FormatarValorTest : public ::testing::TestWithParam<CasoValor> {};

TEST_P(FormatarValorTest, FormatsWithRegionalSeparators) {
    const CasoValor& caso = GetParam();
    EXPECT_EQ(printing::formatarValor(dinheiro(caso.valor), kPtBr), caso.ptBr);
    EXPECT_EQ(printing::formatarValor(dinheiro(caso.valor), QLocale(QLocale::English, QLocale::UnitedStates)),
              caso.enUs);
}

// Ties round away from zero (-1.015 becomes -1.02), a value rounding to zero drops its sign, and
// 999.995 carries into a new thousands group.
const CasoValor kCasosValor[] = {
    {"Zero", "0", "0,00", "0.00"},
    {"Thousands", "1234.5", "1.234,50", "1,234.50"},
    {"Millions", "1234567.89", "1.234.567,89", "1,234,567.89"},
    {"HalfCentRoundsAwayFromZero", "0.005", "0,01", "0.01"},
    {"TwoAndHalfCentAsTemplatesRound", "2.005", "2,01", "2.01"},
    {"TwoSixtySevenAndHalfAsTemplatesRound", "2.675", "2,68", "2.68"},
    {"NegativeHalfCentAwayFromZero", "-1.015", "-1,02", "-1.02"},
    {"BelowHalfCentRoundsDown", "2.0049", "2,00", "2.00"},
    {"RoundsIntoThousands", "999.995", "1.000,00", "1,000.00"},
    {"Negative", "-1234.5", "-1.234,50", "-1,234.50"},
    {"NegativeRoundingToZeroHasNoSign", "-0.001", "0,00", "0.00"},
    {"LargestMoney", "922337203685477.5807", "922.337.203.685.477,58", "922,337,203,685,477.58"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FormatarValorTest, ::testing::ValuesIn(kCasosValor), testutil::NomeDoCaso());

// Day-month-year order holds even for en_US (05/03/2026); only the separator changes with the
// locale.
TEST(FormatarDataTest, UsesTheRegionalDateSeparatorInDayMonthYearOrder) {
    const QDate data(2023, 12, 14);
    EXPECT_EQ(printing::formatarData(data, kPtBr), "14/12/2023");
    EXPECT_EQ(printing::formatarData(data, QLocale(QLocale::German, QLocale::Germany)), "14.12.2023");
    EXPECT_EQ(printing::formatarData(data, QLocale(QLocale::Dutch, QLocale::Netherlands)), "14-12-2023");
    EXPECT_EQ(printing::formatarData(QDate(2026, 3, 5), QLocale(QLocale::English, QLocale::UnitedStates)),
              "05/03/2026");
}

}  // namespace
