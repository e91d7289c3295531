// Arbitrary statement text through the named-parameter rewriter, held to what it promises: each `?` it
// puts in stands where a `:name` stood and everything else is copied as it was; text inside a string, a
// quoted identifier or a comment never holds a parameter; and in an EXECUTE BLOCK, however its header is
// spelt, the header's parameters are found and the body's :variables stay the block's own.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "db/namedparams.h"

namespace {

void require(bool ok, const char* what, const QString& text) {
    if (ok) return;
    std::fprintf(stderr, "named parameters: %s\n--- text ---\n%s\n", what, text.toUtf8().constData());
    std::abort();
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Putting `:name` back at each placeholder gives the text again, letter case of the names aside.
void checkRoundTrip(const QString& text, const db::ParsedStatement& p) {
    require(p.names.size() == p.positions.size(), "a name for each placeholder", text);
    qsizetype from = 0, at = 0;
    for (qsizetype k = 0; k < p.positions.size(); ++k) {
        const qsizetype pos = p.positions[k];
        require(pos >= from && pos < p.sql.size() && p.sql[pos] == u'?', "placeholders in order, each a '?'", text);
        const QStringView copied = QStringView(p.sql).mid(from, pos - from);
        require(QStringView(text).mid(at, copied.size()) == copied, "text between placeholders kept", text);
        at += copied.size();
        require(at < text.size() && text[at] == u':', "a placeholder where a ':' stood", text);
        qsizetype end = at + 1;
        while (end < text.size() && isNameChar(text[end])) ++end;
        require(end > at + 1 && text.mid(at + 1, end - at - 1).toUpper() == p.names[k], "the name as written", text);
        at = end;
        from = pos + 1;
    }
    require(QStringView(p.sql).mid(from) == QStringView(text).mid(at), "the rest kept", text);
}

// `inner` inside a string, a quoted identifier or a comment of a statement whose one parameter is :a.
void checkHidden(const QString& inner) {
    QString doubledQuote = inner, doubledDoubleQuote = inner, comment = inner, line = inner;
    doubledQuote.replace(u'\'', QStringLiteral("''"));
    doubledDoubleQuote.replace(u'"', QStringLiteral("\"\""));
    comment.replace(QStringLiteral("*/"), QStringLiteral("* /"));
    line.remove(u'\n');
    const QStringList texts{
        QStringLiteral("select '%1' from t where a = :a").arg(doubledQuote),
        QStringLiteral("select \"%1\" from t where a = :a").arg(doubledDoubleQuote),
        QStringLiteral("select 1 /*%1*/ from t where a = :a").arg(comment),
        QStringLiteral("select 1 --%1\nfrom t where a = :a").arg(line),
    };
    for (const QString& text : texts) {
        const db::ParsedStatement p = db::parseNamedParameters(text);
        require(p.names == QStringList{QStringLiteral("A")}, "only :a is a parameter", text);
        checkRoundTrip(text, p);
    }
}

// An EXECUTE BLOCK whose blanks, comments, letter case and character set clause come from the input.
void checkExecuteBlock(const uint8_t* data, size_t size) {
    static const char* const separators[] = {" ", "\n", "\t", "\r\n", " /* as :x */ ", "\n-- as :x\n", " \t\n "};
    static const char* const charsets[] = {"", " character set ascii", " CHARACTER SET UTF8", " character set WIN1252",
                                           " character\nset\tISO8859_1"};
    size_t at = 0;
    auto next = [&] { return at < size ? data[at++] : uint8_t(0); };
    auto sep = [&] { return QString::fromLatin1(separators[next() % std::size(separators)]); };
    auto cased = [&](const char* word) {
        const uint8_t how = next();
        const QString w = QString::fromLatin1(word);
        return how % 3 == 0 ? w.toUpper() : how % 3 == 1 ? w.toLower() : w.left(1).toUpper() + w.mid(1).toLower();
    };
    const QString body = QStringLiteral("declare v integer;%1begin v = :a; r = :v || :b; suspend; end").arg(sep());
    QString header = (next() % 2 ? sep() : QString()) + cased("execute") + sep() + cased("block") + sep() +
                     QStringLiteral("(a varchar(9)%1 = :a,%2b integer = :b)")
                         .arg(QString::fromLatin1(charsets[next() % std::size(charsets)]), sep()) +
                     sep() + cased("returns") + sep() + QStringLiteral("(r varchar(20))") + sep();
    const QString text = header + cased("as") + sep() + body;
    const db::ParsedStatement p = db::parseNamedParameters(text);
    require(p.names == QStringList({QStringLiteral("A"), QStringLiteral("B")}), "the header's parameters", text);
    require(p.sql.endsWith(body), "the body as written", text);
    checkRoundTrip(text, p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    checkRoundTrip(text, db::parseNamedParameters(text));
    checkHidden(text);
    checkExecuteBlock(data, size);
    return 0;
}
