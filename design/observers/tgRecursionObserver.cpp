#include "tgRecursionObserver.h"

namespace Tesselgrid_4 {

void tgRecursionObserver::notifyDetectObservers(const tgDesign* design, const tgDesignArray& designs)
{
    tgNotifyObservers<tgRecursionObserver>(first(), tgObserverObject(design), true, "onDetect",
                                           [&](tgRecursionObserver* o) { o->onDetect(design, designs); });
}

void tgRecursionObserver::notifyBindObservers(const tgRefHeader* header, const tgDesign* design,
                                              const tgDesignArray& designs)
{
    tgNotifyObservers<tgRecursionObserver>(first(), tgObserverObject(header), true, "onBind",
                                           [&](tgRecursionObserver* o) { o->onBind(header, design, designs); });
}

}  // namespace Tesselgrid_4
