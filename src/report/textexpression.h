#pragma once

#include "report/expression.h"
#include "report/objects.h"

#include <QString>
#include <vector>

namespace report {

// A text with `[...]` expressions inside, parsed once and printed many times.
struct TextPart {
    QString literal;  // printed as it stands when `isExpression` is false
    bool isExpression = false;
    Expression expression;
    QString error;           // a syntax error: the part prints nothing and the error is reported
    bool hasFormat = false;  // an inline format: [expr #n%2.2n]
    DisplayFormat format;
};

struct CompiledText {
    std::vector<TextPart> parts;
    bool hasExpressions() const;
    void collectDataSets(QStringList& out) const;
    bool uses(const QString& upperName) const;
};

CompiledText compileText(const QString& text);

}  // namespace report
