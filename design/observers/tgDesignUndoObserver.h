// Observers of undo on designs: the start and end of each undo and redo
// (every generation), a checkpoint set or about to be removed (generations 1
// and 2) and an undo stack's overflow, after which undo is off for the
// design (generation 2).
//
// tgDesignUndoObserver is generation 0; tgVersionedDesignUndoObserver<1u>
// and <2u> share tgDesignUndoObserverBase. Each observer keeps its
// registration in a private part that the undo events of designs reach
// through the dispatcher in tgDesignUndoObserverDispatcher::ptr(), which the
// observer start-up makes the mixed dispatcher of the three generations:
// every generation-0 observer hears an event before any generation-1
// observer, and those before any generation-2 observer. Within a generation
// observers are called in ascending priority. A throwing callback goes to
// the exception policy; undo events of other database types (technologies)
// never reach these observers.
#pragma once

#include "tgObserver.h"
#include "tgObserverDispatcher.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgDesign;
class tgUndoObserver;
class tgDesignUndoObserverPvt;
class tgDesignUndoObserverCollectionPvt;
class tgDesignUndoObserverIterPvt;

// The key of the design undo dispatcher slot.
class tgDesignUndoEvents;

// Generation 0.
class __attribute__((visibility("default"))) tgDesignUndoObserver {
public:
    tgDesignUndoObserver(tgUInt4 priority = 0, int enabled = 1);
    virtual ~tgDesignUndoObserver();
    tgDesignUndoObserver(const tgDesignUndoObserver&) = delete;
    tgDesignUndoObserver& operator=(const tgDesignUndoObserver&) = delete;

    virtual void onStartUndo(tgDesign*) {}
    virtual void onEndUndo(tgDesign*) {}
    virtual void onStartRedo(tgDesign*) {}
    virtual void onEndRedo(tgDesign*) {}

    int isEnabled() const;
    void enable(int on);

private:
    tgDesignUndoObserverPvt* pvt;
};

// What generations 1 and 2 share.
class __attribute__((visibility("default"))) tgDesignUndoObserverBase {
public:
    virtual ~tgDesignUndoObserverBase();
    tgDesignUndoObserverBase(const tgDesignUndoObserverBase&) = delete;
    tgDesignUndoObserverBase& operator=(const tgDesignUndoObserverBase&) = delete;

    virtual void onStartUndo(tgDesign*) {}
    virtual void onEndUndo(tgDesign*) {}
    virtual void onStartRedo(tgDesign*) {}
    virtual void onEndRedo(tgDesign*) {}
    // After the checkpoint was saved.
    virtual void onSetCp(tgDesign*, unsigned) {}
    // Before the last checkpoint is removed.
    virtual void onUnsetCp(tgDesign*) {}

    int isEnabled() const;
    void enable(int on);
    tgUInt4 getPriority() const;

protected:
    tgDesignUndoObserverBase() : pvt(nullptr) {}

    // Made by the generation's constructor.
    tgUndoObserver* pvt;
};

template <unsigned G>
class tgVersionedDesignUndoObserver;

template <>
class __attribute__((visibility("default"))) tgVersionedDesignUndoObserver<1u> : public tgDesignUndoObserverBase {
public:
    tgVersionedDesignUndoObserver(tgUInt4 priority = 0, int enabled = 1);
};

template <>
class __attribute__((visibility("default"))) tgVersionedDesignUndoObserver<2u> : public tgDesignUndoObserverBase {
public:
    tgVersionedDesignUndoObserver(tgUInt4 priority = 0, int enabled = 1);

    // After an undo stack overflowed and undo was switched off.
    virtual void onStackOverflow(tgDesign*) {}
};

template <>
struct tgObserverTraits<tgDesignUndoEvents> {
    static constexpr tgObserverKindEnum kind = tgcOwnObserverKind;
};

// The interface of the design undo dispatcher slot, which the design
// database calls for the undo events of its undo manager.
template <>
class __attribute__((visibility("default"))) tgObserverDispatcher<tgDesignUndoEvents, tgcOwnObserverKind>
    : public tgObserverDispatcherSlot<tgDesignUndoEvents,
                                      tgObserverDispatcher<tgDesignUndoEvents, tgcOwnObserverKind>> {
public:
    virtual void dispatchStartUndoObservers(tgDatabase* db) = 0;
    virtual void dispatchEndUndoObservers(tgDatabase* db) = 0;
    virtual void dispatchStartRedoObservers(tgDatabase* db) = 0;
    virtual void dispatchEndRedoObservers(tgDatabase* db) = 0;
    virtual void dispatchSetCpObservers(tgDatabase* db, unsigned checkpoint) = 0;
    virtual void dispatchUnsetCpObservers(tgDatabase* db) = 0;
    virtual void dispatchStackOverflowObservers(tgDatabase* db) = 0;

    // Installs the dispatchers of generations 0, 1 and 2, in this order,
    // whatever the revision.
    static void init(unsigned revision);

protected:
    ~tgObserverDispatcher() = default;
};

typedef tgObserverDispatcher<tgDesignUndoEvents> tgDesignUndoObserverDispatcher;

// Forwards every event to each installed dispatcher in installation order.
template <>
class __attribute__((visibility("default"))) tgMixedObserverDispatcher<tgDesignUndoEvents, tgcOwnObserverKind>
    : public tgMixedObserverDispatcherBase<tgDesignUndoEvents,
                                           tgMixedObserverDispatcher<tgDesignUndoEvents, tgcOwnObserverKind>> {
public:
    void dispatchStartUndoObservers(tgDatabase* db) override;
    void dispatchEndUndoObservers(tgDatabase* db) override;
    void dispatchStartRedoObservers(tgDatabase* db) override;
    void dispatchEndRedoObservers(tgDatabase* db) override;
    void dispatchSetCpObservers(tgDatabase* db, unsigned checkpoint) override;
    void dispatchUnsetCpObservers(tgDatabase* db) override;
    void dispatchStackOverflowObservers(tgDatabase* db) override;
};

typedef tgMixedObserverDispatcher<tgDesignUndoEvents> tgMixedDesignUndoObserverDispatcher;

// A snapshot of the registered generation-2 observers, then the generation-1
// ones, each in list order (disabled ones too); generation-0 observers are
// never listed. Copies share one snapshot.
class __attribute__((visibility("default"))) tgDesignUndoObserverCollection {
public:
    tgDesignUndoObserverCollection();
    tgDesignUndoObserverCollection(const tgDesignUndoObserverCollection& other);
    tgDesignUndoObserverCollection& operator=(const tgDesignUndoObserverCollection& other);
    virtual ~tgDesignUndoObserverCollection();

    tgUInt4 getCount() const;
    bool isEmpty() const;
    bool includes(const tgDesignUndoObserverBase* observer) const;

private:
    friend class tgDesignUndoObserverIter;
    tgDesignUndoObserverCollectionPvt* pvt;
};

// Walks a collection's snapshot, which it keeps alive for as long as it
// walks it. Assigning an iterator makes it walk the other's snapshot from
// the other's position; no snapshot is written.
class __attribute__((visibility("default"))) tgDesignUndoObserverIter {
public:
    explicit tgDesignUndoObserverIter(const tgDesignUndoObserverCollection& c);
    tgDesignUndoObserverIter(const tgDesignUndoObserverIter& other);
    tgDesignUndoObserverIter& operator=(const tgDesignUndoObserverIter& other);
    virtual ~tgDesignUndoObserverIter();

    // The next observer, null once all were yielded.
    tgDesignUndoObserverBase* getNext();
    void reset();

private:
    tgDesignUndoObserverIterPvt* pvt;
};

}  // namespace Tesselgrid_4
