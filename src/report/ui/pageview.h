#pragma once

#include "report/preparedpages.h"

#include <QWidget>

namespace report {

// Paints one prepared page on a white sheet, at a zoom where 1.0 is the paper's real size.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void setPage(const PreparedPage* page);
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    QSize sizeHint() const override;
    // What the view adds around the sheet, in screen pixels.
    static int chromeWidth();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double pixelsPerPagePixel() const;

    const PreparedPage* page_ = nullptr;
    double zoom_ = 1.0;
};

}  // namespace report
