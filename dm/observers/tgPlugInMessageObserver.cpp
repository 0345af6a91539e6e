#include "tgPlugInMessageObserver.h"

namespace Tesselgrid_4 {

void tgPlugInMessageObserver::notifyInfoObservers(const tgString& message, const tgString& source)
{
    tgNotifyObservers<tgPlugInMessageObserver>(first(), nullptr, false, "onInfo",
                                               [&](tgPlugInMessageObserver* o) { o->onInfo(message, source); });
}

void tgPlugInMessageObserver::notifyWarningObservers(const tgString& message, const tgString& source)
{
    tgNotifyObservers<tgPlugInMessageObserver>(first(), nullptr, false, "onWarning",
                                               [&](tgPlugInMessageObserver* o) { o->onWarning(message, source); });
}

}  // namespace Tesselgrid_4
