#include "tgAppDefObserver.h"

#include <map>

#include "tgAppDef.h"
#include "tgAppDefTbl.h"
#include "tgBaseObservers.h"
#include "tgException.h"
#include "tgObserverDispatcher.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

// The lists of the definitions that ever had observers, by definition row.
// A list outlives its observers (a walk may still stand on it when its
// last observer leaves inside a callback), so lists are kept for the
// process; the sparse column of the definition table names the non-empty
// ones.
std::map<tgUInt4, tgObserverList>& lists()
{
    static auto* l = new std::map<tgUInt4, tgObserverList>;
    return *l;
}

// The column entry follows whether the list is empty.
void updateHead(tgAppDef* appDef, tgObserverList& list)
{
    tgAppDefTbl* t = tgAppDefTbl::get();
    const tgUInt8 head = list.isEmpty() ? 0 : static_cast<tgUInt8>(reinterpret_cast<uintptr_t>(&list));
    if (head != t->getObserverHead(appDef->getRow()))
        t->setObserverHead(appDef->getRow(), head);
}

}  // namespace

tgObserverList* tgAppDefObserver::getList(const tgAppDef* appDef, bool create)
{
    tgAppDefTbl* t = tgAppDefTbl::find();
    if (!create) {
        if (!t || !t->getObserverHead(appDef->getRow()))
            return nullptr;
        return reinterpret_cast<tgObserverList*>(static_cast<uintptr_t>(t->getObserverHead(appDef->getRow())));
    }
    return &lists()[appDef->getRow()];
}

tgAppDefObserver::tgAppDefObserver(tgAppDef* appDef, tgUInt4 priority, int enabled)
    : tgBaseObserver(priority, enabled), appDef(appDef)
{
    if (!appDef)
        throw tgError(tgcInvalidAppDef, "NULL");
    node.owner = this;
    tgObserverList* list = getList(appDef, true);
    list->insert(&node);
    updateHead(appDef, *list);
}

tgAppDefObserver::~tgAppDefObserver()
{
    tgObserverList* list = getList(appDef, false);
    if (!list)
        return;
    list->remove(&node);
    try {
        updateHead(appDef, *list);
    } catch (...) {
    }
}

bool tgAppDefObserver::hasObservers(tgAppDef* appDef) { return appDef && getList(appDef, false) != nullptr; }

void tgAppDefObserver::notifyPreModifyObservers(tgObject* object, tgAppDef* appDef)
{
    if (tgObserverList* list = getList(appDef, false))
        tgNotifyObservers<tgAppDefObserver>(*list, object, true, "onPreModify",
                                            [&](tgAppDefObserver* o) { o->onPreModify(object); });
}

void tgAppDefObserver::notifyPostModifyObservers(tgObject* object, tgAppDef* appDef)
{
    if (tgObserverList* list = getList(appDef, false))
        tgNotifyObservers<tgAppDefObserver>(*list, object, true, "onPostModify",
                                            [&](tgAppDefObserver* o) { o->onPostModify(object); });
}

void tgAppDefObserverMgrPvt::notifyPreModify(tgObject* object, tgAppDef* appDef)
{
    tgAppDefObserver::notifyPreModifyObservers(object, appDef);
    if (tgObserverDispatcher<tgAppDef>* d = tgObserverDispatcher<tgAppDef>::ptr())
        d->dispatchPreModifyObservers(object, appDef);
}

void tgAppDefObserverMgrPvt::notifyPostModify(tgObject* object, tgAppDef* appDef)
{
    tgAppDefObserver::notifyPostModifyObservers(object, appDef);
    if (tgObserverDispatcher<tgAppDef>* d = tgObserverDispatcher<tgAppDef>::ptr())
        d->dispatchPostModifyObservers(object, appDef);
}

// ---------------------------------------------------------------- collections

tgAppDefObserverCollectionPvt::tgAppDefObserverCollectionPvt(tgAppDef* appDef)
    : tgObserverCollectionBasePvt(appDef ? tgAppDefObserver::getList(appDef, false) : nullptr)
{
}

tgAppDefObserverCollectionPvt::~tgAppDefObserverCollectionPvt() {}

tgAppDefObserverCollection::tgAppDefObserverCollection(tgAppDef* appDef) : appDef(appDef)
{
    pvt = new tgAppDefObserverCollectionPvt(appDef);
}

tgAppDefObserverCollection::tgAppDefObserverCollection(const tgAppDefObserverCollection& other)
    : tgObserverCollectionBase(other), appDef(other.appDef)
{
    pvt = new tgAppDefObserverCollectionPvt(static_cast<const tgAppDefObserverCollectionPvt&>(*other.pvt));
}

tgAppDefObserverCollection& tgAppDefObserverCollection::operator=(const tgAppDefObserverCollection& other)
{
    if (this != &other) {
        pvt->assign(*other.pvt);
        appDef = other.appDef;
    }
    return *this;
}

tgAppDefObserverCollection::~tgAppDefObserverCollection() { delete pvt; }

tgAppDefObserverIterPvt::~tgAppDefObserverIterPvt() {}

tgAppDefObserverIter::tgAppDefObserverIter(const tgAppDefObserverCollection& c)
{
    pvt = new tgAppDefObserverIterPvt(c.getPvt()->getFirsts());
}

tgAppDefObserverIter::tgAppDefObserverIter(const tgAppDefObserverIter& other) : tgObserverIterBase(other)
{
    pvt = new tgAppDefObserverIterPvt(other.pvt->observers);
    pvt->nextIndex = other.pvt->nextIndex;
}

tgAppDefObserverIter& tgAppDefObserverIter::operator=(const tgAppDefObserverIter& other)
{
    if (this != &other) {
        pvt->observers = other.pvt->observers;
        pvt->nextIndex = other.pvt->nextIndex;
    }
    return *this;
}

tgAppDefObserverIter::~tgAppDefObserverIter() { delete pvt; }

// ---------------------------------------------------------------- conflicts

tgConflictObserver<tgAppDef, 0u>::tgConflictObserver(tgUInt4 priority, int enabled) : tgBaseObserver(priority, enabled)
{
    node.owner = this;
    first().insert(&node);
}

tgConflictObserver<tgAppDef, 0u>::~tgConflictObserver() { first().remove(&node); }

tgObserverList& tgConflictObserver<tgAppDef, 0u>::first()
{
    return tgObserverListOf<tgConflictObserver<tgAppDef, 0u>>();
}

bool tgConflictObserver<tgAppDef, 0u>::notifyConflictObservers(const tgString& name, tgType type)
{
    bool answer = false;
    tgObserverWalk walk(first());
    while (tgBaseObserver* obs = walk.next()) {
        if (!obs->isEnabled())
            continue;
        try {
            if (static_cast<tgConflictObserver*>(obs)->onConflict(name, type))
                answer = true;
        } catch (...) {
            tgPassThreadCancel();
            tgObserverWalkPvt::exceptionPolicy(obs, "onConflict", nullptr);
        }
    }
    return answer;
}

void tgObserverUtil::fill(const tgObserverList& from, tgArray<tgBaseObserver*>& list)
{
    tgArray<tgBaseObserver*> fresh(from.getCount());
    for (tgObserverNode* at = from.getHead(); at; at = at->next)
        fresh.append(at->owner);
    list = fresh;
}

tgConflictObserverCollection<tgAppDef, 0u>::tgConflictObserverCollection()
{
    tgObserverUtil::getList<tgConflictObserver<tgAppDef, 0u>>(observers);
}

bool tgConflictObserverCollection<tgAppDef, 0u>::includes(const tgBaseObserver* o) const
{
    for (tgUInt4 i = 0; i < getCount(); i++)
        if (get(i) == o)
            return true;
    return false;
}

}  // namespace Tesselgrid_4
