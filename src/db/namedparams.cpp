#include "db/namedparams.h"

namespace db {

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

QChar closingQuoteFor(QChar open) {
    switch (open.unicode()) {
        case '(': return u')';
        case '{': return u'}';
        case '[': return u']';
        case '<': return u'>';
        default: return open;
    }
}

// True when the text, past leading blanks and comments, starts with EXECUTE BLOCK.
bool isExecuteBlock(const QString& text) {
    const QString simplified = text.simplified().toUpper();
    return simplified.startsWith(QLatin1String("EXECUTE BLOCK"));
}

}  // namespace

ParsedStatement parseNamedParameters(const QString& text) {
    ParsedStatement out;
    const qsizetype n = text.size();
    out.sql.reserve(n);
    // In an EXECUTE BLOCK the input parameters stand in its header, before AS; the body's
    // :variables belong to the block and must stay as they are.
    qsizetype bodyStart = n;
    if (isExecuteBlock(text)) {
        bodyStart = text.indexOf(QLatin1String(" AS"), 0, Qt::CaseInsensitive);
        if (bodyStart < 0) bodyStart = n;
    }
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (i >= bodyStart) {
            out.sql.append(text.mid(i));
            break;
        }
        if ((c == u'q' || c == u'Q') && i + 2 < n && text[i + 1] == u'\'') {
            const QChar close = closingQuoteFor(text[i + 2]);
            qsizetype j = i + 3;
            while (j + 1 < n && !(text[j] == close && text[j + 1] == u'\'')) ++j;
            j = qMin(n, j + 2);
            out.sql.append(text.mid(i, j - i));
            i = j;
        } else if (c == u'\'' || c == u'"') {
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
            j = qMin(n, j + 1);
            out.sql.append(text.mid(i, j - i));
            i = j;
        } else if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            qsizetype j = text.indexOf(u'\n', i);
            if (j < 0) j = n;
            out.sql.append(text.mid(i, j - i));
            i = j;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            qsizetype j = text.indexOf(QLatin1String("*/"), i + 2);
            j = (j < 0) ? n : j + 2;
            out.sql.append(text.mid(i, j - i));
            i = j;
        } else if (c == u':' && i + 1 < n && isNameStart(text[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(text[j])) ++j;
            out.names.append(text.mid(i + 1, j - i - 1).toUpper());
            out.positions.append(out.sql.size());
            out.sql.append(u'?');
            i = j;
        } else {
            out.sql.append(c);
            ++i;
        }
    }
    return out;
}

}  // namespace db
