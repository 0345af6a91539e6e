// Observers of undo events: start and end of an undo and of a redo, setting
// and unsetting a checkpoint, and an overflow of the undo stack. The lists
// belong to the database libraries (one per observer class they offer); an
// observer names the database type it watches and is passed by for events of
// databases of other types.
#pragma once

#include "tgBaseObserver.h"
#include "tgObserver.h"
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

    // The handle of the database object.
    static tgObject* getDatabaseObject(tgDatabase* database);

private:
    template <class F>
    static void notify(tgDatabase* database, tgObserverList& first, const char* name, F call);

    tgObserverNode node;
};

// The private part of a database library's public undo observer of
// generation G (0: start and end of undo and redo; 1: also setting and
// unsetting a checkpoint; 2: also the overflow of a stack). It is what is
// registered, in the list of its class Self, for databases of type DB, and
// it forwards each event of its generation to its owner with the handle of
// the database object, a handle of class H.
template <class Self, class Owner, class H, tgDBTypeEnum DB, unsigned G>
class tgUndoObserverPvtOf : public tgUndoObserver {
public:
    tgUndoObserverPvtOf(tgUInt4 priority, int enabled, Owner* owner)
        : tgUndoObserver(priority, enabled, first()), owner(owner)
    {
    }
    ~tgUndoObserverPvtOf() override { removeObserver(first(), this); }

    static tgObserverList& first() { return tgObserverListOf<Self>(); }
    Owner* getOwner() const { return owner; }

    void onStartUndo(tgDatabase* db) override { owner->onStartUndo(handle(db)); }
    void onEndUndo(tgDatabase* db) override { owner->onEndUndo(handle(db)); }
    void onStartRedo(tgDatabase* db) override { owner->onStartRedo(handle(db)); }
    void onEndRedo(tgDatabase* db) override { owner->onEndRedo(handle(db)); }
    void onSetCp(tgDatabase* db, unsigned checkpoint) override
    {
        if constexpr (G >= 1)
            owner->onSetCp(handle(db), checkpoint);
    }
    void onUnsetCp(tgDatabase* db) override
    {
        if constexpr (G >= 1)
            owner->onUnsetCp(handle(db));
    }
    void onStackOverflow(tgDatabase* db) override
    {
        if constexpr (G >= 2)
            owner->onStackOverflow(handle(db));
    }
    tgDBType getDBType() const override { return DB; }

private:
    static H* handle(tgDatabase* db) { return reinterpret_cast<H*>(getDatabaseObject(db)); }

    Owner* owner;
};

}  // namespace Tesselgrid_4
