#include "report/painter.h"

#include "report/textmetrics.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace report {
namespace {

QPen framePen(const Frame& f) {
    QPen pen(f.color.isValid() ? f.color : QColor(Qt::black));
    pen.setWidthF(std::max(f.width, 0.1));
    pen.setStyle(f.style);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void drawFrame(QPainter& p, const QRectF& r, const Frame& f) {
    if (!f.sides) return;
    p.setPen(framePen(f));
    if (f.sides & Frame::Left) p.drawLine(r.topLeft(), r.bottomLeft());
    if (f.sides & Frame::Right) p.drawLine(r.topRight(), r.bottomRight());
    if (f.sides & Frame::Top) p.drawLine(r.topLeft(), r.topRight());
    if (f.sides & Frame::Bottom) p.drawLine(r.bottomLeft(), r.bottomRight());
}

// Fonts sized in points grow with the device's resolution and again with the painter's transform;
// take the device's part out so a 10-point text stays 10 points on paper and on screen.
QFont deviceFont(const QFont& font, const QPaintDevice* device) {
    QFont f = font;
    const int dpi = device ? device->logicalDpiY() : 96;
    if (dpi > 0 && dpi != 96) f.setPointSizeF(font.pointSizeF() * 96.0 / dpi);
    return f;
}

void paintText(QPainter& p, const TextItem& t) {
    if (t.fill.isValid() && t.fill.alpha() > 0) p.fillRect(t.rect, t.fill);
    if (!t.text.isEmpty()) {
        p.setFont(deviceFont(t.font, p.device()));
        p.setPen(t.color.isValid() ? t.color : QColor(Qt::black));
        const QRectF inner = t.rect.adjusted(t.gapX, t.gapY, -t.gapX, -t.gapY);
        const int flags = textFlags(t.alignment, t.wordWrap) | Qt::TextDontClip;
        // Text is cut at the object's edges, not at its inner padding: a line that just fits the frame
        // keeps its descenders. Most texts are one line that fits, and need no clip at all (a clip per
        // text costs the PDF dearly).
        const QFontMetricsF fm = p.fontMetrics();
        const bool fits = !t.text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(t.text) <= inner.width() &&
                          fm.height() <= t.rect.height() - t.gapY;
        if (fits) {
            p.drawText(inner, flags, t.text);
        } else {
            p.save();
            p.setClipRect(t.rect, Qt::IntersectClip);
            p.drawText(inner, flags, t.text);
            p.restore();
        }
    }
    drawFrame(p, t.rect, t.frame);
}

void paintShape(QPainter& p, const ShapeItem& s) {
    p.setPen(s.frame.sides ? framePen(s.frame) : QPen(Qt::NoPen));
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
            paintPicture(painter, *pic);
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
