#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace report {

struct Node {
    enum class Type { Literal, Field, Name, Unary, Binary, Call };
    Type type = Type::Literal;
    QVariant literal;
    QString name;     // field name, variable name, operator or upper-case function name
    QString dataSet;  // fields
    std::vector<std::unique_ptr<Node>> args;
};

// A parsed expression. Parsing throws ExpressionError(Syntax).
class Expression {
public:
    Expression() = default;
    static Expression parse(const QString& source);

    const Node* root() const { return root_.get(); }
    bool isEmpty() const { return !root_; }
    const QString& source() const { return source_; }

    // Data sets this expression reads, for opening them before a preparation.
    void collectDataSets(QStringList& out) const;
    bool uses(const QString& upperName) const;  // a name or function, e.g. "TOTALPAGES#"

private:
    std::shared_ptr<const Node> root_;
    QString source_;
};

}  // namespace report
