// Observer collections: a snapshot of the observers registered for one
// observed type (both generations; disabled ones included), taken when the
// collection is made, in the order they would be called. An iterator reads
// its collection's snapshot in place, so it must not outlive the collection,
// and a snapshot does not follow later registrations or removals.
#pragma once

#include "tgArray.h"
#include "tgObserver.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class __attribute__((visibility("default"))) tgObserverCollectionBasePvt {
public:
    // A snapshot of list, or an empty one.
    explicit tgObserverCollectionBasePvt(const tgObserverList* list);
    tgObserverCollectionBasePvt(const tgObserverCollectionBasePvt& other);
    virtual ~tgObserverCollectionBasePvt();
    tgObserverCollectionBasePvt& operator=(const tgObserverCollectionBasePvt&) = delete;

    // Replaces the snapshot by a copy of other's (copied before the old one
    // is released).
    void assign(const tgObserverCollectionBasePvt& other);
    const tgArray<tgBaseObserver*>* getFirsts() const { return observers; }

private:
    tgArray<tgBaseObserver*>* observers;
};

class __attribute__((visibility("default"))) tgObserverCollectionBase {
public:
    virtual ~tgObserverCollectionBase();

    tgUInt4 getCount() const;
    bool isEmpty() const;
    bool includes(const tgBaseObserver* observer) const;
    const tgObserverCollectionBasePvt* getPvt() const { return pvt; }

protected:
    tgObserverCollectionBase() : pvt(nullptr) {}
    tgObserverCollectionBase(const tgObserverCollectionBase&) : pvt(nullptr) {}
    tgObserverCollectionBase& operator=(const tgObserverCollectionBase&) { return *this; }

    tgObserverCollectionBasePvt* pvt;
};

class __attribute__((visibility("default"))) tgObserverIterBasePvt {
public:
    explicit tgObserverIterBasePvt(const tgArray<tgBaseObserver*>* observers) : observers(observers), nextIndex(0) {}
    virtual ~tgObserverIterBasePvt();

    const tgArray<tgBaseObserver*>* observers;
    tgUInt4 nextIndex;
};

class __attribute__((visibility("default"))) tgObserverIterBase {
public:
    virtual ~tgObserverIterBase();

    // The next observer of the snapshot, null once all were yielded.
    tgBaseObserver* getNext();
    void reset();

protected:
    tgObserverIterBase() : pvt(nullptr) {}
    tgObserverIterBase(const tgObserverIterBase&) : pvt(nullptr) {}
    tgObserverIterBase& operator=(const tgObserverIterBase&) { return *this; }

    tgObserverIterBasePvt* pvt;
};

// The list a collection of T reads: the standard list of an object kind,
// the generation-0 list of a definition kind or of application definitions.
template <class T, tgObserverKindEnum K = tgObserverTraits<T>::kind>
struct tgObserverCollectionList {
    static tgObserverList& get() { return tgVersionedObserver<T, 0u>::first(); }
};
template <class T>
struct tgObserverCollectionList<T, tgcObjectObserverKind> {
    static tgObserverList& get() { return tgStdObserver<T, typename tgObserverTraits<T>::modType>::first(); }
};

// R, the newest observer generation of T, selects nothing at run time.
template <class T, unsigned R>
class tgObserverCollectionPvt : public tgObserverCollectionBasePvt {
public:
    tgObserverCollectionPvt() : tgObserverCollectionBasePvt(&tgObserverCollectionList<T>::get()) {}
    tgObserverCollectionPvt(const tgObserverCollectionPvt& other) = default;
};

template <class T, unsigned R>
class tgObserverIterPvt : public tgObserverIterBasePvt {
public:
    using tgObserverIterBasePvt::tgObserverIterBasePvt;
};

template <class T>
constexpr unsigned tgNewestObserverGeneration()
{
    return tgObserverTraits<T>::kind == tgcAppDefObserverKind ? 0u : 1u;
}

template <class T>
class tgObserverCollection : public tgObserverCollectionBase {
public:
    typedef tgObserverCollectionPvt<T, tgNewestObserverGeneration<T>()> Pvt;

    tgObserverCollection() { pvt = new Pvt; }
    tgObserverCollection(const tgObserverCollection& other) : tgObserverCollectionBase(other)
    {
        pvt = new Pvt(static_cast<const Pvt&>(*other.pvt));
    }
    tgObserverCollection& operator=(const tgObserverCollection& other)
    {
        if (this != &other)
            pvt->assign(*other.pvt);
        return *this;
    }
    ~tgObserverCollection() override { delete pvt; }
};

template <class T>
class tgObserverIter : public tgObserverIterBase {
public:
    typedef tgObserverIterPvt<T, tgNewestObserverGeneration<T>()> Pvt;

    explicit tgObserverIter(const tgObserverCollection<T>& c) { pvt = new Pvt(c.getPvt()->getFirsts()); }
    tgObserverIter(const tgObserverIter& other) : tgObserverIterBase(other)
    {
        pvt = new Pvt(other.pvt->observers);
        pvt->nextIndex = other.pvt->nextIndex;
    }
    tgObserverIter& operator=(const tgObserverIter& other)
    {
        if (this != &other) {
            pvt->observers = other.pvt->observers;
            pvt->nextIndex = other.pvt->nextIndex;
        }
        return *this;
    }
    ~tgObserverIter() override { delete pvt; }
};

}  // namespace Tesselgrid_4
