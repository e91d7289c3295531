/*
 * Runs applyDisplayFormat over a table of display formats and values under pt_BR settings and
 * compares each result with the expected text. Each case gives the format kind, the format string,
 * the value and whether zeros are hidden.
 */
#include "helpers.h"
#include "report/formatter.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>

using namespace report;
using namespace testing_report;

namespace {

struct FormatCase {
    const char* name;
    DisplayFormat::Kind kind;
    const char* format;
    QVariant value;
    const char* expected;
    // Off unless a case sets it. Only HideZeros turns it on.
    bool hideZeros = false;
};

class DisplayFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DisplayFormats, UnderBrazilianSettings) {
    const FormatCase& c = GetParam();
    DisplayFormat f;
    f.kind = c.kind;
    f.format = QString::fromUtf8(c.format);
    const QString text = applyDisplayFormat(f, Value(c.value), brazil(), c.hideZeros);
    // Qt writes a no-break space after the currency symbol; the test reads it as a blank.
    EXPECT_EQ(QString(text).replace(QChar(0xA0), ' '), QString::fromUtf8(c.expected));
}

using K = DisplayFormat::Kind;

// %2.2n groups thousands and shows two decimals, %2.2m adds the currency symbol, and %2.2f drops
// the grouping. Picture formats may hold separate positive;negative;zero sections. In date
// formats, mm right after hh reads as minutes, as nn does, while other mm is the month and mmmm is
// its name. Text under a numeric format passes through unchanged, null prints nothing, and the
// Text kind uses the locale's default form.
INSTANTIATE_TEST_SUITE_P(
    Formatter, DisplayFormats,
    ::testing::Values(
        FormatCase{"NumberWithGrouping", K::Numeric, "%2.2n", 1234.5, "1.234,50"},
        FormatCase{"NumberNoDecimals", K::Numeric, "%2.0n", 1234.4, "1.234"},
        FormatCase{"NumberFromInteger", K::Numeric, "%2.2n", qint64(7), "7,00"},
        FormatCase{"NegativeNumber", K::Numeric, "%2.2n", -1234567.891, "-1.234.567,89"},
        FormatCase{"Money", K::Numeric, "%2.2m", 1234.5, "R$ 1.234,50"},
        FormatCase{"FixedWithoutGrouping", K::Numeric, "%2.2f", 1234.5, "1234,50"},
        FormatCase{"Integer", K::Numeric, "%d", 12.0, "12"},
        FormatCase{"TextAroundFormat", K::Numeric, "Total %2.2n", 10.0, "Total 10,00"},
        FormatCase{"PictureFormat", K::Numeric, "#,##0.00", 1234.5, "1.234,50"},
        FormatCase{"PictureSections", K::Numeric, "#,##0.00;(#,##0.00);zero", -5.0, "(5,00)"},
        FormatCase{"PictureZeroSection", K::Numeric, "#,##0.00;(#,##0.00);zero", 0.0, "zero"},
        FormatCase{"HideZeros", K::Numeric, "%2.2n", 0.0, "", true},
        FormatCase{"NumericTextPassesThrough", K::Numeric, "%2.2n", QString("abc"), "abc"},
        FormatCase{"Date", K::DateTime, "dd/mm/yyyy", QDate(2023, 12, 4), "04/12/2023"},
        FormatCase{"ShortYear", K::DateTime, "d/m/yy", QDate(2023, 2, 4), "4/2/23"},
        FormatCase{"MonthName", K::DateTime, "dd 'de' mmmm 'de' yyyy", QDate(2023, 12, 4), "04 de dezembro de 2023"},
        FormatCase{"HoursAndMinutes", K::DateTime, "hh:mm", QDateTime(QDate(2023, 12, 4), QTime(9, 5)), "09:05"},
        FormatCase{"DateAndTime", K::DateTime, "dd/mm/yyyy hh:nn", QDateTime(QDate(2023, 1, 2), QTime(13, 45)),
                   "02/01/2023 13:45"},
        FormatCase{"Boolean", K::Boolean, "Não,Sim", true, "Sim"},
        FormatCase{"NullIsEmpty", K::Numeric, "%2.2n", QVariant(), ""},
        FormatCase{"PlainDouble", K::Text, "", 2.5, "2,5"},
        FormatCase{"PlainDate", K::Text, "", QDate(2023, 12, 14), "14/12/2023"}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
