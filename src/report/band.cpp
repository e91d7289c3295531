#include "report/band.h"

namespace report {

bool Band::isDataBand() const {
    return bandKind == BandKind::MasterData || bandKind == BandKind::DetailData || bandKind == BandKind::SubdetailData;
}

}  // namespace report
