#include "report/textmetrics.h"

#include <QFontMetricsF>
#include <QImage>

namespace report {
namespace {

// A paint device of exactly 96 dots per inch, so that point sizes measure as the template means them.
const QImage& measuringDevice() {
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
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
    const QRectF r = fm.boundingRect(QRectF(0, 0, std::max(width, 1.0), 1.0e6), flags, text);
    return r.height();
}

int textFlags(Qt::Alignment alignment, bool wordWrap) {
    int flags = int(alignment);
    if (wordWrap) flags |= Qt::TextWordWrap;
    return flags;
}

}  // namespace report
