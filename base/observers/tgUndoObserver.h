// Observers of undo events: start and end of an undo and of a redo, setting
// and unsetting a checkpoint, and an overflow of the undo stack. The lists
// belong to the database libraries (one per observer class they offer); an
// observer names the database type it watches and is passed by for events of
// databases of other types.
#pragma once

#include "tgBaseObserver.h"
#include "tgType.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDatabase;

class __attribute__((visibility("default"))) tgUndoObserver : public tgBaseObserver {
public:
    // Joins the list `first` by the priority rule of every observer list.
    tgUndoObserver(tgUInt4 priority, int enabled, tgObserverList& first);
    // Does not leave the list: each derived class calls removeObserver.
    ~tgUndoObserver() override;

    virtual void onStartUndo(tgDatabase*) {}
    virtual void onEndUndo(tgDatabase*) {}
    virtual void onStartRedo(tgDatabase*) {}
    virtual void onEndRedo(tgDatabase*) {}
    virtual void onSetCp(tgDatabase*, unsigned) {}
    virtual void onUnsetCp(tgDatabase*) {}
    virtual void onStackOverflow(tgDatabase*) {}
    virtual tgDBType getDBType() const = 0;

    static void removeObserver(tgObserverList& first, tgUndoObserver* observer);

    static void notifyStartUndoObservers(tgDatabase* database, tgObserverList& first);
    static void notifyEndUndoObservers(tgDatabase* database, tgObserverList& first);
    static void notifyStartRedoObservers(tgDatabase* database, tgObserverList& first);
    static void notifyEndRedoObservers(tgDatabase* database, tgObserverList& first);
    static void notifySetCpObservers(tgDatabase* database, unsigned checkpoint, tgObserverList& first);
    static void notifyUnsetCpObservers(tgDatabase* database, tgObserverList& first);
    static void notifyStackOverflowObservers(tgDatabase* database, tgObserverList& first);

private:
    template <class F>
    static void notify(tgDatabase* database, tgObserverList& first, const char* name, F call);

    tgObserverNode node;
};

}  // namespace Tesselgrid_4
