#pragma once

#include <QString>
#include <vector>

namespace report {

struct Token {
    enum class Type { Number, String, Name, Field, Operator, LeftParen, RightParen, Comma, End };
    Type type = Type::End;
    QString text;     // name, operator (lower case for word operators), string contents, number text
    QString dataSet;  // fields: dataset."FIELD"
    int position = 0;
};

// Splits an expression into tokens. `<name>` and `<dataset."FIELD">` are references, not comparisons,
// whenever what stands between the brackets reads as a name.
std::vector<Token> tokenize(const QString& source);

}  // namespace report
