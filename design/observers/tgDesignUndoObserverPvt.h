// The private parts of the design undo observers (what the lists hold), the
// dispatchers of the three generations, and the state of the undo observer
// collections and iterators.
#pragma once

#include "tgArray.h"
#include "tgDesignUndoObserver.h"
#include "tgType.h"
#include "tgUndoObserver.h"

namespace Tesselgrid_4 {

class __attribute__((visibility("default"))) tgDesignUndoObserverPvt
    : public tgUndoObserverPvtOf<tgDesignUndoObserverPvt, tgDesignUndoObserver, tgDesign, tgcDesignDBType, 0> {
public:
    using tgUndoObserverPvtOf::tgUndoObserverPvtOf;
};

class __attribute__((visibility("default"))) tgVersion1DesignUndoObserverPvt
    : public tgUndoObserverPvtOf<tgVersion1DesignUndoObserverPvt, tgVersionedDesignUndoObserver<1u>, tgDesign,
                                 tgcDesignDBType, 1> {
public:
    using tgUndoObserverPvtOf::tgUndoObserverPvtOf;
};

class __attribute__((visibility("default"))) tgVersion2DesignUndoObserverPvt
    : public tgUndoObserverPvtOf<tgVersion2DesignUndoObserverPvt, tgVersionedDesignUndoObserver<2u>, tgDesign,
                                 tgcDesignDBType, 2> {
public:
    using tgUndoObserverPvtOf::tgUndoObserverPvtOf;
};

// Generation 0 of private class P: the undo and redo events walk P's list;
// the checkpoint and overflow events reach nobody.
template <class P>
class tgDesignUndoObserverDispatcherBase : public tgDesignUndoObserverDispatcher {
public:
    static tgDesignUndoObserverDispatcherBase* init()
    {
        return tgObserverDispatcherInstance<tgDesignUndoEvents, tgDesignUndoObserverDispatcherBase>();
    }

    void dispatchStartUndoObservers(tgDatabase* db) override
    {
        tgUndoObserver::notifyStartUndoObservers(db, P::first());
    }
    void dispatchEndUndoObservers(tgDatabase* db) override { tgUndoObserver::notifyEndUndoObservers(db, P::first()); }
    void dispatchStartRedoObservers(tgDatabase* db) override
    {
        tgUndoObserver::notifyStartRedoObservers(db, P::first());
    }
    void dispatchEndRedoObservers(tgDatabase* db) override { tgUndoObserver::notifyEndRedoObservers(db, P::first()); }
    void dispatchSetCpObservers(tgDatabase*, unsigned) override {}
    void dispatchUnsetCpObservers(tgDatabase*) override {}
    void dispatchStackOverflowObservers(tgDatabase*) override {}
};

// Generation 1: also the checkpoint events.
template <class P>
class tgDesignUndoObserver1DispatcherBase : public tgDesignUndoObserverDispatcherBase<P> {
public:
    static tgDesignUndoObserver1DispatcherBase* init()
    {
        return tgObserverDispatcherInstance<tgDesignUndoEvents, tgDesignUndoObserver1DispatcherBase>();
    }

    void dispatchSetCpObservers(tgDatabase* db, unsigned checkpoint) override
    {
        tgUndoObserver::notifySetCpObservers(db, checkpoint, P::first());
    }
    void dispatchUnsetCpObservers(tgDatabase* db) override { tgUndoObserver::notifyUnsetCpObservers(db, P::first()); }
};

// Generation 2: also the overflow.
template <class P>
class tgDesignUndoObserver2DispatcherBase : public tgDesignUndoObserver1DispatcherBase<P> {
public:
    static tgDesignUndoObserver2DispatcherBase* init()
    {
        return tgObserverDispatcherInstance<tgDesignUndoEvents, tgDesignUndoObserver2DispatcherBase>();
    }

    void dispatchStackOverflowObservers(tgDatabase* db) override
    {
        tgUndoObserver::notifyStackOverflowObservers(db, P::first());
    }
};

typedef tgDesignUndoObserverDispatcherBase<tgDesignUndoObserverPvt> tgDesignUndoGeneration0Dispatcher;
typedef tgDesignUndoObserver1DispatcherBase<tgVersion1DesignUndoObserverPvt> tgDesignUndoGeneration1Dispatcher;
typedef tgDesignUndoObserver2DispatcherBase<tgVersion2DesignUndoObserverPvt> tgDesignUndoGeneration2Dispatcher;

// The snapshot, shared by the copies of a collection and by the iterators
// made from them; freed with the last of them.
class tgDesignUndoObserverCollectionPvt {
public:
    tgDesignUndoObserverCollectionPvt();
    tgDesignUndoObserverCollectionPvt(const tgDesignUndoObserverCollectionPvt&) = delete;
    tgDesignUndoObserverCollectionPvt& operator=(const tgDesignUndoObserverCollectionPvt&) = delete;

    void addRef() { refCount++; }
    // The count left; the part is gone when it is 0.
    int removeRef();

    tgArray<tgDesignUndoObserverBase*> observers;

private:
    ~tgDesignUndoObserverCollectionPvt() = default;
    int refCount;
};

class tgDesignUndoObserverIterPvt {
public:
    explicit tgDesignUndoObserverIterPvt(tgDesignUndoObserverCollectionPvt* snapshot, tgUInt4 position = 0);
    ~tgDesignUndoObserverIterPvt();
    tgDesignUndoObserverIterPvt(const tgDesignUndoObserverIterPvt&) = delete;
    tgDesignUndoObserverIterPvt& operator=(const tgDesignUndoObserverIterPvt&) = delete;

    void assign(const tgDesignUndoObserverIterPvt& other);

    tgDesignUndoObserverCollectionPvt* snapshot;
    tgUInt4 position;
};

}  // namespace Tesselgrid_4
