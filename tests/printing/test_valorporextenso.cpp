#include <gtest/gtest.h>

#include <QString>

#include "printing/valorporextenso.h"
#include "printingtestutil.h"
#include "report/formatter.h"

namespace {

using printing::ValorPorExtenso;

struct CasoExtenso {
    const char* nome;
    const char* valor;  // decimal text, read exactly into ten-thousandths
    const char* texto;
};

class ValorPorExtensoTest : public ::testing::TestWithParam<CasoExtenso> {};

TEST_P(ValorPorExtensoTest, WordsTheAmount) {
    const CasoExtenso& caso = GetParam();
    EXPECT_EQ(ValorPorExtenso(testutil::dinheiro(caso.valor)), QString::fromUtf8(caso.texto)) << caso.valor;
}

const CasoExtenso kCasosExtenso[] = {
    // The worked results.
    {"Zero", "0", "Zero Real"},
    {"OneCent", "0.01", "um centavo"},
    {"FiftyCents", "0.50", "cinquenta centavos"},
    {"OneReal", "1", "um real"},
    {"OneRealOneCent", "1.01", "um real e um centavo"},
    {"TwoFifty", "2.50", "dois reais e cinquenta centavos"},
    {"TwentyOne", "21", "vinte e um reais"},
    {"Hundred", "100", "cem reais"},
    {"HundredOne", "101", "cento e um reais"},
    {"HundredTen", "110", "cento e dez reais"},
    {"Thousand", "1000", "mil reais"},
    {"ThousandOne", "1001", "mil e um reais"},
    {"ThousandHundred", "1100", "mil e cem reais"},
    {"Thousand999", "1999", "mil e novecentos e noventa e nove reais"},
    {"TwoThousand", "2000", "dois mil reais"},
    {"TwentyOneThousand", "21000", "vinte e um mil reais"},
    {"HundredThousand", "100000", "cem mil reais"},
    {"Million", "1000000", "um milhão reais"},
    {"MillionThousand", "1001000", "um milhão e mil reais"},
    {"TwoMillion", "2000000", "dois milhões reais"},
    {"MillionsWithCents", "1234567.89",
     "um milhão e duzentos e trinta e quatro mil e quinhentos e sessenta e sete reais e oitenta e nove centavos"},
    {"LargestOfTheTables", "999999999.99",
     "novecentos e noventa e nove milhões e novecentos e noventa e nove mil e novecentos e noventa e nove reais e "
     "noventa e nove centavos"},
    // Accents of the word tables and the teens.
    {"Teens", "313.17", "trezentos e treze reais e dezessete centavos"},
    // Sub-cent digits: cents round to the nearest, a tie away from zero, as the printed figures do.
    {"HalfCentRoundsUp", "0.005", "um centavo"},
    {"JustBelowHalfCent", "0.0049", "Zero Real"},
    {"TieAfterOddCent", "0.015", "dois centavos"},
    {"TieAfterEvenCent", "12.345", "doze reais e trinta e cinco centavos"},
    {"BelowTieRoundsDown", "12.3449", "doze reais e trinta e quatro centavos"},
    // A fraction that rounds to a hundred cents carries into the whole part.
    {"CarryFromZero", "0.995", "um real"},
    {"CarryIntoThousand", "999.9999", "mil reais"},
    {"NoCarryJustBelow", "0.9949", "noventa e nove centavos"},
    // Negative amounts: empty, except those that round to zero.
    {"NegativeJustBelowHalfCent", "-0.0049", "Zero Real"},
    {"NegativeSubCent", "-0.0001", "Zero Real"},
    {"NegativeHalfCent", "-0.005", ""},
    {"NegativeJustBeyondHalfCent", "-0.0051", ""},
    {"NegativeCent", "-0.01", ""},
    {"NegativeReal", "-1", ""},
    {"NegativeLargest", "-922337203685477.5808", ""},
    // A billion and more continue the pattern.
    {"Billion", "1000000000", "um bilhão reais"},
    {"TwoBillionAndOne", "2000000001", "dois bilhões e um reais"},
    {"BillionMillionThousand", "1001001001.01", "um bilhão e um milhão e mil e um reais e um centavo"},
    {"Trillion", "1000000000000", "um trilhão reais"},
    {"LargestMoney", "922337203685477.5807",
     "novecentos e vinte e dois trilhões e trezentos e trinta e sete bilhões e duzentos e três milhões e "
     "seiscentos e oitenta e cinco mil e quatrocentos e setenta e sete reais e cinquenta e oito centavos"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ValorPorExtensoTest, ::testing::ValuesIn(kCasosExtenso), testutil::NomeDoCaso());

// A dot-matrix form prints the total in figures and in words; both round the same way, so the words
// read what the figures show whatever digits lie beyond the cent.
TEST(ValorPorExtensoTest, WordsTheCentsThatTheFiguresBesideThemShow) {
    const QLocale c(QLocale::C);
    for (const char* valor : {"0.005", "0.015", "0.025", "2.675", "12.345", "12.3449", "999.995", "-0.005"}) {
        const printing::Money exato = testutil::dinheiro(valor);
        const QString algarismos =
            report::formatFloat(QStringLiteral("0.00"), report::Value(report::Decimal(exato, 4)), c);
        EXPECT_EQ(ValorPorExtenso(exato), ValorPorExtenso(testutil::dinheiro(algarismos.toLatin1().constData())))
            << valor << " prints as " << algarismos.toStdString();
    }
}

TEST(Ate999Test, OutsideOneToNineHundredNinetyNineIsEmpty) {
    EXPECT_EQ(printing::Ate999(0), QString());
    EXPECT_EQ(printing::Ate999(-5), QString());
    EXPECT_EQ(printing::Ate999(1000), QString());
    EXPECT_EQ(printing::Ate999(999), QStringLiteral("novecentos e noventa e nove"));
}

}  // namespace
