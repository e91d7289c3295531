#pragma once

#include "report/error.h"

namespace report {

// An error inside one expression. Syntax errors and unknown names let a variable fall back to its own
// text; runtime errors do not.
class ExpressionError : public Error {
public:
    enum class Kind { Syntax, UnknownName, Runtime };
    ExpressionError(Kind kind, const QString& text) : Error(text), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace report
