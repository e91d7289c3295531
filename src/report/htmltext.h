#pragma once

#include <QColor>
#include <QString>
#include <vector>

namespace report {

// A styled stretch of a text object's text, from the tags of a text that allows them.
struct TextRun {
    int start = 0;
    int length = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int script = 0;  // -1 subscript, 1 superscript
    QColor color;    // invalid: the object's colour
};

struct StyledText {
    QString text;  // what prints: the tags taken out
    std::vector<TextRun> runs;
};

// Takes the style tags out of `source` (<b>, <i>, <u>, <s>, <sub>, <sup>, <font color=...> and their
// closing tags, in any letter case) and returns the plain text with the styled runs. `bold`/`italic`/
// `underline`/`strikeOut` of each run add to the object's own font. Anything that is not one of those
// tags prints as it stands; &lt; &gt; &amp; &quot; and &nbsp; stand for their characters.
StyledText parseStyleTags(const QString& source);

}  // namespace report
