/*
 * Turns an expression's text into a tree of Nodes by recursive descent. `Expression::parse`
 * tokenizes the text, bounds the token count and hands the tokens to a Parser. The Parser's
 * methods call one another from the loosest precedence to the tightest and throw a Syntax
 * ExpressionError on malformed input. The Parser keeps a read position and a nesting depth that
 * DepthGuard raises on each recursive entry. The finished tree is then walked to list the data
 * sets its fields name, and to tell whether a name or function appears in it.
 */
#include "report/expression.h"

#include "report/decimal.h"
#include "report/expressionerror.h"
#include "report/lexer.h"

#include <QStringList>
#include <limits>

namespace report {
namespace {

// Nesting deeper than this is no template's need and would only exhaust the stack.
constexpr int kMaxDepth = 200;
// Long flat chains (1+1+1...) nest through loops, not recursion: bound them by their length instead.
constexpr size_t kMaxTokens = 4096;

class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    // Tokens left after a whole expression fail. With "1 2", `primary` takes 1, no operator
    // follows, and `peek` is still 2, giving "unexpected '2'".
    std::unique_ptr<Node> run() {
        auto n = orExpr();
        if (peek().type != Token::Type::End) fail(QStringLiteral("unexpected '%1'").arg(peek().text));
        return n;
    }

private:
    const Token& peek() const { return t_[pos_]; }
    // Stays on the last token instead of stepping past it, so once that token is reached, `peek`
    // and `take` keep returning it.
    Token take() { return t_[pos_ < t_.size() - 1 ? pos_++ : pos_]; }
    // Word operators match only in lower case, the form the lexer gives them.
    bool isOp(const char* op) const { return peek().type == Token::Type::Operator && peek().text == QLatin1String(op); }
    [[noreturn]] void fail(const QString& why) const { throw ExpressionError(ExpressionError::Kind::Syntax, why); }

    // Counts nesting; the destructor lowers the count again even when a failure unwinds the stack,
    // so depth only reflects the open recursive calls.
    struct DepthGuard {
        explicit DepthGuard(Parser& p) : p_(p) {
            if (++p_.depth_ > kMaxDepth) p_.fail(QStringLiteral("expression nested too deeply"));
        }
        ~DepthGuard() { --p_.depth_; }
        Parser& p_;
    };

    static std::unique_ptr<Node> binary(const QString& op, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
        auto n = std::make_unique<Node>();
        n->type = Node::Type::Binary;
        n->name = op;
        n->args.push_back(std::move(l));
        n->args.push_back(std::move(r));
        return n;
    }

    // Precedence from loose to tight: or/xor, and, not, comparison, + -, * / div mod, unary minus.
    std::unique_ptr<Node> orExpr() {
        // Every parenthesis and every argument comes back through here, so this guard bounds
        // recursion through brackets and calls.
        DepthGuard g(*this);
        auto l = andExpr();
        while (isOp("or") || isOp("xor")) {
            const QString op = take().text;
            l = binary(op, std::move(l), andExpr());
        }
        return l;
    }

    std::unique_ptr<Node> andExpr() {
        auto l = notExpr();
        while (isOp("and")) {
            take();
            l = binary(QStringLiteral("and"), std::move(l), notExpr());
        }
        return l;
    }

    std::unique_ptr<Node> notExpr() {
        // At this level `not` binds looser than a comparison: "not a = b" negates the whole "a =
        // b".
        if (isOp("not")) {
            DepthGuard g(*this);
            take();
            auto n = std::make_unique<Node>();
            n->type = Node::Type::Unary;
            n->name = QStringLiteral("not");
            n->args.push_back(notExpr());
            return n;
        }
        return comparison();
    }

    std::unique_ptr<Node> comparison() {
        auto l = additive();
        // Comparisons chain left to right: in "a < b < c" the result of "a < b" is compared with
        // c.
        while (isOp("=") || isOp("<>") || isOp("<") || isOp("<=") || isOp(">") || isOp(">=")) {
            const QString op = take().text;
            l = binary(op, std::move(l), additive());
        }
        return l;
    }

    std::unique_ptr<Node> additive() {
        auto l = multiplicative();
        // The loop builds left-leaning trees: "10 - 3 - 2" parses as (10 - 3) - 2, which is 5, not
        // 9.
        while (isOp("+") || isOp("-")) {
            const QString op = take().text;
            l = binary(op, std::move(l), multiplicative());
        }
        return l;
    }

    std::unique_ptr<Node> multiplicative() {
        auto l = unary();
        while (isOp("*") || isOp("/") || isOp("div") || isOp("mod")) {
            const QString op = take().text;
            l = binary(op, std::move(l), unary());
        }
        return l;
    }

    std::unique_ptr<Node> unary() {
        // `not` is accepted here too, so it can follow an arithmetic operator and then binds only
        // the next operand: in "1 + not x" it applies to x alone.
        if (isOp("-") || isOp("+") || isOp("not")) {
            DepthGuard g(*this);
            const QString op = take().text;
            auto n = std::make_unique<Node>();
            n->type = Node::Type::Unary;
            n->name = op;
            n->args.push_back(unary());
            return n;
        }
        return primary();
    }

    std::unique_ptr<Node> primary() {
        const Token tok = take();
        auto n = std::make_unique<Node>();
        switch (tok.type) {
            case Token::Type::Number: {
                // 0.115 in a template means that amount exactly; only an exponent makes a double.
                bool ok = false;
                // "12" fits qint64 and stays an integer. "0.115" fails here and goes to
                // `Decimal::parse`. "1e3" skips the decimal parse and becomes the double 1000.
                const qint64 i = tok.text.toLongLong(&ok);
                if (ok) {
                    n->literal = QVariant(i);
                } else if (const auto d = tok.text.contains(QLatin1Char('e'), Qt::CaseInsensitive)
                                              ? std::nullopt
                                              : Decimal::parse(tok.text)) {
                    n->literal = QVariant::fromValue(*d);
                } else {
                    n->literal = QVariant(tok.text.toDouble());
                }
                return n;
            }
            case Token::Type::String:
                n->literal = QVariant(tok.text);
                return n;
            case Token::Type::Field:
                n->type = Node::Type::Field;
                n->dataSet = tok.dataSet;
                n->name = tok.text;
                return n;
            case Token::Type::Name:
                // A name directly followed by '(' is a function call; otherwise it is a plain
                // name.
                if (peek().type == Token::Type::LeftParen) return call(tok.text);
                n->type = Node::Type::Name;
                n->name = tok.text;
                return n;
            case Token::Type::LeftParen: {
                // Parentheses leave no node of their own; the inner expression is returned as it
                // is.
                auto inner = orExpr();
                if (peek().type != Token::Type::RightParen) fail(QStringLiteral("missing ')'"));
                take();
                return inner;
            }
            // Reached when an operand is missing, as in "1 +".
            case Token::Type::End:
                fail(QStringLiteral("expression expected"));
            // Covers a comma, a ')' or an operator standing where an operand belongs: "* 2" fails
            // with "unexpected '*'".
            default:
                fail(QStringLiteral("unexpected '%1'").arg(tok.text));
        }
    }

    std::unique_ptr<Node> call(const QString& name) {
        DepthGuard g(*this);
        take();  // (
        auto n = std::make_unique<Node>();
        n->type = Node::Type::Call;
        // Upper-cased, so "sum(" and "SUM(" give the same node.
        n->name = name.toUpper();
        if (peek().type == Token::Type::RightParen) {
            take();
            return n;
        }
        while (true) {
            n->args.push_back(orExpr());
            if (peek().type == Token::Type::Comma) {
                take();
                continue;
            }
            if (peek().type == Token::Type::RightParen) {
                take();
                return n;
            }
            // Arguments not separated by commas end here: "f(1 2)" fails after reading 1.
            fail(QStringLiteral("missing ')' after the arguments of %1").arg(name));
        }
    }

    std::vector<Token> t_;
    size_t pos_ = 0;
    int depth_ = 0;
};

// Adds each field's data set once, depth-first and left to right, leaving alone any name already
// in `out`.
void collect(const Node* n, QStringList& out) {
    if (!n) return;
    if (n->type == Node::Type::Field && !out.contains(n->dataSet)) out << n->dataSet;
    for (const auto& a : n->args) collect(a.get(), out);
}

// Matches plain names and calls alike, comparing the node's upper-cased name with `upper`, so the
// caller must pass it in upper case.
bool usesName(const Node* n, const QString& upper) {
    if (!n) return false;
    if ((n->type == Node::Type::Name || n->type == Node::Type::Call) && n->name.toUpper() == upper) return true;
    for (const auto& a : n->args)
        if (usesName(a.get(), upper)) return true;
    return false;
}

}  // namespace

Expression Expression::parse(const QString& source) {
    Expression e;
    e.source_ = source;
    auto tokens = tokenize(source);
    // Checked before parsing: a long flat chain loops rather than recursing, so the depth bound
    // alone would not stop it.
    if (tokens.size() > kMaxTokens)
        throw ExpressionError(ExpressionError::Kind::Syntax, QStringLiteral("expression too long"));
    e.root_ = Parser(std::move(tokens)).run();
    return e;
}

void Expression::collectDataSets(QStringList& out) const {
    collect(root_.get(), out);
}

bool Expression::uses(const QString& upperName) const {
    return usesName(root_.get(), upperName);
}

}  // namespace report
