// Collections and iterators of an observer class O that keeps one list of
// its own (O::first()): a collection is a snapshot of the list in call order
// (disabled observers too), taken when it is made; copies and assignments
// copy the snapshot. An iterator reads its collection's snapshot in place;
// assigning an iterator makes it read the other's snapshot from the other's
// position and writes no snapshot.
#pragma once

#include "tgObserverCollection.h"

namespace Tesselgrid_4 {

template <class O>
class tgListObserverCollectionPvt : public tgObserverCollectionBasePvt {
public:
    tgListObserverCollectionPvt() : tgObserverCollectionBasePvt(&O::first()) {}
    tgListObserverCollectionPvt(const tgListObserverCollectionPvt& other) = default;
};

template <class O>
class tgListObserverCollection : public tgObserverCollectionBase {
public:
    typedef tgListObserverCollectionPvt<O> Pvt;

    tgListObserverCollection() { pvt = new Pvt; }
    tgListObserverCollection(const tgListObserverCollection& other) : tgObserverCollectionBase(other)
    {
        pvt = new Pvt(static_cast<const Pvt&>(*other.pvt));
    }
    tgListObserverCollection& operator=(const tgListObserverCollection& other)
    {
        if (this != &other)
            pvt->assign(*other.pvt);
        return *this;
    }
    ~tgListObserverCollection() override { delete pvt; }
};

template <class O>
class tgListObserverIterPvt : public tgObserverIterBasePvt {
public:
    using tgObserverIterBasePvt::tgObserverIterBasePvt;
};

template <class O>
class tgListObserverIter : public tgObserverIterBase {
public:
    typedef tgListObserverIterPvt<O> Pvt;

    explicit tgListObserverIter(const tgListObserverCollection<O>& c) { pvt = new Pvt(c.getPvt()->getFirsts()); }
    tgListObserverIter(const tgListObserverIter& other) : tgObserverIterBase(other)
    {
        pvt = new Pvt(other.pvt->observers);
        pvt->nextIndex = other.pvt->nextIndex;
    }
    tgListObserverIter& operator=(const tgListObserverIter& other)
    {
        if (this != &other) {
            pvt->observers = other.pvt->observers;
            pvt->nextIndex = other.pvt->nextIndex;
        }
        return *this;
    }
    ~tgListObserverIter() override { delete pvt; }
};

}  // namespace Tesselgrid_4
