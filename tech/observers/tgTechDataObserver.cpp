#include "tgTechDataObserver.h"

#include "tgObserver.h"

namespace Tesselgrid_4 {

namespace {

tgObserverList& list() { return tgObserverListOf<tgTechDataObserver>(); }

// Every enabled listener, in list order; an exception leaves the walk.
template <class F>
void notifyAll(F call)
{
    tgObserverWalk walk(list());
    while (tgBaseObserver* obs = walk.next())
        if (obs->isEnabled())
            call(static_cast<tgTechDataObserver*>(obs));
}

}  // namespace

tgTechDataObserver::tgTechDataObserver(tgUInt4 priority, int enabled) : tgBaseObserver(priority, enabled)
{
    node.owner = this;
    list().insert(&node);
}

tgTechDataObserver::~tgTechDataObserver() { list().remove(&node); }

void tgTechDataObserver::notifyGraphUpdateBindObservers(tgTechData* tech)
{
    notifyAll([&](tgTechDataObserver* o) { o->onGraphUpdateBind(tech); });
}

void tgTechDataObserver::notifyGraphUpdateUnbindObservers(tgTechData* tech)
{
    notifyAll([&](tgTechDataObserver* o) { o->onGraphUpdateUnbind(tech); });
}

void tgTechDataObserver::notifyAttachObservers(tgLibData* lib)
{
    notifyAll([&](tgTechDataObserver* o) { o->onAttach(lib); });
}

void tgTechDataObserver::notifyDetachObservers(tgLibData* lib)
{
    notifyAll([&](tgTechDataObserver* o) { o->onDetach(lib); });
}

}  // namespace Tesselgrid_4
