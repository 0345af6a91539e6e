#include "tgVCObserver.h"

#include "tgString.h"

namespace Tesselgrid_4 {

void tgVCObserver::invokeVCPlugInLoad(const tgString& name)
{
    tgObserverWalk walk(first());
    while (tgBaseObserver* obs = walk.next()) {
        if (obs->isEnabled())
            static_cast<tgVCObserver*>(obs)->onVCPlugInLoad(name);
    }
}

tgVCObserverResult tgVCObserver::invokeVCMessageOut(const tgString& name, tgDMObject* object,
                                                    tgVCOperation operation, tgVCMessageType type,
                                                    const tgString& message)
{
    tgVCObserverResult result = tgcOkVCObserverResult;
    tgObserverWalk walk(first());
    while (tgBaseObserver* obs = walk.next()) {
        if (!obs->isEnabled())
            continue;
        tgVCObserverResult r =
            static_cast<tgVCObserver*>(obs)->onVCMessageOut(name, object, operation, type, message);
        if (result == tgcOkVCObserverResult && r != tgcOkVCObserverResult)
            result = r;
    }
    return result;
}

tgVCObserverCollection::tgVCObserverCollection() { pvt = new tgObserverCollectionBasePvt(&tgVCObserver::first()); }

tgVCObserverCollection::tgVCObserverCollection(const tgVCObserverCollection& other)
    : tgObserverCollectionBase(other)
{
    pvt = new tgObserverCollectionBasePvt(*other.pvt);
}

tgVCObserverCollection& tgVCObserverCollection::operator=(const tgVCObserverCollection& other)
{
    if (this != &other)
        pvt->assign(*other.pvt);
    return *this;
}

tgVCObserverCollection::~tgVCObserverCollection() { delete pvt; }

tgVCObserverIter::tgVCObserverIter(const tgVCObserverCollection& c)
{
    pvt = new tgObserverIterBasePvt(c.getPvt()->getFirsts());
}

tgVCObserverIter::tgVCObserverIter(const tgVCObserverIter& other) : tgObserverIterBase(other)
{
    pvt = new tgObserverIterBasePvt(other.pvt->observers);
    pvt->nextIndex = other.pvt->nextIndex;
}

tgVCObserverIter& tgVCObserverIter::operator=(const tgVCObserverIter& other)
{
    if (this != &other) {
        pvt->observers = other.pvt->observers;
        pvt->nextIndex = other.pvt->nextIndex;
    }
    return *this;
}

tgVCObserverIter::~tgVCObserverIter() { delete pvt; }

}  // namespace Tesselgrid_4
