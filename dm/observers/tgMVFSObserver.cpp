#include "tgMVFSObserver.h"

namespace Tesselgrid_4 {

void tgMVFSObserver::notifyOnErrorObservers(const tgString& message)
{
    tgNotifyObservers<tgMVFSObserver>(first(), nullptr, false, "onError",
                                      [&](tgMVFSObserver* o) { o->onError(message); });
}

}  // namespace Tesselgrid_4
