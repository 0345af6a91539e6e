#include "tgUndoObserver.h"

#include "tgDatabase.h"
#include "tgObserverPolicyMgr.h"

namespace Tesselgrid_4 {

tgUndoObserver::tgUndoObserver(tgUInt4 priority, int enabled, tgObserverList& first)
    : tgBaseObserver(priority, enabled)
{
    node.owner = this;
    first.insert(&node);
}

tgUndoObserver::~tgUndoObserver() {}

tgObject* tgUndoObserver::getDatabaseObject(tgDatabase* database)
{
    return database->getObject();
}

void tgUndoObserver::removeObserver(tgObserverList& first, tgUndoObserver* observer)
{
    first.remove(&observer->node);
}

// No database-change check here: undo events are about the undo itself.
template <class F>
void tgUndoObserver::notify(tgDatabase* database, tgObserverList& first, const char* name, F call)
{
    tgObserverWalk walk(first);
    while (tgBaseObserver* b = walk.next()) {
        if (!b->isEnabled())
            continue;
        tgUndoObserver* obs = static_cast<tgUndoObserver*>(b);
        if (static_cast<tgUInt4>(static_cast<tgDBTypeEnum>(obs->getDBType())) != database->getType())
            continue;
        try {
            call(obs);
        } catch (...) {
            tgPassThreadCancel();
            tgObserverPolicyMgr::enforceExceptionPolicy(obs, name, database->getObject(), 1);
        }
    }
}

void tgUndoObserver::notifyStartUndoObservers(tgDatabase* database, tgObserverList& first)
{
    notify(database, first, "onStartUndo", [&](tgUndoObserver* o) { o->onStartUndo(database); });
}

void tgUndoObserver::notifyEndUndoObservers(tgDatabase* database, tgObserverList& first)
{
    notify(database, first, "onEndUndo", [&](tgUndoObserver* o) { o->onEndUndo(database); });
}

void tgUndoObserver::notifyStartRedoObservers(tgDatabase* database, tgObserverList& first)
{
    notify(database, first, "onStartRedo", [&](tgUndoObserver* o) { o->onStartRedo(database); });
}

void tgUndoObserver::notifyEndRedoObservers(tgDatabase* database, tgObserverList& first)
{
    notify(database, first, "onEndRedo", [&](tgUndoObserver* o) { o->onEndRedo(database); });
}

void tgUndoObserver::notifySetCpObservers(tgDatabase* database, unsigned checkpoint, tgObserverList& first)
{
    notify(database, first, "onSetCp", [&](tgUndoObserver* o) { o->onSetCp(database, checkpoint); });
}

void tgUndoObserver::notifyUnsetCpObservers(tgDatabase* database, tgObserverList& first)
{
    notify(database, first, "onUnsetCp", [&](tgUndoObserver* o) { o->onUnsetCp(database); });
}

void tgUndoObserver::notifyStackOverflowObservers(tgDatabase* database, tgObserverList& first)
{
    notify(database, first, "onStackOverflow", [&](tgUndoObserver* o) { o->onStackOverflow(database); });
}

}  // namespace Tesselgrid_4
