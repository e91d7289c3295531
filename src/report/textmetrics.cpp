/*
 * Measures and lays out report text at a fixed 96 dots per inch. textHeight gives a bounding
 * height through QFontMetricsF. layOutText lays out each newline-separated paragraph line by line
 * with QTextLayout, recording line bottoms and the total height. laidOutTextHeight returns only
 * that height.
 */
#include "report/textmetrics.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextOption>
#include <algorithm>

namespace report {
namespace {

// A paint device of exactly 96 dots per inch, so that point sizes measure as the template means them.
const QImage& measuringDevice() {
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        // 96 / 0.0254 is about 3779.53, which rounds to 3780 dots per meter.
        const int dotsPerMeter = int(96.0 / 0.0254 + 0.5);
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return device;
}

}  // namespace

double textHeight(const QString& text, const QFont& font, double width, int flags) {
    if (text.isEmpty()) return 0;
    const QFontMetricsF fm(font, &measuringDevice());
    // A 1e6-high rect keeps the bounds from limiting vertical extent; the width is at least 1.
    const QRectF r = fm.boundingRect(QRectF(0, 0, std::max(width, 1.0), 1.0e6), flags, text);
    return r.height();
}

int textFlags(Qt::Alignment alignment, bool wordWrap) {
    int flags = int(alignment);
    if (wordWrap) flags |= Qt::TextWordWrap;
    return flags;
}

LaidOutText layOutText(const QString& text, const QFont& font, const QPaintDevice* device, const LineLayout& how,
                       const QList<QTextLayout::FormatRange>& formats) {
    LaidOutText out;
    // QTextLayout takes a non-const QPaintDevice pointer, hence the const_casts.
    QPaintDevice* measuring = device ? const_cast<QPaintDevice*>(device) : const_cast<QImage*>(&measuringDevice());
    QTextOption option(how.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(how.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    // With width 100 and indent 150, the indent becomes 99, so the first line keeps a width of 1.
    const double indent = std::clamp(how.indent, 0.0, std::max(how.width - 1, 0.0));
    double y = 0;
    qsizetype offset = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font, measuring);
        layout->setTextOption(option);
        QList<QTextLayout::FormatRange> mine;
        for (const auto& f : formats) {
            // Whole-text ranges are clipped to this paragraph and shifted. With offset 6 and a
            // 5-character paragraph, range 4..10 becomes start 0, length 4.
            const qsizetype from = std::max<qsizetype>(f.start, offset),
                            to = std::min<qsizetype>(f.start + f.length, offset + paragraph.size());
            if (from < to) mine.push_back({int(from - offset), int(to - from), f.format});
        }
        layout->setFormats(mine);
        layout->beginLayout();
        bool firstOfParagraph = true;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // Extra spacing goes between lines, across paragraphs too, but never above the first
            // line.
            if (!out.lineBottoms.empty()) y += how.extraSpacing;
            const double shift = firstOfParagraph ? indent : 0;
            line.setLineWidth(std::max(how.width - shift, 1.0));
            line.setPosition(QPointF(shift, y));
            y += line.height();
            out.lineBottoms.push_back(y);
            firstOfParagraph = false;
        }
        layout->endLayout();
        if (paragraph.isEmpty()) y = std::max(y, layout->boundingRect().bottom());
        // The +1 covers the '\n' that split removed, keeping offset aligned with format starts.
        offset += paragraph.size() + 1;
        out.paragraphs.push_back(std::move(layout));
    }
    out.height = y;
    return out;
}

double laidOutTextHeight(const QString& text, const QFont& font, double width, bool wordWrap, double extraSpacing,
                         double indent) {
    if (text.isEmpty()) return 0;
    LineLayout how;
    how.width = width;
    how.wordWrap = wordWrap;
    how.extraSpacing = extraSpacing;
    how.indent = indent;
    return layOutText(text, font, nullptr, how).height;
}

}  // namespace report
