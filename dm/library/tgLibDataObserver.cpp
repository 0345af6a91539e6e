#include "tgLibDataObserver.h"

#include "tgLibData.h"

namespace Tesselgrid_4 {

void tgLibDataObserver::notifyPreCloseObservers(tgLibData* libData)
{
    const tgObject* lib = nullptr;
    tgObserverWalk walk(first());
    while (tgBaseObserver* obs = walk.next()) {
        if (!obs->isEnabled())
            continue;
        try {
            static_cast<tgLibDataObserver*>(obs)->onPreClose(libData);
        } catch (...) {
            tgPassThreadCancel();
            if (!lib)
                lib = libData->getObject();
            tgObserverWalkPvt::exceptionPolicy(obs, "onPreClose", lib);
        }
    }
}

}  // namespace Tesselgrid_4
