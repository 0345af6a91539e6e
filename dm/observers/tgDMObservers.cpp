#include "tgDMObservers.h"

#include "tgBaseObservers.h"
#include "tgSoftwareInfo.h"

namespace Tesselgrid_4 {

namespace {

bool isEarlierThan(unsigned revision, unsigned short prodRev)
{
    return tgSoftwareInfo::isEarlierThan(revision, prodRev, 0, 0);
}

}  // namespace

void tgObserverDispatcher<tgLib>::init(unsigned revision)
{
    if (isEarlierThan(revision, 22))
        install(tgLibObserverDispatcher<tgObserver<tgLib>>::get());
    else
        install(tgLibObserverDispatcher<tgVersionedObserver<tgLib, 0u>>::get());
}

void tgObserverDispatcher<tgDMData>::init(unsigned revision)
{
    if (isEarlierThan(revision, 22))
        install(tgDMDataObserverDispatcher<tgObserver<tgDMData>>::get());
    else
        install(tgDMDataObserverDispatcher<tgVersionedObserver<tgDMData, 0u>>::get());
}

void tgObserverDispatcher<tgLibDefList>::init(unsigned revision)
{
    if (isEarlierThan(revision, 22))
        install(tgLibDefListObserverDispatcher<tgObserver<tgLibDefList>>::get());
    else if (isEarlierThan(revision, 44))
        install(tgLibDefListObserverDispatcher<tgVersionedObserver<tgLibDefList, 0u>>::get());
    else
        install(tgLibDefListObserver2DispatcherBase<tgVersionedObserver<tgLibDefList, 1u>>::get());
}

void tgObserverDispatcher<tgViewType>::init(unsigned revision)
{
    if (isEarlierThan(revision, 22))
        install(tgViewTypeObserverDispatcher<tgObserver<tgViewType>>::get());
    else
        install(tgViewTypeObserver2DispatcherBase<tgVersionedObserver<tgViewType, 1u>>::get());
}

void tgInitDMObservers(unsigned minorRevision)
{
    tgInitBaseObservers(minorRevision);
    tgObserverDispatcher<tgCell>::init(minorRevision);
    tgObserverDispatcher<tgCellView>::init(minorRevision);
    tgObserverDispatcher<tgDMData>::init(minorRevision);
    tgObserverDispatcher<tgDMFile>::init(minorRevision);
    tgObserverDispatcher<tgLib>::init(minorRevision);
    tgObserverDispatcher<tgLibDefList>::init(minorRevision);
    tgObserverDispatcher<tgLibDefListMem>::init(minorRevision);
    tgObserverDispatcher<tgView>::init(minorRevision);
    tgObserverDispatcher<tgViewType>::init(minorRevision);
}

// ------------------------------------------------ library definition lists

typedef tgVersionedObserver<tgLibDefList, 1u> tgLibDefListObserver1;

void tgLibDefListObserver1::notifyPostCreateObservers(tgLibDefList* list)
{
    tgNotifyObservers<tgLibDefListObserver1>(first(), tgObserverObject(list), false, "onPostCreate",
                                             [&](tgLibDefListObserver1* o) { o->onPostCreate(list); });
}

void tgLibDefListObserver1::notifyPreDestroyObservers(tgLibDefList* list)
{
    tgNotifyObservers<tgLibDefListObserver1>(first(), tgObserverObject(list), false, "onPreDestroy",
                                             [&](tgLibDefListObserver1* o) { o->onPreDestroy(list); });
}

void tgLibDefListObserver1::notifyPreSaveObservers(tgLibDefList* list)
{
    tgNotifyObservers<tgLibDefListObserver1>(first(), tgObserverObject(list), false, "onPreSave",
                                             [&](tgLibDefListObserver1* o) { o->onPreSave(list); });
}

void tgLibDefListObserver1::notifyPostSaveObservers(tgLibDefList* list)
{
    tgNotifyObservers<tgLibDefListObserver1>(first(), tgObserverObject(list), false, "onPostSave",
                                             [&](tgLibDefListObserver1* o) { o->onPostSave(list); });
}

void tgLibDefListObserver1::notifyPreSaveAsObservers(tgLibDefList* list, const tgString& path)
{
    tgNotifyObservers<tgLibDefListObserver1>(first(), tgObserverObject(list), false, "onPreSaveAs",
                                             [&](tgLibDefListObserver1* o) { o->onPreSaveAs(list, path); });
}

void tgLibDefListObserver1::notifyPostSaveAsObservers(tgLibDefList* list, const tgString& path)
{
    tgNotifyObservers<tgLibDefListObserver1>(first(), tgObserverObject(list), false, "onPostSaveAs",
                                             [&](tgLibDefListObserver1* o) { o->onPostSaveAs(list, path); });
}

// ------------------------------------------------------------- view types

typedef tgVersionedObserver<tgViewType, 1u> tgViewTypeObserver1;

tgViewTypeObserver1::tgVersionedObserver(tgUInt4 priority, int enabled)
    : tgVersionedObserver<tgViewType, 0u>(priority, enabled)
{
    node1.owner = this;
    first().insert(&node1);
}

tgViewTypeObserver1::~tgVersionedObserver() { first().remove(&node1); }

tgObserverList& tgViewTypeObserver1::first()
{
    static tgObserverList& l = tgObserverListOf<tgViewTypeObserver1>();
    return l;
}

void tgViewTypeObserver1::notifyBeginCreateObservers(tgObject* owner, unsigned timeStamp)
{
    tgNotifyObservers<tgViewTypeObserver1>(first(), owner, false, "onBeginCreate",
                                           [&](tgViewTypeObserver1* o) { o->onBeginCreate(owner, timeStamp); });
}

void tgViewTypeObserver1::notifyEndCreateObservers(tgViewType* viewType, unsigned timeStamp)
{
    tgNotifyObservers<tgViewTypeObserver1>(first(), tgObserverObject(viewType), false, "onEndCreate",
                                           [&](tgViewTypeObserver1* o) { o->onEndCreate(viewType, timeStamp); });
}

}  // namespace Tesselgrid_4
