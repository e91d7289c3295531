#pragma once

#include "report/preparedpages.h"

class QPainter;

namespace report {

// Draws one prepared page. The painter's current transform must map the page's units (pixels at 96
// per inch) to the device; fonts are corrected for the device's resolution so they keep their size.
void paintPage(QPainter& painter, const PreparedPage& page);

// Sets up `painter` so that page units map to `deviceUnitsPerPagePixel` device pixels, then paints.
void paintPageScaled(QPainter& painter, const PreparedPage& page, double deviceUnitsPerPagePixel);

}  // namespace report
