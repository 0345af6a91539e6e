// Observers of application definitions.
// - tgAppDefObserver watches one definition: it hears before and after the
//   value of that definition changes on any object. Each definition keeps
//   its own list, ordered by priority like every observer list; the heads
//   live in a sparse column of the session's definition table.
// - tgAppDefObserverMgrPvt is what the value operations call around each
//   change: the definition's own observers first, then the observers of all
//   definitions through the dispatcher of tgAppDef.
// - tgConflictObserver<tgAppDef, 0u> decides whether a database that holds
//   a definition conflicting with the session's may still be opened: when
//   any enabled one answers true, the open fails (base error 259).
#pragma once

#include "tgArray.h"
#include "tgBaseObserver.h"
#include "tgObserverCollection.h"
#include "tgType.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgAppDef;
class tgObject;
class tgString;

class tgAppDefObserver : public tgBaseObserver {
public:
    // Joins appDef's list; base error 58 with "NULL" for a null definition.
    tgAppDefObserver(tgAppDef* appDef, tgUInt4 priority = 0, int enabled = 1);
    ~tgAppDefObserver() override;

    virtual void onPreModify(tgObject*) {}
    virtual void onPostModify(tgObject*) {}

    tgAppDef* getAppDef() const { return appDef; }

    static bool hasObservers(tgAppDef* appDef);
    static void notifyPreModifyObservers(tgObject* object, tgAppDef* appDef);
    static void notifyPostModifyObservers(tgObject* object, tgAppDef* appDef);
    // The definition's list, null when it has never had observers (and
    // made with create).
    static tgObserverList* getList(const tgAppDef* appDef, bool create);

private:
    tgAppDef* appDef;
    tgObserverNode node;
};

class tgAppDefObserverMgrPvt {
public:
    static void notifyPreModify(tgObject* object, tgAppDef* appDef);
    static void notifyPostModify(tgObject* object, tgAppDef* appDef);
};

// A snapshot of one definition's observers.
class tgAppDefObserverCollectionPvt : public tgObserverCollectionBasePvt {
public:
    explicit tgAppDefObserverCollectionPvt(tgAppDef* appDef);
    tgAppDefObserverCollectionPvt(const tgAppDefObserverCollectionPvt& other) = default;
    ~tgAppDefObserverCollectionPvt() override;
};

class tgAppDefObserverCollection : public tgObserverCollectionBase {
public:
    explicit tgAppDefObserverCollection(tgAppDef* appDef);
    tgAppDefObserverCollection(const tgAppDefObserverCollection& other);
    tgAppDefObserverCollection& operator=(const tgAppDefObserverCollection& other);
    ~tgAppDefObserverCollection() override;
    tgAppDef* getAppDef() const { return appDef; }

private:
    tgAppDef* appDef;
};

class tgAppDefObserverIterPvt : public tgObserverIterBasePvt {
public:
    using tgObserverIterBasePvt::tgObserverIterBasePvt;
    ~tgAppDefObserverIterPvt() override;
};

class tgAppDefObserverIter : public tgObserverIterBase {
public:
    explicit tgAppDefObserverIter(const tgAppDefObserverCollection& c);
    tgAppDefObserverIter(const tgAppDefObserverIter& other);
    tgAppDefObserverIter& operator=(const tgAppDefObserverIter& other);
    ~tgAppDefObserverIter() override;
};

template <class T, unsigned G>
class tgConflictObserver;

template <>
class tgConflictObserver<tgAppDef, 0u> : public tgBaseObserver {
public:
    tgConflictObserver(tgUInt4 priority = 0, int enabled = 1);
    ~tgConflictObserver() override;

    virtual int onConflict(const tgString&, tgType) { return 0; }

    static tgObserverList& first();
    // Every enabled observer is asked; true when one answered true. An
    // observer that throws answers false (after the exception policy).
    static bool notifyConflictObservers(const tgString& name, tgType type);

private:
    tgObserverNode node;
};

class tgObserverUtil {
public:
    // The observers of O's list, in list order.
    template <class O>
    static void getList(tgArray<tgBaseObserver*>& list)
    {
        fill(O::first(), list);
    }
    static void fill(const tgObserverList& from, tgArray<tgBaseObserver*>& list);
};

template <class T, unsigned G>
class tgConflictObserverCollection;

template <>
class tgConflictObserverCollection<tgAppDef, 0u> {
public:
    tgConflictObserverCollection();
    tgUInt4 getCount() const { return observers.getNumElements(); }
    bool isEmpty() const { return getCount() == 0; }
    bool includes(const tgBaseObserver* o) const;
    tgBaseObserver* get(tgUInt4 i) const { return observers.getElements()[i]; }

private:
    tgArray<tgBaseObserver*> observers;
};

template <class T, unsigned G>
class tgConflictObserverIter;

template <>
class tgConflictObserverIter<tgAppDef, 0u> {
public:
    explicit tgConflictObserverIter(const tgConflictObserverCollection<tgAppDef, 0u>& c) : coll(c), next(0) {}
    tgConflictObserver<tgAppDef, 0u>* getNext()
    {
        return next < coll.getCount() ? static_cast<tgConflictObserver<tgAppDef, 0u>*>(coll.get(next++)) : nullptr;
    }
    void reset() { next = 0; }

private:
    const tgConflictObserverCollection<tgAppDef, 0u>& coll;
    tgUInt4 next;
};

}  // namespace Tesselgrid_4
