/*
 * Compiles a text containing `[...]` expressions into literal and expression parts, so that
 * printing only evaluates. compileText finds each bracket's end with closingBracket and strips an
 * inline `#n`, `#d` or `#b` format with splitFormat. It then parses the rest, storing a parse
 * error on the part instead of throwing.
 */
#include "report/textexpression.h"

#include "report/expressionerror.h"

namespace report {
namespace {

// The end of the `[` at `open`, skipping quoted strings and nested brackets; -1 when it never closes.
qsizetype closingBracket(const QString& s, qsizetype open) {
    // The scan starts at `open` itself, so depth becomes 1 there. Brackets inside quotes are
    // ignored: in "[a[']']]" the inner quoted `]` is skipped, and the match is at index 7.
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(']') && --depth == 0)
            return i;
    }
    return -1;
}

// Splits "expr #n%2.2n" into the expression and its inline format.
void splitFormat(QString& source, TextPart& part) {
    QChar quote;
    // The scan stops one short of the end because a format letter must follow `#`.
    for (qsizetype i = 0; i + 1 < source.size(); ++i) {
        const QChar c = source[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        // A `#` counts only at the start or after whitespace. So "a#n" stays whole, while "a
        // #n%2.2n" becomes "a " with the Numeric format "%2.2n".
        if (c != QLatin1Char('#') || (i > 0 && !source[i - 1].isSpace())) continue;
        const QChar k = source[i + 1].toLower();
        DisplayFormat::Kind kind;
        if (k == QLatin1Char('n'))
            kind = DisplayFormat::Kind::Numeric;
        else if (k == QLatin1Char('d'))
            kind = DisplayFormat::Kind::DateTime;
        else if (k == QLatin1Char('b'))
            kind = DisplayFormat::Kind::Boolean;
        else
            continue;
        part.hasFormat = true;
        part.format.kind = kind;
        part.format.format = source.mid(i + 2);
        source.truncate(i);
        return;
    }
}

}  // namespace

bool CompiledText::hasExpressions() const {
    for (const auto& p : parts)
        if (p.isExpression) return true;
    return false;
}

void CompiledText::collectDataSets(QStringList& out) const {
    for (const auto& p : parts)
        if (p.isExpression) p.expression.collectDataSets(out);
}

bool CompiledText::uses(const QString& upperName) const {
    for (const auto& p : parts)
        if (p.isExpression && p.expression.uses(upperName)) return true;
    return false;
}

CompiledText compileText(const QString& text) {
    CompiledText out;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), i);
        if (open < 0) {
            literal += text.mid(i);
            break;
        }
        const qsizetype close = closingBracket(text, open);
        // The whole rest, including text before the bracket, stays literal: "Total [x" is one
        // literal part.
        if (close < 0) {
            // An unmatched bracket is plain text.
            literal += text.mid(i);
            break;
        }
        literal += text.mid(i, open - i);
        // Text before a bracket becomes a part only when non-empty, so "[a][b]" compiles to two
        // expression parts.
        if (!literal.isEmpty()) {
            TextPart lit;
            lit.literal = literal;
            out.parts.push_back(std::move(lit));
            literal.clear();
        }
        TextPart part;
        part.isExpression = true;
        QString source = text.mid(open + 1, close - open - 1);
        splitFormat(source, part);
        part.literal = source;
        try {
            part.expression = Expression::parse(source);
        } catch (const ExpressionError& e) {
            // The part is still pushed with its error, e.g. "[a +]: " followed by the parser's
            // message.
            part.error = QStringLiteral("[%1]: %2").arg(source, e.text());
        }
        out.parts.push_back(std::move(part));
        i = close + 1;
    }
    if (!literal.isEmpty()) {
        TextPart lit;
        lit.literal = literal;
        out.parts.push_back(std::move(lit));
    }
    return out;
}

}  // namespace report
