/*
 * Draws one prepared page as a white sheet with a drop shadow, inside a grey margin, scaled by
 * zoom and the screen's resolution. setPage and setZoom resize the widget to sizeHint, so a scroll
 * area holding it sees the new extent. paintEvent hands the drawing of the page itself to
 * paintPageScaled.
 */
#include "report/ui/pageview.h"

#include "report/painter.h"

#include <QPainter>

namespace report {

namespace {
constexpr int kShadow = 4;
constexpr int kMargin = 10;  // grey around the sheet, so its edges show
}  // namespace

PageView::PageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PageView::setPage(const PreparedPage* page) {
    page_ = page;
    updateGeometry();
    resize(sizeHint());
    update();
}

void PageView::setZoom(double zoom) {
    // Any request outside 0.1–8.0 is held at the nearest end, so repeated zooming stops there.
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    updateGeometry();
    resize(sizeHint());
    update();
}

int PageView::chromeWidth() {
    return 2 * kMargin + kShadow;
}

double PageView::pixelsPerPagePixel() const {
    // Page units are 1/96 inch; the screen's own resolution keeps zoom 1.0 at paper size.
    return zoom_ * logicalDpiX() / 96.0;
}

QSize PageView::sizeHint() const {
    if (!page_) return QSize(200, 200);
    const QSizeF s = page_->sizePx() * pixelsPerPagePixel();
    // The margin counts on both sides and the shadow once. For example, an A4 page is about 793.7
    // px wide, and at zoom 1 on a 96-dpi screen it gives 793 + 24 = 817.
    return QSize(int(s.width()) + 2 * kMargin + kShadow, int(s.height()) + 2 * kMargin + kShadow);
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!page_) return;
    const double scale = pixelsPerPagePixel();
    const QRectF sheet(QPointF(kMargin, kMargin), page_->sizePx() * scale);
    // The shadow is filled first, offset by kShadow, so the sheet painted next covers all of it
    // but a strip on the right and bottom.
    p.fillRect(sheet.translated(kShadow, kShadow), QColor(0, 0, 0, 60));
    p.fillRect(sheet, Qt::white);
    p.setClipRect(sheet);
    p.translate(sheet.topLeft());
    paintPageScaled(p, *page_, scale);
}

}  // namespace report
