#include "tgParasiticNetworkObserver.h"

namespace Tesselgrid_4 {

void tgObserverDispatcher<tgParasiticNetwork>::init(unsigned revision)
{
    if (tgObserverDispatchPvt::isUnversioned(revision))
        install(tgPlainParasiticNetworkObserverDispatcher::init());
    else
        install(tgVersionedParasiticNetworkObserverDispatcher::init());
}

typedef tgObserverDispatcher<tgParasiticNetwork> tgNetDispatcherI;
typedef tgMixedParasiticNetworkObserverDispatcher tgNetMixed;

void tgNetMixed::dispatchPostCreateObservers(tgParasiticNetwork* n)
{
    tgForEachInstalled<tgParasiticNetwork>([&](tgNetDispatcherI* d) { d->dispatchPostCreateObservers(n); });
}
void tgNetMixed::dispatchPreDestroyObservers(tgParasiticNetwork* n)
{
    tgForEachInstalled<tgParasiticNetwork>([&](tgNetDispatcherI* d) { d->dispatchPreDestroyObservers(n); });
}
void tgNetMixed::dispatchPostLoadObservers(tgParasiticNetwork* n)
{
    tgForEachInstalled<tgParasiticNetwork>([&](tgNetDispatcherI* d) { d->dispatchPostLoadObservers(n); });
}
void tgNetMixed::dispatchPreUnloadObservers(tgParasiticNetwork* n)
{
    tgForEachInstalled<tgParasiticNetwork>([&](tgNetDispatcherI* d) { d->dispatchPreUnloadObservers(n); });
}
void tgNetMixed::dispatchPreModifyObservers(tgParasiticNetwork* n, tgParasiticNetworkModTypeEnum m)
{
    tgForEachInstalled<tgParasiticNetwork>([&](tgNetDispatcherI* d) { d->dispatchPreModifyObservers(n, m); });
}
void tgNetMixed::dispatchPostModifyObservers(tgParasiticNetwork* n, tgParasiticNetworkModTypeEnum m)
{
    tgForEachInstalled<tgParasiticNetwork>([&](tgNetDispatcherI* d) { d->dispatchPostModifyObservers(n, m); });
}
void tgNetMixed::dispatchBeginCreateObservers(tgObject* owner, unsigned ts)
{
    tgForEachInstalled<tgParasiticNetwork>([&](tgNetDispatcherI* d) { d->dispatchBeginCreateObservers(owner, ts); });
}
void tgNetMixed::dispatchEndCreateObservers(tgParasiticNetwork* n, unsigned ts)
{
    tgForEachInstalled<tgParasiticNetwork>([&](tgNetDispatcherI* d) { d->dispatchEndCreateObservers(n, ts); });
}
void tgNetMixed::dispatchBeginDestroyObservers(tgParasiticNetwork* n, unsigned ts)
{
    tgForEachInstalled<tgParasiticNetwork>([&](tgNetDispatcherI* d) { d->dispatchBeginDestroyObservers(n, ts); });
}
void tgNetMixed::dispatchEndDestroyObservers(tgObject* owner, unsigned ts)
{
    tgForEachInstalled<tgParasiticNetwork>([&](tgNetDispatcherI* d) { d->dispatchEndDestroyObservers(owner, ts); });
}

}  // namespace Tesselgrid_4
