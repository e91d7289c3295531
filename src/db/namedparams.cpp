#include "db/namedparams.h"

namespace db {

namespace {

bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

QChar closingQuoteFor(QChar open) {
    switch (open.unicode()) {
        case '(':
            return u')';
        case '{':
            return u'}';
        case '[':
            return u']';
        case '<':
            return u'>';
        default:
            return open;
    }
}

bool isWord(QStringView word, const char16_t* expected) {
    return word.compare(QStringView(expected), Qt::CaseInsensitive) == 0;
}

// Where the text that starts at `i` with a string, a quoted identifier or a comment ends; `i` itself
// when nothing of the kind starts there.
qsizetype endOfQuotedOrComment(const QString& text, qsizetype i) {
    const qsizetype n = text.size();
    const QChar c = text[i];
    if ((c == u'q' || c == u'Q') && i + 2 < n && text[i + 1] == u'\'') {
        const QChar close = closingQuoteFor(text[i + 2]);
        qsizetype j = i + 3;
        while (j + 1 < n && !(text[j] == close && text[j + 1] == u'\'')) ++j;
        return qMin(n, j + 2);
    }
    if (c == u'\'' || c == u'"') {
        qsizetype j = i + 1;
        while (j < n) {
            if (text[j] == c) {
                if (j + 1 < n && text[j + 1] == c) {
                    j += 2;  // doubled quote inside
                    continue;
                }
                break;
            }
            ++j;
        }
        return qMin(n, j + 1);
    }
    if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
        const qsizetype j = text.indexOf(u'\n', i);
        return j < 0 ? n : j;
    }
    if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
        const qsizetype j = text.indexOf(QLatin1String("*/"), i + 2);
        return j < 0 ? n : j + 2;
    }
    return i;
}

}  // namespace

ParsedStatement parseNamedParameters(const QString& text) {
    ParsedStatement out;
    const qsizetype n = text.size();
    out.sql.reserve(n);
    // In an EXECUTE BLOCK the statement's parameters stand in its header; the first AS outside the
    // header's parentheses opens the body, whose :variables belong to the block and stay as they are.
    // The header may hold any blanks and comments, and words such as a `character set` clause's.
    int words = 0;
    bool startsWithExecute = false;
    bool executeBlock = false;
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        const qsizetype quotedEnd = endOfQuotedOrComment(text, i);
        if (quotedEnd > i) {
            out.sql.append(QStringView(text).mid(i, quotedEnd - i));
            i = quotedEnd;
        } else if (isNameStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(text[j])) ++j;
            const QStringView word = QStringView(text).mid(i, j - i);
            if (words == 0) startsWithExecute = isWord(word, u"EXECUTE");
            if (words == 1) executeBlock = startsWithExecute && isWord(word, u"BLOCK");
            ++words;
            if (executeBlock && depth == 0 && isWord(word, u"AS")) {
                out.sql.append(QStringView(text).mid(i));
                break;
            }
            out.sql.append(word);
            i = j;
        } else if (c == u':' && i + 1 < n && isNameStart(text[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(text[j])) ++j;
            out.names.append(text.mid(i + 1, j - i - 1).toUpper());
            out.positions.append(out.sql.size());
            out.sql.append(u'?');
            i = j;
        } else {
            if (c == u'(') ++depth;
            if (c == u')') --depth;
            out.sql.append(c);
            ++i;
        }
    }
    return out;
}

}  // namespace db
