#include "report/painter.h"

#include "report/textmetrics.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextLayout>
#include <cmath>
#include <memory>

namespace report {
namespace {

QPen linePen(const FrameLine& l) {
    QPen pen(l.color);
    pen.setWidthF(std::max(l.width, 0.1));
    pen.setStyle(l.style);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QPen framePen(const Frame& f) {
    return linePen({f.color.isValid() ? f.color : QColor(Qt::black), f.width, f.style, false});
}

// One side of a box; a double line is two thin lines a line's width apart, the outer one on the edge.
void drawSide(QPainter& p, const QLineF& edge, const FrameLine& l, const QPointF& inward) {
    if (!l.color.isValid()) return;  // clNone
    if (!l.isDouble) {
        p.setPen(linePen(l));
        p.drawLine(edge);
        return;
    }
    FrameLine thin = l;
    thin.width = std::max(l.width, 1.0) / 2;
    p.setPen(linePen(thin));
    p.drawLine(edge);
    p.drawLine(edge.translated(inward * std::max(l.width, 1.0) * 1.5));
}

void drawFrame(QPainter& p, const QRectF& r, const Frame& f) {
    if (!f.sides) return;
    if (f.sides & Frame::Left) drawSide(p, QLineF(r.topLeft(), r.bottomLeft()), f.line(Frame::Left), {1, 0});
    if (f.sides & Frame::Right) drawSide(p, QLineF(r.topRight(), r.bottomRight()), f.line(Frame::Right), {-1, 0});
    if (f.sides & Frame::Top) drawSide(p, QLineF(r.topLeft(), r.topRight()), f.line(Frame::Top), {0, 1});
    if (f.sides & Frame::Bottom) drawSide(p, QLineF(r.bottomLeft(), r.bottomRight()), f.line(Frame::Bottom), {0, -1});
}

// Fonts sized in points grow with the device's resolution and again with the painter's transform;
// take the device's part out so a 10-point text stays 10 points on paper and on screen.
QFont deviceFont(const QFont& font, const QPaintDevice* device) {
    QFont f = font;
    const int dpi = device ? device->logicalDpiY() : 96;
    if (dpi > 0 && dpi != 96) f.setPointSizeF(font.pointSizeF() * 96.0 / dpi);
    return f;
}

// A text drawn line by line: style tags that set the style of some stretches, its own line spacing, a
// first-line indent or ruled lines. One paragraph per line of the text, wrapped and aligned as a plain
// text would be.
void paintLaidOutText(QPainter& p, const TextItem& t, const QRectF& box, const QRectF& inner) {
    const QFont font = p.font();
    QList<QTextLayout::FormatRange> formats;
    for (const TextRun& run : t.runs) {
        QTextCharFormat f;
        if (run.bold) f.setFontWeight(QFont::Bold);
        if (run.italic) f.setFontItalic(true);
        if (run.underline) f.setFontUnderline(true);
        if (run.strikeOut) f.setFontStrikeOut(true);
        // Smaller and moved by hand: Qt's own sub- and superscript sizes round the tiny point sizes of
        // a high-resolution device down to nothing.
        if (run.script != 0) {
            f.setFontPointSize(font.pointSizeF() * 0.7);
            f.setBaselineOffset(run.script < 0 ? -25 : 40);
        }
        formats.push_back({run.start, run.length, f});
    }
    // Every stretch names its colour: the layout does not always go back to the pen after a coloured one.
    QList<QTextLayout::FormatRange> coloured;
    int at = 0;
    auto plain = [&](int upTo) {
        if (upTo <= at) return;
        QTextCharFormat f;
        f.setForeground(t.color.isValid() ? t.color : QColor(Qt::black));
        coloured.push_back({at, upTo - at, f});
    };
    for (qsizetype i = 0; i < formats.size(); ++i) {
        plain(formats[i].start);
        const TextRun& run = t.runs[size_t(i)];
        formats[i].format.setForeground(run.color.isValid() ? run.color
                                        : t.color.isValid() ? t.color
                                                            : QColor(Qt::black));
        coloured.push_back(formats[i]);
        at = formats[i].start + formats[i].length;
    }
    plain(int(t.text.size()));

    LineLayout how;
    how.width = inner.width();
    how.alignment = t.alignment;
    how.wordWrap = t.wordWrap;
    how.extraSpacing = t.extraLineSpacing;
    how.indent = t.paragraphGap;
    const LaidOutText laid = layOutText(t.text, font, p.device(), how, coloured);
    double top = inner.top();
    if (t.alignment & Qt::AlignVCenter) top += (inner.height() - laid.height) / 2;
    if (t.alignment & Qt::AlignBottom) top += inner.height() - laid.height;
    p.save();
    if (t.clipped) p.setClipRect(box, Qt::IntersectClip);
    for (const auto& layout : laid.paragraphs) layout->draw(&p, QPointF(inner.left(), top));
    if (t.underlines) {
        // Ruled like a form: a line under every line of text, then at the same pitch down to the bottom.
        const FrameLine rule = t.frame.common();
        p.setPen(linePen({rule.color.isValid() ? rule.color : QColor(Qt::black), rule.width, Qt::SolidLine, false}));
        const double pitch = std::max(QFontMetricsF(font, p.device()).height() + t.extraLineSpacing, 1.0);
        double y = top;
        for (double bottom : laid.lineBottoms) {
            y = top + bottom;
            p.drawLine(QLineF(inner.left(), y, inner.right(), y));
        }
        for (y += pitch; y <= box.bottom() + 0.01; y += pitch) p.drawLine(QLineF(inner.left(), y, inner.right(), y));
    }
    p.restore();
}

// The text of an item in `box`, the item's own rectangle or, for a turned text, that rectangle as the
// text sees it.
void paintTextIn(QPainter& p, const TextItem& t, const QRectF& box) {
    if (t.text.isEmpty() && !t.underlines) return;
    p.setFont(deviceFont(t.font, p.device()));
    p.setPen(t.color.isValid() ? t.color : QColor(Qt::black));
    const QRectF inner = box.adjusted(t.gapX, t.gapY, -t.gapX, -t.gapY);
    if (t.laidOutByLine()) {
        paintLaidOutText(p, t, box, inner);
        return;
    }
    const int flags = textFlags(t.alignment, t.wordWrap) | Qt::TextDontClip;
    // Text is cut at the object's edges, not at its inner padding: a line that just fits the frame
    // keeps its descenders. Most texts are one line that fits, and need no clip at all (a clip per
    // text costs the PDF dearly).
    const QFontMetricsF fm = p.fontMetrics();
    const bool fits = !t.text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(t.text) <= inner.width() &&
                      fm.height() <= box.height() - t.gapY;
    if (fits || !t.clipped) {
        p.drawText(inner, flags, t.text);
    } else {
        p.save();
        p.setClipRect(box, Qt::IntersectClip);
        p.drawText(inner, flags, t.text);
        p.restore();
    }
}

void paintText(QPainter& p, const TextItem& t) {
    if (t.fill.isValid() && t.fill.alpha() > 0) p.fillRect(t.rect, t.fill);
    if (t.rotation == 0) {
        paintTextIn(p, t, t.rect);
    } else {
        // Turned counter-clockwise about the box's centre; at 90 and 270 the lines run along its height.
        p.save();
        p.translate(t.rect.center());
        p.rotate(-t.rotation);
        const QSizeF size = t.rotation % 180 ? t.rect.size().transposed() : t.rect.size();
        paintTextIn(p, t, QRectF(QPointF(-size.width() / 2, -size.height() / 2), size));
        p.restore();
    }
    drawFrame(p, t.rect, t.frame);
}

void paintShape(QPainter& p, const ShapeItem& s) {
    // A shape always has its outline, whatever sides the frame names; clNone takes it away.
    p.setPen(s.frame.color.isValid() ? linePen(s.frame.common()) : QPen(Qt::NoPen));
    p.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush(Qt::NoBrush));
    const QRectF r = s.rect;
    switch (s.shape) {
        case ShapeObject::Shape::Rectangle:
            p.drawRect(r);
            break;
        case ShapeObject::Shape::RoundRectangle: {
            const double radius = s.curve > 0 ? s.curve * 2 : std::min(r.width(), r.height()) / 8;
            p.drawRoundedRect(r, radius, radius);
            break;
        }
        case ShapeObject::Shape::Ellipse:
            p.drawEllipse(r);
            break;
        case ShapeObject::Shape::Triangle:
            p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
            break;
        case ShapeObject::Shape::Diamond:
            p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                                     QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}));
            break;
        case ShapeObject::Shape::Diagonal1:
            p.drawLine(r.bottomLeft(), r.topRight());
            break;
        case ShapeObject::Shape::Diagonal2:
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
    }
    p.setBrush(Qt::NoBrush);
}

void paintPicture(QPainter& p, const PictureItem& pic) {
    if (pic.image.isNull()) return;
    QRectF target = pic.rect;
    const QSizeF img = pic.image.size();
    if (pic.stretched) {
        if (pic.keepAspectRatio) {
            const QSizeF fit = img.scaled(target.size(), Qt::KeepAspectRatio);
            target = QRectF(target.topLeft(), fit);
            if (pic.center) target.moveCenter(pic.rect.center());
        }
    } else {
        target = QRectF(target.topLeft(), img);
        if (pic.center) target.moveCenter(pic.rect.center());
        target = target.intersected(pic.rect);
    }
    p.drawImage(target, pic.image);
}

void paintPictureItem(QPainter& p, const PictureItem& pic) {
    paintPicture(p, pic);
    drawFrame(p, pic.rect, pic.frame);
}

// Bars as filled rectangles in the symbol's own box, turned counter-clockwise by the rotation.
void paintBarcode(QPainter& p, const BarcodeItem& b) {
    if (b.fill.isValid() && b.fill.alpha() > 0) p.fillRect(b.rect, b.fill);
    if (!b.symbol.bars.empty() || !b.symbol.texts.empty()) {
        p.save();
        p.translate(b.rect.center());
        p.rotate(-b.rotation);
        const QSizeF box = b.rotation % 180 ? QSizeF(b.rect.height(), b.rect.width()) : b.rect.size();
        p.translate(-box.width() / 2, -box.height() / 2);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(b.color);
        for (const QRectF& bar : b.symbol.bars) p.drawRect(bar);
        p.setBrush(Qt::NoBrush);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(b.color);
        for (const SymbolText& t : b.symbol.texts) {
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPointSizeF(std::max(1.0, t.size * 72.0 / 96.0));
            font = deviceFont(font, p.device());
            p.setFont(font);
            const QFontMetricsF fm(font, p.device());
            const double w = fm.horizontalAdvance(t.text);
            double x = t.baseline.x() - w / 2;
            if (t.alignment & Qt::AlignLeft) x = t.baseline.x();
            if (t.alignment & Qt::AlignRight) x = t.baseline.x() - w;
            p.drawText(QPointF(x, t.baseline.y()), t.text);
        }
        p.restore();
    }
    drawFrame(p, b.rect, b.frame);
}

void paintGradient(QPainter& p, const GradientItem& g) {
    const QRectF r = g.rect;
    QLinearGradient grad(r.topLeft(), g.horizontal ? r.topRight() : r.bottomLeft());
    grad.setColorAt(0, g.startColor);
    grad.setColorAt(1, g.endColor);
    p.fillRect(r, grad);
    drawFrame(p, r, g.frame);
}

}  // namespace

void paintPage(QPainter& painter, const PreparedPage& page) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const auto& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item)) {
            paintText(painter, *t);
        } else if (const auto* l = std::get_if<LineItem>(&item)) {
            painter.setPen(framePen(l->pen));
            painter.drawLine(l->line);
        } else if (const auto* s = std::get_if<ShapeItem>(&item)) {
            paintShape(painter, *s);
        } else if (const auto* pic = std::get_if<PictureItem>(&item)) {
            paintPictureItem(painter, *pic);
        } else if (const auto* bc = std::get_if<BarcodeItem>(&item)) {
            paintBarcode(painter, *bc);
        } else if (const auto* g = std::get_if<GradientItem>(&item)) {
            paintGradient(painter, *g);
        }
    }
    painter.restore();
}

void paintPageScaled(QPainter& painter, const PreparedPage& page, double deviceUnitsPerPagePixel) {
    painter.save();
    painter.scale(deviceUnitsPerPagePixel, deviceUnitsPerPagePixel);
    paintPage(painter, page);
    painter.restore();
}

}  // namespace report
