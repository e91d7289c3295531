// Amounts through the engine: exact decimals keep their value through arithmetic and sums, and round
// half away from zero under every format.
#include "helpers.h"
#include "report/decimal.h"
#include "report/formatter.h"

#include <gtest/gtest.h>

using namespace report;
using namespace testing_report;

namespace {

// Amounts at a half cent, as a NUMERIC(18,4) column holds them: as binary doubles the first three sit just
// below the half and the last just above, so they used to round three ways down and one up.
struct HalfCentCase {
    const char* name;
    // The amount in ten-thousandths, given to Decimal with scale 4: 20050 is 2.0050, the way the
    // column stores it.
    qint64 tenThousandths;
    // The expected text in Brazilian form, with a comma for the decimal point; the currency check
    // below builds its R$ form from this string.
    const char* expected;
};

class HalfCents : public ::testing::TestWithParam<HalfCentCase> {};

// formatFloat with a #,##0.00 pattern rounds the exact half up in magnitude: 2.0050 gives 2,01,
// -2.0050 gives -2,01, and 2.0049 stays 2,00.
TEST_P(HalfCents, FormatFloatRoundsAwayFromZero) {
    const HalfCentCase& c = GetParam();
    EXPECT_EQ(formatFloat("#,##0.00", Value(Decimal(c.tenThousandths, 4)), brazil()), c.expected);
}

// Every way a template prints an amount: the object's display format, an inline format, FormatFloat,
// money, arithmetic on the field and a sum in the footer.
TEST_P(HalfCents, EveryFormatOfATemplatePrintsTheSame) {
    const HalfCentCase& c = GetParam();
    const QString expected = QString::fromUtf8(c.expected);
    // A single VALOR column with one row; the Decimal goes into a QVariant as a Decimal, not as a
    // double.
    MemoryDataSource ds({"VALOR"}, brazil());
    ds.addRow({QVariant::fromValue(Decimal(c.tenThousandths, 4))});
    TemplateFiles files;
    // Five memos print the same field in five ways, and the footer sums it over the one row, so
    // the sum equals the value itself and must print the same.
    auto r = files.load(reportXml(R"(
    <TfrxMasterData Name="Linhas" Top="40" Width="700" Height="20" DataSetName="ds">
      <TfrxMemoView Name="Formato" Width="100" Height="18" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2n" Text="[ds.&#34;VALOR&#34;]"/>
      <TfrxMemoView Name="Embutido" Left="100" Width="100" Height="18" Text="[&#60;ds.&#34;VALOR&#34;&#62; #n%2.2n]"/>
      <TfrxMemoView Name="Figura" Left="200" Width="100" Height="18" Text="[FormatFloat('#,##0.00', &#60;ds.&#34;VALOR&#34;&#62;)]"/>
      <TfrxMemoView Name="Moeda" Left="300" Width="100" Height="18" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2m" Text="[ds.&#34;VALOR&#34;]"/>
      <TfrxMemoView Name="Conta" Left="400" Width="100" Height="18" Text="[FormatFloat('0.00', &#60;ds.&#34;VALOR&#34;&#62; * 3 / 3)]"/>
    </TfrxMasterData>
    <TfrxFooter Name="Rodape" Top="80" Width="700" Height="20">
      <TfrxMemoView Name="Soma" Width="100" Height="18" Text="[SUM(&#60;ds.&#34;VALOR&#34;&#62;, Linhas) #n%2.2n]"/>
    </TfrxFooter>)"));
    r->registerDataSource("ds", &ds);
    r->prepare();
    ASSERT_EQ(r->preparedPages().size(), 1u);
    const PreparedPage& page = r->preparedPages()[0];
    // Moeda is left out of this loop because its currency form adds a prefix; it is checked on its
    // own below.
    for (const char* object : {"Formato", "Embutido", "Figura", "Conta", "Soma"}) {
        const TextItem* t = page.findObject(object);
        ASSERT_NE(t, nullptr) << object;
        EXPECT_EQ(t->text, expected) << object;
    }
    const QString money = page.findObject("Moeda")->text;
    // The currency form may put a no-break space (U+00A0) after R$, and replacing it lets one
    // plain string cover both cases. A negative puts the sign before the symbol: "-2,01" becomes
    // "-R$ 2,01", with mid(1) dropping the minus.
    EXPECT_EQ(QString(money).replace(QChar(0xA0), ' '),
              (c.tenThousandths < 0 ? "-R$ " + expected.mid(1) : "R$ " + expected));
    // If preparation reports anything, the join prints every message so the failure shows what
    // went wrong.
    EXPECT_TRUE(r->messages().isEmpty()) << r->messages().join('\n').toStdString();
}

// Four half cents round up, one negative rounds away from zero, and 2.0049 shows that only a full
// half rounds up. Each instance takes its case's name.
INSTANTIATE_TEST_SUITE_P(Money, HalfCents,
                         ::testing::Values(HalfCentCase{"TwoAndHalfCent", 20050, "2,01"},
                                           HalfCentCase{"TwoSixtySevenAndHalf", 26750, "2,68"},
                                           HalfCentCase{"OneAndOneAndHalfCent", 10150, "1,02"},
                                           HalfCentCase{"ElevenAndHalfCents", 1150, "0,12"},
                                           HalfCentCase{"NegativeAwayFromZero", -20050, "-2,01"},
                                           HalfCentCase{"JustBelowTheHalf", 20049, "2,00"}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(Money, SumsOfDecimalsAreExact) {
    MemoryDataSource ds({"VALOR"}, brazil());
    // The rows are 0.1 and 0.2 (1000 and 2000 ten-thousandths); as doubles 0.1 + 0.2 is not
    // exactly 0.3.
    for (qint64 v : {1000, 2000}) ds.addRow({QVariant::fromValue(Decimal(v, 4))});
    TemplateFiles files;
    // The band holds no objects and only drives the rows; the footer compares SUM with the literal
    // 0.3, then prints the sum and the average.
    auto r = files.load(reportXml(R"(
    <TfrxMasterData Name="Linhas" Top="40" Width="700" Height="20" DataSetName="ds"/>
    <TfrxFooter Name="Rodape" Top="80" Width="700" Height="20">
      <TfrxMemoView Name="Confere" Width="300" Height="18" Text="[IIF(SUM(&#60;ds.&#34;VALOR&#34;&#62;, Linhas) = 0.3, 'confere', 'difere')] [SUM(&#60;ds.&#34;VALOR&#34;&#62;, Linhas)] [AVG(&#60;ds.&#34;VALOR&#34;&#62;, Linhas)]"/>
    </TfrxFooter>)"));
    r->registerDataSource("ds", &ds);
    r->prepare();
    // 'confere' proves the sum is exact. Trailing zeros are dropped when printed: 0.3000 shows as
    // 0,3 and 0.1500 as 0,15.
    EXPECT_EQ(r->preparedPages()[0].findObject("Confere")->text, "confere 0,3 0,15");
}

// Values that are floating point in the database stay doubles, and round from the digits they print
// with, so they agree with exact amounts.
TEST(Money, DoublesRoundFromTheirShortestDigits) {
    // The double 2.675 sits just below 2.675, but its shortest digits are 2.675, so it rounds to
    // 2,68. Likewise 4.01 / 2 becomes 2.005, giving 2,01, and -1.005 gives -1,01.
    EXPECT_EQ(formatFloat("0.00", 2.675, brazil()), "2,68");
    EXPECT_EQ(formatFloat("0.00", 4.01 / 2, brazil()), "2,01");
    EXPECT_EQ(formatFloat("0.00", -1.005, brazil()), "-1,01");
    DisplayFormat f{DisplayFormat::Kind::Numeric, "%2.2n"};
    EXPECT_EQ(applyDisplayFormat(f, Value(QVariant(1.015)), brazil(), false), "1,02");
    // 1e20 is above the 64-bit integer range (about 9.2e18) yet still prints every digit, with no
    // grouping because "0.00" has none.
    EXPECT_EQ(formatFloat("0.00", 1e20, brazil()), "100000000000000000000,00");
}

struct DecimalCase {
    const char* name;
    const char* a;
    char op;
    const char* b;
    const char* expected;  // normalized, point as separator; "" for a result beyond 64 bits
};

class DecimalArithmetic : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalArithmetic, Computes) {
    const DecimalCase& c = GetParam();
    // Both operand texts must parse, because the optionals are dereferenced without a check.
    const Decimal a = *Decimal::parse(QString::fromLatin1(c.a)), b = *Decimal::parse(QString::fromLatin1(c.b));
    // Any op other than +, - or * divides. Each operation returns an empty optional when the
    // result cannot be held.
    std::optional<Decimal> r = c.op == '+'   ? Decimal::add(a, b)
                               : c.op == '-' ? Decimal::subtract(a, b)
                               : c.op == '*' ? Decimal::multiply(a, b)
                                             : Decimal::divide(a, b);
    // The C locale prints a point, which keeps the expected strings locale-free; an empty result
    // maps to "" to match the overflow case.
    const QString text = r ? Value(*r).toText(QLocale::c()) : QString();
    EXPECT_EQ(text, QString::fromLatin1(c.expected));
}

// 2.005 + 0.0001 aligns both to 4 places: 20050 + 1 = 20051. In 100000000 / 3, the 19 digits
// 3333333333333333333 (about 3.3e18) fit, while a twelfth decimal place would need 3.3e19. The
// product 1.5e-18 rounds at 18 places to 2e-18. 9e12 * 9e6 = 8.1e19 passes 2^63 - 1, so its result
// is empty.
INSTANTIATE_TEST_SUITE_P(
    Money, DecimalArithmetic,
    ::testing::Values(DecimalCase{"AddAlignsScales", "2.005", '+', "0.0001", "2.0051"},
                      DecimalCase{"SubtractToNegative", "1", '-', "1.015", "-0.015"},
                      DecimalCase{"ProductKeepsEveryPlace", "1.5", '*', "2.0050", "3.0075"},
                      DecimalCase{"HalfOfAnOddCentIsExact", "4.01", '/', "2", "2.005"},
                      DecimalCase{"ThirdKeepsEighteenPlaces", "1", '/', "3", "0.333333333333333333"},
                      DecimalCase{"LargeQuotientKeepsWhatFits", "100000000", '/', "3", "33333333.33333333333"},
                      DecimalCase{"PlacesBeyondEighteenRound", "0.000000001", '*', "0.0000000015",
                                  "0.000000000000000002"},
                      DecimalCase{"BeyondSixtyFourBits", "9000000000000", '*', "9000000", ""}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
