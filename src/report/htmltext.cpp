/*
 * Turns text with a small set of inline tags into plain text plus styled runs. parseStyleTags
 * scans the source once, keeping a Style of open-tag counts and a stack of font colours that
 * applyTag updates for each recognised tag. Entities become their characters, and every other
 * character is appended either plain or into a run that grows while its style stays the same.
 * Unknown or malformed tags are left in the text.
 */
#include "report/htmltext.h"

#include <vector>

namespace report {
namespace {

// A tag is short; a '<' without its '>' this close is plain text.
constexpr qsizetype kMaxTagLength = 200;

struct Style {
    // Counters rather than flags, so in <b><b>x</b>y</b> the y stays bold; a close without an open
    // stays at zero.
    int bold = 0, italic = 0, underline = 0, strikeOut = 0, sub = 0, sup = 0;
    std::vector<QColor> colors;  // <font> tags open now; an invalid colour for a <font> without one

    // The innermost valid colour wins, so a <font> without a colour keeps the one around it.
    QColor color() const {
        for (auto it = colors.rbegin(); it != colors.rend(); ++it)
            if (it->isValid()) return *it;
        return QColor();
    }
    bool plain() const { return !bold && !italic && !underline && !strikeOut && !sub && !sup && !color().isValid(); }
};

// The value of `color=` in the inside of a <font ...> tag.
QColor fontColor(QStringView inside) {
    // Looks for the first "color" anywhere in the tag, in any case, then expects '=' after
    // optional spaces.
    const qsizetype at = inside.indexOf(QLatin1String("color"), 0, Qt::CaseInsensitive);
    if (at < 0) return QColor();
    qsizetype i = at + 5;
    while (i < inside.size() && inside[i].isSpace()) ++i;
    if (i >= inside.size() || inside[i] != QLatin1Char('=')) return QColor();
    ++i;
    while (i < inside.size() && inside[i].isSpace()) ++i;
    qsizetype end;
    // A quoted value runs to its closing quote or the end of the tag, an unquoted one to the next
    // space. A value QColor cannot read gives an invalid colour, which acts as none.
    if (i < inside.size() && (inside[i] == QLatin1Char('"') || inside[i] == QLatin1Char('\''))) {
        const QChar quote = inside[i++];
        end = inside.indexOf(quote, i);
        if (end < 0) end = inside.size();
    } else {
        end = i;
        while (end < inside.size() && !inside[end].isSpace()) ++end;
    }
    return QColor::fromString(inside.mid(i, end - i).trimmed());
}

// Applies a tag to the style; false when it is not a style tag (it then prints as text).
bool applyTag(QStringView inside, Style& s) {
    const bool closing = inside.startsWith(QLatin1Char('/'));
    const QStringView body = closing ? inside.mid(1) : inside;
    qsizetype nameEnd = 0;
    while (nameEnd < body.size() && body[nameEnd].isLetter()) ++nameEnd;
    const QString name = body.left(nameEnd).toString().toLower();
    const QStringView rest = body.mid(nameEnd);
    // Only <font> may carry anything after its name; "<b class=x>" is not a style tag and prints
    // as text.
    if (name != QLatin1String("font") && !rest.trimmed().isEmpty()) return false;
    auto step = [closing](int& counter) { counter = closing ? std::max(0, counter - 1) : counter + 1; };
    if (name == QLatin1String("b"))
        step(s.bold);
    else if (name == QLatin1String("i"))
        step(s.italic);
    else if (name == QLatin1String("u"))
        step(s.underline);
    else if (name == QLatin1String("s") || name == QLatin1String("strike"))
        step(s.strikeOut);
    else if (name == QLatin1String("sub"))
        step(s.sub);
    else if (name == QLatin1String("sup"))
        step(s.sup);
    else if (name == QLatin1String("font")) {
        if (closing) {
            // A </font> with no <font> open changes nothing.
            if (!s.colors.empty()) s.colors.pop_back();
        } else {
            s.colors.push_back(fontColor(rest));
        }
    } else {
        return false;
    }
    return true;
}

struct Entity {
    const char* name;
    QChar character;
};
// Matched in any letter case and only together with their ';'.
constexpr Entity kEntities[] = {{"&lt;", QChar(u'<')},
                                {"&gt;", QChar(u'>')},
                                {"&amp;", QChar(u'&')},
                                {"&quot;", QChar(u'"')},
                                {"&nbsp;", QChar(0x00A0)}};

}  // namespace

StyledText parseStyleTags(const QString& source) {
    StyledText out;
    out.text.reserve(source.size());
    Style style;
    // Plain characters get no run. A styled one extends the last run when it is adjacent and
    // styled the same, otherwise it starts a run at its index in the output text.
    auto append = [&](QChar c) {
        if (!style.plain()) {
            TextRun r;
            r.start = int(out.text.size());
            r.length = 1;
            r.bold = style.bold > 0;
            r.italic = style.italic > 0;
            r.underline = style.underline > 0;
            r.strikeOut = style.strikeOut > 0;
            // Sub and sup cancel: with one of each open the script is normal.
            r.script = style.sub > style.sup ? -1 : style.sup > style.sub ? 1 : 0;
            r.color = style.color();
            TextRun* last = out.runs.empty() ? nullptr : &out.runs.back();
            if (last && last->start + last->length == r.start && last->bold == r.bold && last->italic == r.italic &&
                last->underline == r.underline && last->strikeOut == r.strikeOut && last->script == r.script &&
                last->color == r.color)
                ++last->length;
            else
                out.runs.push_back(r);
        }
        out.text += c;
    };
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c == QLatin1Char('<')) {
            // '>' is sought only in the next kMaxTagLength characters. When none is found or the
            // tag is not a style tag, '<' is appended like any character and the scan goes on, so
            // the tag's text prints.
            const qsizetype found = QStringView(source).mid(i + 1, kMaxTagLength).indexOf(QLatin1Char('>'));
            if (found >= 0 && applyTag(QStringView(source).mid(i + 1, found), style)) {
                i += found + 1;
                continue;
            }
        } else if (c == QLatin1Char('&')) {
            bool replaced = false;
            for (const Entity& e : kEntities) {
                const QLatin1String name(e.name);
                if (QStringView(source).mid(i).startsWith(name, Qt::CaseInsensitive)) {
                    append(e.character);
                    // Minus one because the loop's ++i moves past the entity's last character.
                    i += name.size() - 1;
                    replaced = true;
                    break;
                }
            }
            // An '&' that starts no known entity prints as itself.
            if (replaced) continue;
        }
        append(c);
    }
    return out;
}

}  // namespace report
