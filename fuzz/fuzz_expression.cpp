// Arbitrary text through the expression language: the `[...]` splitter, the parser, the evaluator and
// the display formats. Errors are expected; crashes, hangs and sanitizer reports are not.
#include "report/evaluator.h"
#include "report/expressionerror.h"
#include "report/formatter.h"
#include "report/textexpression.h"

#include <QDate>
#include <cstdint>

namespace {

// Gives fixed answers to every lookup, so an input always evaluates the same way. The data set
// must be ds; fields N, D and F have number, date and decimal values, and any other field is the
// string "texto".
class Context : public report::EvaluationContext {
public:
    const QLocale& locale() const override { return loc_; }
    report::Value field(const QString& dataSet, const QString& name) override {
        if (dataSet != QLatin1String("ds"))
            throw report::ExpressionError(report::ExpressionError::Kind::UnknownName, QStringLiteral("no data set"));
        if (name == QLatin1String("N")) return report::Value(QVariant(qint64(42)));
        if (name == QLatin1String("D")) return report::Value(QVariant(QDate(2023, 12, 14)));
        if (name == QLatin1String("F")) return report::Value(QVariant(-1234.5678));
        return report::Value(QVariant(QStringLiteral("texto")));
    }
    // Only v names a value; for every other name the evaluator gets nullopt.
    std::optional<report::Value> name(const QString& n) override {
        if (n == QLatin1String("v")) return report::Value(QVariant(QStringLiteral("Não")));
        return std::nullopt;
    }
    // Every aggregate gives 1.5, whatever node is passed.
    report::Value aggregate(const report::Node&) override { return report::Value(QVariant(1.5)); }

private:
    QLocale loc_{QLocale::Portuguese, QLocale::Brazil};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the case, so an empty input has nothing to run.
    if (size == 0) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    Context c;
    // Case 0 splits the text and evaluates each expression. Cases 1 to 3 use the whole text as a
    // format pattern for fixed values, including negative, zero and non-numeric ones.
    switch (data[0] % 4) {
        case 0: {
            const report::CompiledText compiled = report::compileText(text);
            for (const auto& part : compiled.parts) {
                // Literal parts and empty expressions have no root to evaluate.
                if (!part.isExpression || part.expression.isEmpty()) continue;
                try {
                    const report::Value v = report::evaluate(*part.expression.root(), c);
                    if (part.hasFormat)
                        report::applyDisplayFormat(part.format, v, c.locale(), false);
                    else
                        v.toText(c.locale());
                } catch (const report::ExpressionError&) {
                }
            }
            break;
        }
        case 1:
            report::formatFloat(text, -1234567.891, c.locale());
            report::formatFloat(text, 0, c.locale());
            break;
        case 2:
            report::formatDateTime(text, QDateTime(QDate(2023, 12, 14), QTime(13, 5, 9)), c.locale());
            break;
        case 3:
            report::formatPercent(text, report::Value(QVariant(1234.5)), c.locale());
            report::formatPercent(text, report::Value(QVariant(QStringLiteral("x"))), c.locale());
            break;
    }
    return 0;
}
