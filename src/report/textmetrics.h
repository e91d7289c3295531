#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPaintDevice;

namespace report {

// The height that `text` needs when it wraps inside `width` pixels at 96 per inch. Needs a running
// QGuiApplication (the font database).
double textHeight(const QString& text, const QFont& font, double width, int flags);

// Qt flags of a text item as painting and measuring use them.
int textFlags(Qt::Alignment alignment, bool wordWrap);

// A text laid out line by line: one paragraph per line of the text, each wrapped in `width`, its first
// line indented by `indent`, lines `extraSpacing` pixels further apart than the font's own spacing.
// Positions run from (0, 0); painting draws each paragraph at the box's inner corner.
struct LaidOutText {
    std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    std::vector<double> lineBottoms;  // where each line ends, top to bottom
    double height = 0;
};

struct LineLayout {
    double width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = true;
    double extraSpacing = 0;
    double indent = 0;
};

// `formats` style stretches of the whole text (offsets in `text`); `device` gives the font its metrics
// (nullptr: 96 per inch, as templates measure).
LaidOutText layOutText(const QString& text, const QFont& font, const QPaintDevice* device, const LineLayout& how,
                       const QList<QTextLayout::FormatRange>& formats = {});

// The height of layOutText at 96 per inch.
double laidOutTextHeight(const QString& text, const QFont& font, double width, bool wordWrap, double extraSpacing,
                         double indent);

}  // namespace report
