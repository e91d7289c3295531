#pragma once

#include "report/expression.h"
#include "report/value.h"

#include <QLocale>
#include <optional>

namespace report {

// What an expression can reach while a report is prepared.
class EvaluationContext {
public:
    virtual ~EvaluationContext() = default;
    virtual const QLocale& locale() const = 0;
    // A field of a data set at its current row; throws ExpressionError(UnknownName) for an unknown one.
    virtual Value field(const QString& dataSet, const QString& field) = 0;
    // A variable or a system value (Page#, Date...); nullopt when there is none of that name.
    virtual std::optional<Value> name(const QString& name) = 0;
    // SUM, COUNT, MIN, MAX, AVG over a data band.
    virtual Value aggregate(const Node& call) = 0;
};

Value evaluate(const Node& node, EvaluationContext& context);

// The operators on two values: `op` is "+", "-", "*", "/", "div" or "mod". Exact operands give an exact
// result; doubles only come from doubles (or from a result beyond 64 bits).
Value arithmetic(const QString& op, const Value& a, const Value& b, const QLocale& locale);
// -1, 0 or 1; numbers compare as numbers (exactly when both are exact), other values as text.
int compareValues(const Value& a, const Value& b, const QLocale& locale);

bool isAggregateFunction(const QString& upperName);

}  // namespace report
