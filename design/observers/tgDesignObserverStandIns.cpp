#include "tgDesignObserverStandIns.h"

#include "tgDMObservers.h"

namespace Tesselgrid_4 {

void tgInitTechObserversStandIn(unsigned minorRevision) { tgInitDMObservers(minorRevision); }

}  // namespace Tesselgrid_4
