/*
 * Picks the line drawn on one side of a frame: that side's own line when sides were set apart,
 * else the common one.
 */
#include "report/objects.h"

namespace report {

FrameLine Frame::line(Side side) const {
    if (!sideLines) return common();
    switch (side) {
        case Left:
            return (*sideLines)[0];
        case Right:
            return (*sideLines)[1];
        case Top:
            return (*sideLines)[2];
        case Bottom:
            return (*sideLines)[3];
    }
    return common();
}

}  // namespace report
