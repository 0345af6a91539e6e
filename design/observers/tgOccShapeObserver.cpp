#include "tgOccShapeObserver.h"

#include "tgDatabase.h"

namespace Tesselgrid_4 {

tgOccShapeObserver::tgVersionedObserver(tgUInt4 priority, int enabled) : tgBaseObserver(priority, enabled)
{
    node.owner = this;
    first().insert(&node);
}

tgOccShapeObserver::~tgVersionedObserver() { first().remove(&node); }

tgObserverList& tgOccShapeObserver::first()
{
    static tgObserverList& l = tgObserverListOf<tgOccShapeObserver>();
    return l;
}

void tgOccShapeObserver::notifyBeginInvalidateObservers(tgOccShape* shape, tgOccShapeInvalidateTypeEnum type,
                                                        unsigned scopeId)
{
    tgNotifyObservers<tgOccShapeObserver>(first(), tgObserverObject(shape), true, "onBeginInvalidate",
                                          [&](tgOccShapeObserver* o) { o->onBeginInvalidate(shape, type, scopeId); });
}

void tgOccShapeObserver::notifyEndInvalidateObservers(tgDesign* design, tgOccShapeInvalidateTypeEnum type,
                                                      unsigned scopeId)
{
    tgNotifyObservers<tgOccShapeObserver>(first(), tgObserverObject(design), true, "onEndInvalidate",
                                          [&](tgOccShapeObserver* o) { o->onEndInvalidate(design, type, scopeId); });
}

void tgOccShapeObserver::notifyPreModifyObservers(tgOccShape* shape, tgOccShapeModTypeEnum modType)
{
    tgNotifyObservers<tgOccShapeObserver>(first(), tgObserverObject(shape), true, "onPreModify",
                                          [&](tgOccShapeObserver* o) { o->onPreModify(shape, modType); });
}

void tgOccShapeObserver::notifyPostModifyObservers(tgOccShape* shape, tgOccShapeModTypeEnum modType)
{
    tgNotifyObservers<tgOccShapeObserver>(first(), tgObserverObject(shape), true, "onPostModify",
                                          [&](tgOccShapeObserver* o) { o->onPostModify(shape, modType); });
}

tgOccShapeNotifierScope::tgOccShapeNotifierScope(tgOccShape* shape, tgOccShapeInvalidateTypeEnum type, unsigned scopeId)
    : design(nullptr), type(type), scopeId(scopeId)
{
    if (tgDatabase* db = tgObserverWalkPvt::getDatabase(tgObserverObject(shape)))
        design = reinterpret_cast<tgDesign*>(db->getObject());
    if (type != 0)
        tgOccShapeObserver::notifyBeginInvalidateObservers(shape, type, scopeId);
}

tgOccShapeNotifierScope::~tgOccShapeNotifierScope() noexcept(false)
{
    if (type != 0)
        tgOccShapeObserver::notifyEndInvalidateObservers(design, type, scopeId);
}

}  // namespace Tesselgrid_4
