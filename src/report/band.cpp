/*
 * Maps a band's kind to its nesting level as a data band, from 1 for master up to 6, and 0
 * otherwise; isDataBand tests that level.
 */
#include "report/band.h"

namespace report {

bool Band::isDataBand() const {
    return dataLevel() > 0;
}

int Band::dataLevel() const {
    switch (bandKind) {
        case BandKind::MasterData:
            return 1;
        case BandKind::DetailData:
            return 2;
        case BandKind::SubdetailData:
            return 3;
        case BandKind::DataBand4:
            return 4;
        case BandKind::DataBand5:
            return 5;
        case BandKind::DataBand6:
            return 6;
        default:
            return 0;
    }
}

}  // namespace report
