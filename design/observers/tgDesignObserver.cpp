#include "tgDesignObserver.h"

#include <optional>

#include "tgDatabase.h"
#include "tgObserverPolicyMgr.h"
#include "tgString.h"

namespace Tesselgrid_4 {

void tgDesignEventWalk::walk(tgObserverList& list, const tgObject* object, unsigned how, const char* name, Call call,
                             void* context)
{
    tgDatabase* db = (how & (notifyState | undoCheck)) ? tgObserverWalkPvt::getDatabase(object) : nullptr;
    const tgUInt4 stamp = db ? tgObserverWalkPvt::getTimeStamp(db) : 0;
    // Restores the database's mark however the walk ends.
    std::optional<tgNotifyStateMgrPvt> notifying;
    if ((how & notifyState) && db)
        notifying.emplace(db);
    tgObserverWalk walk(list, (how & successorFirst) != 0);
    while (tgBaseObserver* obs = walk.next()) {
        if (!obs->isEnabled())
            continue;
        try {
            call(obs, context);
        } catch (...) {
            tgPassThreadCancel();
            if (how & anyException) {
                tgObserverPolicyMgr::enforceAnyExceptionPolicy(obs, name, object, 1);
            } else if ((how & tellExceptionObservers) && tgExceptionFromObserverObserver::hasObservers()) {
                tgExceptionFromObserverObserver::notifyExceptionObservers(const_cast<tgObject*>(object),
                                                                          tgString(name));
                tgObserverPolicyMgr::enforceExceptionPolicy(obs, name, object, 0);
            } else {
                tgObserverPolicyMgr::enforceExceptionPolicy(obs, name, object, 1);
            }
        }
        if ((how & undoCheck) && db && tgObserverWalkPvt::changedInUndo(db, stamp))
            tgObserverPolicyMgr::enforceUndoPolicy(obs, name, object);
    }
}

// ------------------------------------------------------------- generation 1

typedef tgVersionedObserver<tgDesign, 1u> tgDesignObserver1;

tgDesignObserver1::tgVersionedObserver(tgUInt4 priority, int enabled)
    : tgVersionedObserver<tgDesign, 0u>(priority, enabled)
{
    node1.owner = this;
    first().insert(&node1);
}

tgDesignObserver1::~tgVersionedObserver() { first().remove(&node1); }

tgObserverList& tgDesignObserver1::first()
{
    static tgObserverList& l = tgObserverListOf<tgDesignObserver1>();
    return l;
}

void tgDesignObserver1::notifyBeginOpenObservers(tgLib* lib, unsigned timeStamp)
{
    tgDesignEventWalk::walk<tgDesignObserver1>(first(), tgObserverObject(lib), 0, "onBeginOpen",
                                               [&](tgDesignObserver1* o) { o->onBeginOpen(lib, timeStamp); });
}

void tgDesignObserver1::notifyEndOpenObservers(tgDesign* design, unsigned timeStamp)
{
    tgDesignEventWalk::walk<tgDesignObserver1>(first(), tgObserverObject(design), marked, "onEndOpen",
                                               [&](tgDesignObserver1* o) { o->onEndOpen(design, timeStamp); });
}

void tgDesignObserver1::notifyBeginPurgeObservers(tgDesign* design, unsigned timeStamp)
{
    tgDesignEventWalk::walk<tgDesignObserver1>(first(), tgObserverObject(design), tgDesignEventWalk::undoCheck,
                                               "onBeginPurge",
                                               [&](tgDesignObserver1* o) { o->onBeginPurge(design, timeStamp); });
}

void tgDesignObserver1::notifyEndPurgeObservers(tgLib* lib, unsigned timeStamp)
{
    tgDesignEventWalk::walk<tgDesignObserver1>(first(), tgObserverObject(lib), 0, "onEndPurge",
                                               [&](tgDesignObserver1* o) { o->onEndPurge(lib, timeStamp); });
}

// ------------------------------------------------------------- dispatchers

void tgObserverDispatcher<tgDesign>::init(unsigned revision)
{
    if (tgObserverDispatchPvt::isUnversioned(revision))
        install(tgPlainDesignObserverDispatcher::init());
    else
        install(tgVersionedDesignObserverDispatcher::init());
}

typedef tgObserverDispatcher<tgDesign> tgDesignDispatcherI;

void tgMixedDesignObserverDispatcher::dispatchBeginOpenObservers(tgLib* lib, unsigned ts)
{
    tgForEachInstalled<tgDesign>([&](tgDesignDispatcherI* d) { d->dispatchBeginOpenObservers(lib, ts); });
}
void tgMixedDesignObserverDispatcher::dispatchFirstOpenObservers(tgDesign* design)
{
    tgForEachInstalled<tgDesign>([&](tgDesignDispatcherI* d) { d->dispatchFirstOpenObservers(design); });
}
void tgMixedDesignObserverDispatcher::dispatchEndOpenObservers(tgDesign* design, unsigned ts)
{
    tgForEachInstalled<tgDesign>([&](tgDesignDispatcherI* d) { d->dispatchEndOpenObservers(design, ts); });
}
void tgMixedDesignObserverDispatcher::dispatchBeginPurgeObservers(tgDesign* design, unsigned ts)
{
    tgForEachInstalled<tgDesign>([&](tgDesignDispatcherI* d) { d->dispatchBeginPurgeObservers(design, ts); });
}
void tgMixedDesignObserverDispatcher::dispatchPurgeObservers(tgDesign* design)
{
    tgForEachInstalled<tgDesign>([&](tgDesignDispatcherI* d) { d->dispatchPurgeObservers(design); });
}
void tgMixedDesignObserverDispatcher::dispatchEndPurgeObservers(tgLib* lib, unsigned ts)
{
    tgForEachInstalled<tgDesign>([&](tgDesignDispatcherI* d) { d->dispatchEndPurgeObservers(lib, ts); });
}
void tgMixedDesignObserverDispatcher::dispatchPreReopenObservers(tgDesign* design, char mode)
{
    tgForEachInstalled<tgDesign>([&](tgDesignDispatcherI* d) { d->dispatchPreReopenObservers(design, mode); });
}
void tgMixedDesignObserverDispatcher::dispatchPostReopenObservers(tgDesign* design, char mode)
{
    tgForEachInstalled<tgDesign>([&](tgDesignDispatcherI* d) { d->dispatchPostReopenObservers(design, mode); });
}
void tgMixedDesignObserverDispatcher::dispatchTruncateObservers(tgDesign* design)
{
    tgForEachInstalled<tgDesign>([&](tgDesignDispatcherI* d) { d->dispatchTruncateObservers(design); });
}
void tgMixedDesignObserverDispatcher::dispatchPreSaveObservers(tgDesign* design)
{
    tgForEachInstalled<tgDesign>([&](tgDesignDispatcherI* d) { d->dispatchPreSaveObservers(design); });
}
void tgMixedDesignObserverDispatcher::dispatchPostSaveObservers(tgDesign* design, int succeeded)
{
    tgForEachInstalled<tgDesign>([&](tgDesignDispatcherI* d) { d->dispatchPostSaveObservers(design, succeeded); });
}
void tgMixedDesignObserverDispatcher::dispatchPreSaveAsObservers(tgDesign* design, const tgScalarName& lib,
                                                                 const tgScalarName& cell, const tgScalarName& view)
{
    tgForEachInstalled<tgDesign>(
        [&](tgDesignDispatcherI* d) { d->dispatchPreSaveAsObservers(design, lib, cell, view); });
}
void tgMixedDesignObserverDispatcher::dispatchPostSaveAsObservers(tgDesign* design, const tgScalarName& lib,
                                                                  const tgScalarName& cell, const tgScalarName& view,
                                                                  int succeeded)
{
    tgForEachInstalled<tgDesign>(
        [&](tgDesignDispatcherI* d) { d->dispatchPostSaveAsObservers(design, lib, cell, view, succeeded); });
}
void tgMixedDesignObserverDispatcher::dispatchPreModifyObservers(tgDesign* design, tgDesignModTypeEnum modType)
{
    tgForEachInstalled<tgDesign>([&](tgDesignDispatcherI* d) { d->dispatchPreModifyObservers(design, modType); });
}
void tgMixedDesignObserverDispatcher::dispatchPostModifyObservers(tgDesign* design, tgDesignModTypeEnum modType)
{
    tgForEachInstalled<tgDesign>([&](tgDesignDispatcherI* d) { d->dispatchPostModifyObservers(design, modType); });
}

}  // namespace Tesselgrid_4
