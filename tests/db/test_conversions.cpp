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
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};

struct IntegerCase {
    const char* name;
    const char* text;
    std::optional<qint64> expected;
};

class StrictInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(StrictInteger, Converts) {
    EXPECT_EQ(db::parseStrictInteger(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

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
    const char* locale;
    std::optional<double> expected;
};

class RegionalDecimal : public testing::TestWithParam<DecimalCase> {};

TEST_P(RegionalDecimal, Converts) {
    const DecimalCase& c = GetParam();
    EXPECT_EQ(db::parseRegionalDecimal(QString::fromUtf8(c.text), QLocale(QString::fromLatin1(c.locale))), c.expected);
}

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

TEST(ConversionMessages, QuoteTheOffendingText) {
    EXPECT_EQ(db::invalidIntegerMessage(QStringLiteral("abc")), QStringLiteral("'abc' is not a valid integer value"));
    EXPECT_EQ(db::invalidFloatMessage(QStringLiteral("2.5")),
              QStringLiteral("'2.5' is not a valid floating point value"));
    // The text goes in as it is, even when it looks like a placeholder itself.
    EXPECT_EQ(db::invalidIntegerMessage(QStringLiteral("%1")), QStringLiteral("'%1' is not a valid integer value"));
}

}  // namespace
