/*
 * Tests the report expression language: parsing, evaluation, and splitting template text into
 * literals and bracketed expressions. RowContext answers field lookups for one fixed row of data
 * set ds, two names, and every aggregate. run parses a source, evaluates it against a fresh
 * context and prints the result with the pt_BR locale, so decimals show with a comma. One table
 * lists sources with their expected text, another lists sources that must throw ExpressionError,
 * and the last tests check compileText on mixed text.
 */
#include "helpers.h"
#include "report/evaluator.h"
#include "report/expressionerror.h"
#include "report/textexpression.h"

#include <gtest/gtest.h>
#include <QDate>

using namespace report;
using namespace testing_report;

namespace {

// Fields of one row and a few names, enough to exercise the grammar without a template.
class RowContext : public EvaluationContext {
public:
    RowContext() : loc_(brazil()) {}
    const QLocale& locale() const override { return loc_; }
    Value field(const QString& dataSet, const QString& name) override {
        // Any data set other than ds is reported as an unknown name, the same error kind as a
        // missing field.
        if (dataSet != "ds") throw ExpressionError(ExpressionError::Kind::UnknownName, "unknown data set " + dataSet);
        // VAZIO holds a null QVariant, for testing how null compares and prints. NOME carries
        // spaces on both sides for Trim.
        static const QHash<QString, QVariant> row = {
            {"NF_NUMERO", qint64(0)},       {"ID_NFVENDA", qint64(4711)},        {"VALOR", 1234.5},
            {"NOME", QString("  Maria  ")}, {"DT_EMISSAO", QDate(2023, 12, 14)}, {"VAZIO", QVariant()},
        };
        if (!row.contains(name)) throw ExpressionError(ExpressionError::Kind::UnknownName, "no field " + name);
        return Value(row.value(name));
    }
    std::optional<Value> name(const QString& n) override {
        // Page# is fixed at 2 and nome at Ana. Any other name gives nullopt, which the UnknownName
        // error case relies on.
        if (n == "Page#") return Value(QVariant(qint64(2)));
        if (n == "nome") return Value(QVariant(QString("Ana")));
        return std::nullopt;
    }
    // Every aggregate returns 42, so the Aggregate case only shows that SUM(...) reaches this
    // method, not how it sums.
    Value aggregate(const Node&) override { return Value(QVariant(qint64(42))); }

private:
    QLocale loc_;
};

QString run(const QString& source) {
    RowContext c;
    // Each call gets a fresh context. Printing with the pt_BR locale is why 7 / 2 comes out as
    // 3,5.
    return evaluate(*Expression::parse(source).root(), c).toText(c.locale());
}

struct ExprCase {
    const char* name;
    const char* source;
    const char* expected;
};

class Expressions : public ::testing::TestWithParam<ExprCase> {};

TEST_P(Expressions, Evaluate) {
    EXPECT_EQ(run(QString::fromUtf8(GetParam().source)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, Expressions,
    ::testing::Values(
        ExprCase{"IntegerArithmetic", "1 + 2 * 3", "7"}, ExprCase{"Parentheses", "(1 + 2) * 3", "9"},
        ExprCase{"DivisionIsFloat", "7 / 2", "3,5"},
        ExprCase{"DivAndMod", "IntToStr(7 div 2) + '/' + IntToStr(7 mod 2)", "3/1"},
        ExprCase{"UnaryMinus", "-3 + 1", "-2"}, ExprCase{"StringJoin", "'Nº ' + 12", "Nº 12"},
        ExprCase{"QuoteInString", "'d''Ávila'", "d'Ávila"}, ExprCase{"FieldBare", "ds.\"ID_NFVENDA\"", "4711"},
        ExprCase{"FieldInBrackets", "<ds.\"ID_NFVENDA\">", "4711"}, ExprCase{"VariableInBrackets", "<nome>", "Ana"},
        ExprCase{"VariableBare", "nome", "Ana"},
        ExprCase{"NumberWhenZero", "IIF(<ds.\"NF_NUMERO\"> = 0, <ds.\"ID_NFVENDA\">, <ds.\"NF_NUMERO\">)", "4711"},
        ExprCase{"ComparisonNotReference", "IIF(1 < 2, 'sim', 'não')", "sim"},
        ExprCase{"ReferenceComparedWithReference", "IIF(<ds.\"NF_NUMERO\"> < <ds.\"ID_NFVENDA\">, 'menor', 'maior')",
                 "menor"},
        ExprCase{"AndOrNot", "IIF((1 = 1) and not (2 = 3) or (1 = 0), 'V', 'F')", "V"},
        ExprCase{"AndBindsLooserThanEquals", "IIF(1 = 1 and 2 = 2, 'V', 'F')", "V"},
        ExprCase{"NullEqualsOnlyNull", "IIF(<ds.\"VAZIO\"> = 0, 'zero', 'vazio')", "vazio"},
        ExprCase{"NullPrintsNothing", "<ds.\"VAZIO\">", ""},
        ExprCase{"FormatFloat", "FormatFloat('#,##0.00', ds.\"VALOR\")", "1.234,50"},
        ExprCase{"FormatFloatOptionalDecimals", "FormatFloat('0.##', 2.5)", "2,5"},
        ExprCase{"FormatDateTime", "FormatDateTime('dd/mm/yyyy', ds.\"DT_EMISSAO\")", "14/12/2023"},
        ExprCase{"Trim", "'[' + Trim(ds.\"NOME\") + ']'", "[Maria]"},
        ExprCase{"UpperCase", "UpperCase('ação')", "AÇÃO"}, ExprCase{"LowerCase", "LowerCase('ABC')", "abc"},
        ExprCase{"Copy", "Copy('Vestrel', 2, 3)", "est"}, ExprCase{"CopyPastEnd", "Copy('abc', 5, 3)", ""},
        ExprCase{"Length", "Length('Sim')", "3"}, ExprCase{"FloatToStr", "FloatToStr(2.50)", "2,5"},
        ExprCase{"PageNumber", "Page#", "2"}, ExprCase{"Aggregate", "SUM(<ds.\"VALOR\">, MasterData1)", "42"},
        ExprCase{"CaseInsensitiveFunctions", "iif(TRUE, 'a', 'b')", "a"},
        ExprCase{"LazyIif", "IIF(1 = 1, 'ok', 1 / 0)", "ok"},
        ExprCase{"DecimalsAddUpExactly", "IIF(0.1 + 0.2 = 0.3, 'exato', 'inexato')", "exato"},
        ExprCase{"RoundHalfAwayFromZero", "IntToStr(Round(2.5)) + ' ' + IntToStr(Round(-2.5))", "3 -3"},
        ExprCase{"IntToStrOfTheLargestWholeNumber", "IntToStr(9223372036854775807)", "9223372036854775807"},
        ExprCase{"IntToStrOfAWholeDouble", "IntToStr(1E15)", "1000000000000000"},
        ExprCase{"DoubleTimesDecimalIsDouble", "ds.\"VALOR\" * 0.5", "617,25"}),
    [](const auto& tc) { return std::string(tc.param.name); });

struct ErrorCase {
    const char* name;
    const char* source;
};

class ExpressionErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ExpressionErrors, Raise) {
    // Either parsing or evaluation may throw. run lets the exception pass through to EXPECT_THROW.
    EXPECT_THROW(run(GetParam().source), ExpressionError);
}

// Each source is wrong in one way: bad syntax, an unknown field, name or function, division by
// zero, the wrong argument count for IIF, empty text, whole numbers beyond 64 bits, or nesting
// deep enough to be refused.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ExpressionErrors,
    ::testing::Values(
        ErrorCase{"Unterminated", "'abc"}, ErrorCase{"MissingParen", "(1 + 2"}, ErrorCase{"Dangling", "1 +"},
        ErrorCase{"UnknownField", "ds.\"NOPE\""}, ErrorCase{"UnknownName", "nada"},
        ErrorCase{"UnknownFunction", "Foo(1)"}, ErrorCase{"DivisionByZero", "1 / 0"},
        ErrorCase{"WrongArgs", "IIF(1, 2)"}, ErrorCase{"Empty", ""},
        // A number past 64 bits has no whole-number text (it printed "0").
        ErrorCase{"IntToStrPast64Bits", "IntToStr(1E20)"},
        ErrorCase{"IntToStrOfDigitsPast64Bits", "IntToStr('123456789012345678901234')"},
        ErrorCase{
            "DeepNesting",
            "(((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
            "((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1)))"
            "))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))"
            ")))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(TextExpressions, SplitsLiteralsExpressionsAndInlineFormats) {
    // The expected five parts are: the literal before the first bracket; the value expression,
    // with its #n inline format %2.2n split off; the literal between; the bare Date expression;
    // and the unclosed bracket, kept with its text as a literal.
    const CompiledText c = compileText("Total: [<ds.\"VALOR\"> #n%2.2n] em [Date] [sem fim");
    ASSERT_EQ(c.parts.size(), 5u);
    EXPECT_EQ(c.parts[0].literal, "Total: ");
    EXPECT_TRUE(c.parts[1].isExpression);
    EXPECT_TRUE(c.parts[1].hasFormat);
    EXPECT_EQ(c.parts[1].format.format, "%2.2n");
    EXPECT_EQ(c.parts[2].literal, " em ");
    EXPECT_TRUE(c.parts[3].isExpression);
    EXPECT_EQ(c.parts[4].literal, " [sem fim");
    // An unmatched bracket stays as text: the remaining literal follows the last expression.
    const CompiledText tail = compileText("a [b");
    ASSERT_EQ(tail.parts.size(), 1u);
    EXPECT_EQ(tail.parts[0].literal, "a [b");
}

TEST(TextExpressions, BracketsInsideStringsDoNotCloseTheExpression) {
    // The ']' inside the quoted '[x]' belongs to the string, so the whole bracket is one
    // expression and compiles with no error.
    const CompiledText c = compileText("[IIF(1 = 1, '[x]', 'y')]");
    ASSERT_EQ(c.parts.size(), 1u);
    EXPECT_TRUE(c.parts[0].error.isEmpty()) << c.parts[0].error.toStdString();
}

}  // namespace
