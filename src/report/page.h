#pragma once

#include "report/band.h"

namespace report {

class Page : public Object {
public:
    Page() : Object(ObjectKind::Page) {}

    // Paper size and margins in millimetres.
    double paperWidth = 210;
    double paperHeight = 297;
    double leftMargin = 10;
    double rightMargin = 10;
    double topMargin = 10;
    double bottomMargin = 10;

    void setLeftMargin(double mm) { leftMargin = mm; }
    void setRightMargin(double mm) { rightMargin = mm; }
    void setTopMargin(double mm) { topMargin = mm; }
    void setBottomMargin(double mm) { bottomMargin = mm; }
    void setPaperHeight(double mm) { paperHeight = mm; }
    void setPaperWidth(double mm) { paperWidth = mm; }

    bool landscape = false;
    bool printIfEmpty = true;
    // Receipt rolls: each sheet is as long as what it holds, margins included; the paper height is
    // only where the designer started.
    bool endlessHeight = false;
    // The page's bands continue on the previous page's last sheet instead of starting a sheet.
    bool printOnPreviousPage = false;
    bool titleBeforeHeader = true;
    bool dotMatrix = false;
    QFont font;

    std::vector<std::unique_ptr<Band>> bands;
    std::vector<std::unique_ptr<Object>> objects;  // placed straight on the page: printed on every sheet
};

}  // namespace report
