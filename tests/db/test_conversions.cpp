/*
 * Table-driven tests of the db conversion helpers: strict integer parsing, decimal parsing under a
 * given locale, writing an exact decimal (whole units at a scale) as currency or plain text,
 * recovering the decimal a double was written as, and the wording of conversion errors. Each table
 * is a plain case struct fed to INSTANTIATE_TEST_SUITE_P, and CaseName gives every generated test
 * its case's `name`, so those names must be unique within a table and hold only letters, digits
 * and underscores, as gtest requires.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <limits>
#include <optional>
#include <string>

#include "db/conversions.h"

namespace {

// Names each case of a table after its `name` member.
struct CaseName {
    // A template, so this one functor names the cases of every table, whatever the case struct, as
    // long as it has a `name` member.
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};

struct IntegerCase {
    const char* name;
    const char* text;
    // nullopt means the text must be refused; comparing optionals, a refused text matches only
    // nullopt, and any accepted text must match the value exactly.
    std::optional<qint64> expected;
};

class StrictInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(StrictInteger, Converts) {
    EXPECT_EQ(db::parseStrictInteger(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// The edges are one apart: "9223372036854775807" is qint64's largest and is accepted,
// "-9223372036854775808" is accepted though its magnitude is one past that, and
// "9223372036854775808" overflows and must give nullopt.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrictInteger,
    testing::Values(IntegerCase{"Word", "abc", std::nullopt}, IntegerCase{"Seven", "7", 7},
                    IntegerCase{"Negative", "-5", -5}, IntegerCase{"Empty", "", std::nullopt},
                    IntegerCase{"TrailingLetter", "12a", std::nullopt},
                    IntegerCase{"Beyond32Bits", "99999999999", 99999999999LL}, IntegerCase{"PlusSign", "+3", 3},
                    IntegerCase{"LeadingBlank", " 7", std::nullopt}, IntegerCase{"SignOnly", "-", std::nullopt},
                    IntegerCase{"Fraction", "1.0", std::nullopt},
                    IntegerCase{"Largest", "9223372036854775807", std::numeric_limits<qint64>::max()},
                    IntegerCase{"Smallest", "-9223372036854775808", std::numeric_limits<qint64>::min()},
                    IntegerCase{"Beyond64Bits", "9223372036854775808", std::nullopt}),
    CaseName());

struct DecimalCase {
    const char* name;
    const char* text;
    // A locale name as QLocale takes it, such as "pt_BR" or "en_US".
    const char* locale;
    std::optional<double> expected;
};

class RegionalDecimal : public testing::TestWithParam<DecimalCase> {};

TEST_P(RegionalDecimal, Converts) {
    const DecimalCase& c = GetParam();
    // Exact equality on doubles holds here because every expected value (2.5, 0.5, -0.25, 10,
    // 1500) is exactly representable in binary.
    EXPECT_EQ(db::parseRegionalDecimal(QString::fromUtf8(c.text), QLocale(QString::fromLatin1(c.locale))), c.expected);
}

// Under pt_BR the point is the thousands separator, yet "1.234,5" must be refused: grouping is not
// accepted, only the decimal comma, an optional sign and an exponent with digits.
INSTANTIATE_TEST_SUITE_P(Cases, RegionalDecimal,
                         testing::Values(DecimalCase{"CommaUnderBrazil", "2,5", "pt_BR", 2.5},
                                         DecimalCase{"PointUnderBrazil", "2.5", "pt_BR", std::nullopt},
                                         DecimalCase{"PointUnderUs", "2.5", "en_US", 2.5},
                                         DecimalCase{"CommaUnderUs", "2,5", "en_US", std::nullopt},
                                         DecimalCase{"Empty", "", "pt_BR", std::nullopt},
                                         DecimalCase{"WholeNumber", "10", "pt_BR", 10.0},
                                         DecimalCase{"Negative", "-0,25", "pt_BR", -0.25},
                                         DecimalCase{"NoWholeDigits", ",5", "pt_BR", 0.5},
                                         DecimalCase{"SeparatorOnly", ",", "pt_BR", std::nullopt},
                                         DecimalCase{"ThousandsSeparator", "1.234,5", "pt_BR", std::nullopt},
                                         DecimalCase{"Blank", " 2,5", "pt_BR", std::nullopt},
                                         DecimalCase{"Word", "abc", "pt_BR", std::nullopt},
                                         DecimalCase{"Exponent", "1,5E3", "pt_BR", 1500.0},
                                         DecimalCase{"ExponentWithoutDigits", "1,5E", "pt_BR", std::nullopt}),
                         CaseName());

// How an exact decimal is written on screen: money with two places rounded half away from zero on the
// exact digits, as printed documents round it; other decimals with their places as they are.
struct ExactCase {
    const char* name;
    // The value times ten to the scale: 26750 at scale 4 is 2.6750.
    qint64 units;
    int scale;
    const char* locale;
    const char* currency;  // UTF-8; the currency sign followed by a no-break space under Brazil
    // Written with -1 as the places argument: trailing zeros dropped and no thousands separator,
    // so 123450 at scale 2 gives "1234,5" and 15 at scale 0 gives "15".
    const char* plain;
};

class ExactDecimal : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactDecimal, IsWrittenFromItsDigits) {
    const ExactCase& c = GetParam();
    const QLocale locale(QString::fromLatin1(c.locale));
    // Compared as std::string so a mismatch prints the UTF-8 bytes, including the no-break space
    // after the currency sign.
    EXPECT_EQ(db::formatExactCurrency(c.units, c.scale, locale).toStdString(), c.currency);
    EXPECT_EQ(db::formatExactDecimal(c.units, c.scale, -1, locale).toStdString(), c.plain);
}

// Carry example: 9999999950 at scale 4 is 999999.9950, whose half rounds up through every digit to
// 1.000.000,00; -49 at scale 4 rounds to zero and must lose its minus sign.
INSTANTIATE_TEST_SUITE_P(Cases, ExactDecimal,
                         testing::Values(
                             // A binary double holds 2,67499...: it gave 2,67 on screen and 2,68 on paper.
                             ExactCase{"HalfRoundsUp", 26750, 4, "pt_BR", "R$\u00a02,68", "2,675"},
                             ExactCase{"JustBelowHalfRoundsDown", 26749, 4, "pt_BR", "R$\u00a02,67", "2,6749"},
                             // The locale's own layout of a negative amount, around the exact digits.
                             ExactCase{"HalfAwayFromZeroWhenNegative", -26750, 4, "pt_BR", "R$\u00a0-2,68", "-2,675"},
                             ExactCase{"NegativeRoundingToZeroHasNoSign", -49, 4, "pt_BR", "R$\u00a00,00", "-0,0049"},
                             ExactCase{"CarryIntoTheThousands", 9999999950, 4, "pt_BR", "R$\u00a01.000.000,00",
                                       "999999,995"},
                             ExactCase{"TwoPlacesKept", 123450, 2, "pt_BR", "R$\u00a01.234,50", "1234,5"},
                             ExactCase{"WholeNumber", 15, 0, "pt_BR", "R$\u00a015,00", "15"},
                             // The largest a NUMERIC(18,4) holds, beyond what a double carries exactly.
                             ExactCase{"LargestNumeric", 9223372036854775807LL, 4, "pt_BR",
                                       "R$\u00a0922.337.203.685.477,58", "922337203685477,5807"},
                             ExactCase{"SmallestNumeric", -9223372036854775807LL - 1, 4, "pt_BR",
                                       "R$\u00a0-922.337.203.685.477,58", "-922337203685477,5808"},
                             ExactCase{"UsLayout", -26750, 4, "en_US", "($2.68)", "-2.675"}),
                         CaseName());

// Each result is (units, scale) of the decimal: 2.675 gives 2675 at scale 3 and -0.1 gives -1 at
// scale 1; 1e30 is beyond qint64's largest, about 9.2e18, and gives nullopt.
TEST(ExactDecimal, ABinaryDoubleStandsForTheDecimalItWasWrittenAs) {
    EXPECT_EQ(db::shortestDecimal(2.675), std::make_pair(qint64{2675}, 3));
    EXPECT_EQ(db::shortestDecimal(-0.1), std::make_pair(qint64{-1}, 1));
    EXPECT_EQ(db::shortestDecimal(1e30), std::nullopt);
}

TEST(ConversionMessages, QuoteTheOffendingText) {
    EXPECT_EQ(db::invalidIntegerMessage(QStringLiteral("abc")), QStringLiteral("'abc' is not a valid integer value"));
    EXPECT_EQ(db::invalidFloatMessage(QStringLiteral("2.5")),
              QStringLiteral("'2.5' is not a valid floating point value"));
    // The text goes in as it is, even when it looks like a placeholder itself.
    EXPECT_EQ(db::invalidIntegerMessage(QStringLiteral("%1")), QStringLiteral("'%1' is not a valid integer value"));
}

}  // namespace
