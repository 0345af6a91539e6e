#include "tgSessionObserverPvt.h"

#include "tgSession.h"

namespace Tesselgrid_4 {

tgObserverList& tgSessionObserverPvt::first()
{
    static tgObserverList& l = tgObserverList::get("tgSessionObserverPvt");
    return l;
}

tgSessionObserverPvt::tgSessionObserverPvt(tgUInt4 priority, int enabled) : tgBaseObserver(priority, enabled)
{
    node.owner = this;
    first().insert(&node);
    tgSessionData::setStaticVMObserversHook(notifyMinimizeStaticVMObservers);
}

tgSessionObserverPvt::~tgSessionObserverPvt()
{
    first().remove(&node);
}

void tgSessionObserverPvt::notifyMinimizeStaticVMObservers()
{
    tgObserverWalk walk(first());
    while (tgBaseObserver* obs = walk.next())
        if (obs->isEnabled())
            static_cast<tgSessionObserverPvt*>(obs)->onMinimizeStaticVM();
}

}  // namespace Tesselgrid_4
