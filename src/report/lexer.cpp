/*
 * Splits an expression string into tokens: numbers, strings in single or double quotes, names,
 * data-set fields, `<...>` references, word and symbol operators, parentheses and commas. tokenize
 * builds a Lexer whose run loop skips blanks and calls next once per token, then appends a
 * default-constructed Token placed at the string's length as the end marker. next picks a case
 * from the first character. quoted, name, fieldSuffix and reference all advance the shared cursor
 * i_, and reference puts it back when the bracket turns out not to be a reference. Malformed input
 * throws an ExpressionError of kind Syntax.
 */
#include "report/lexer.h"

#include "report/expressionerror.h"

#include <QStringList>

namespace report {
namespace {

bool isNameStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

class Lexer {
public:
    explicit Lexer(const QString& s) : s_(s) {}

    std::vector<Token> run() {
        std::vector<Token> out;
        while (true) {
            skipBlanks();
            if (i_ >= s_.size()) break;
            out.push_back(next());
        }
        Token end;
        end.position = int(s_.size());
        out.push_back(end);
        return out;
    }

private:
    // Returns a null QChar past the end, so lookahead tests such as at(i_ + 2).isDigit() are
    // simply false near the end and need no bounds checks.
    QChar at(qsizetype k) const { return k < s_.size() ? s_[k] : QChar(); }

    void skipBlanks() {
        while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
    }

    [[noreturn]] void fail(const QString& why) const { throw ExpressionError(ExpressionError::Kind::Syntax, why); }

    Token make(Token::Type t, const QString& text, qsizetype pos) const {
        Token tok;
        tok.type = t;
        tok.text = text;
        tok.position = int(pos);
        return tok;
    }

    QString quoted(QChar q) {
        // i_ stands on the opening quote; a doubled quote stands for one.
        QString out;
        ++i_;
        while (true) {
            if (i_ >= s_.size()) fail(QStringLiteral("unterminated string"));
            // A doubled quote is kept as one character, so the source 'it''s' yields the text
            // it's.
            if (s_[i_] == q) {
                if (at(i_ + 1) == q) {
                    out += q;
                    i_ += 2;
                    continue;
                }
                ++i_;
                return out;
            }
            out += s_[i_++];
        }
    }

    QString name() {
        const qsizetype start = i_;
        while (i_ < s_.size() && isNameChar(s_[i_])) ++i_;
        return s_.mid(start, i_ - start);
    }

    // After a name: `."FIELD"` (or `.FIELD`) makes it a field of a data set.
    bool fieldSuffix(Token& tok) {
        // Consumes the dot only when a quote or a name start follows, so orders."Total" becomes a
        // Field with dataSet orders and text Total, while a lone trailing dot is left for next to
        // reject.
        if (at(i_) != QLatin1Char('.')) return false;
        const QChar c = at(i_ + 1);
        if (c == QLatin1Char('"')) {
            ++i_;
            tok.dataSet = tok.text;
            tok.text = quoted(QLatin1Char('"'));
            tok.type = Token::Type::Field;
            return true;
        }
        if (isNameStart(c)) {
            ++i_;
            tok.dataSet = tok.text;
            tok.text = name();
            tok.type = Token::Type::Field;
            return true;
        }
        return false;
    }

    // `<...>` holding a name or a field, with nothing else before the closing bracket.
    bool reference(Token& tok) {
        // Every failure path restores i_ to the '<', so next falls back to lexing it as a
        // comparison operator.
        const qsizetype save = i_;
        ++i_;
        skipBlanks();
        if (!isNameStart(at(i_))) {
            i_ = save;
            return false;
        }
        tok = make(Token::Type::Name, QString(), save);
        qsizetype start = i_;
        // Variable names may hold blanks inside the brackets ("<Nome do campo>").
        while (i_ < s_.size() && (isNameChar(s_[i_]) || s_[i_] == QLatin1Char(' '))) ++i_;
        // Trimming drops blanks between the name and the brackets, so < Total > gives the name
        // Total.
        tok.text = s_.mid(start, i_ - start).trimmed();
        // `a<b or c>d` is a comparison, not a name with blanks.
        static const QStringList words = {QStringLiteral("and"), QStringLiteral("or"),  QStringLiteral("not"),
                                          QStringLiteral("div"), QStringLiteral("mod"), QStringLiteral("xor")};
        // In a<b or c>d the bracket text is "b or c", and the keyword or rejects it as a
        // reference.
        for (const QString& w : tok.text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (words.contains(w.toLower())) {
                i_ = save;
                return false;
            }
        }
        // An unterminated quoted field inside the brackets makes this not a reference rather than
        // an error at this point.
        try {
            fieldSuffix(tok);
        } catch (const ExpressionError&) {
            i_ = save;
            return false;
        }
        skipBlanks();
        // The name must be followed directly by '>', so <x + 1> stops at '+' and is not a
        // reference.
        if (at(i_) != QLatin1Char('>') || tok.text.isEmpty()) {
            i_ = save;
            return false;
        }
        ++i_;
        return true;
    }

    Token next() {
        const qsizetype pos = i_;
        const QChar c = s_[i_];
        // Digits, then a fraction only if a digit follows the dot, then an exponent only if digits
        // follow: 2.5e-3 is one token, while in 1e the e is lexed afterwards as a name.
        if (c.isDigit() || (c == QLatin1Char('.') && at(i_ + 1).isDigit())) {
            while (i_ < s_.size() && s_[i_].isDigit()) ++i_;
            if (at(i_) == QLatin1Char('.') && at(i_ + 1).isDigit()) {
                ++i_;
                while (i_ < s_.size() && s_[i_].isDigit()) ++i_;
            }
            if ((at(i_) == QLatin1Char('e') || at(i_) == QLatin1Char('E')) &&
                (at(i_ + 1).isDigit() ||
                 ((at(i_ + 1) == QLatin1Char('+') || at(i_ + 1) == QLatin1Char('-')) && at(i_ + 2).isDigit()))) {
                // Steps over the 'e' and either the sign or the first exponent digit.
                i_ += 2;
                while (i_ < s_.size() && s_[i_].isDigit()) ++i_;
            }
            return make(Token::Type::Number, s_.mid(pos, i_ - pos), pos);
        }
        if (c == QLatin1Char('\'')) return make(Token::Type::String, quoted(c), pos);
        // The same quoted text becomes a Field when a suffix follows and a String otherwise.
        if (c == QLatin1Char('"')) {
            // A quoted name: "dataset"."FIELD" or a string in double quotes.
            Token tok = make(Token::Type::Name, quoted(c), pos);
            if (fieldSuffix(tok)) return tok;
            tok.type = Token::Type::String;
            return tok;
        }
        if (isNameStart(c)) {
            Token tok = make(Token::Type::Name, name(), pos);
            if (fieldSuffix(tok)) return tok;
            // Word operators match in any case and are stored in lowercase, so AND becomes and. A
            // name with a field suffix returns before this check.
            const QString lower = tok.text.toLower();
            if (lower == QLatin1String("and") || lower == QLatin1String("or") || lower == QLatin1String("not") ||
                lower == QLatin1String("div") || lower == QLatin1String("mod") || lower == QLatin1String("xor")) {
                tok.type = Token::Type::Operator;
                tok.text = lower;
            }
            return tok;
        }
        if (c == QLatin1Char('<')) {
            Token tok;
            if (reference(tok)) return tok;
        }
        // i_ already points past c here, so the two-character operators look at at(i_).
        ++i_;
        switch (c.unicode()) {
            case '(':
                return make(Token::Type::LeftParen, QStringLiteral("("), pos);
            case ')':
                return make(Token::Type::RightParen, QStringLiteral(")"), pos);
            case ',':
                return make(Token::Type::Comma, QStringLiteral(","), pos);
            case '+':
            case '-':
            case '*':
            case '/':
            case '=':
                return make(Token::Type::Operator, QString(c), pos);
            case '<':
                // Accepts <> and <= as single operators.
                if (at(i_) == QLatin1Char('>') || at(i_) == QLatin1Char('=')) {
                    ++i_;
                    return make(Token::Type::Operator, s_.mid(pos, 2), pos);
                }
                return make(Token::Type::Operator, QStringLiteral("<"), pos);
            case '>':
                if (at(i_) == QLatin1Char('=')) {
                    ++i_;
                    return make(Token::Type::Operator, QStringLiteral(">="), pos);
                }
                return make(Token::Type::Operator, QStringLiteral(">"), pos);
            default:
                break;
        }
        // The reported position is 1-based.
        fail(QStringLiteral("unexpected character '%1' at %2").arg(c).arg(pos + 1));
    }

    // Holds a reference, so the source string must outlive the Lexer; tokenize uses the Lexer only
    // within the call.
    const QString& s_;
    qsizetype i_ = 0;
};

}  // namespace

std::vector<Token> tokenize(const QString& source) {
    return Lexer(source).run();
}

}  // namespace report
