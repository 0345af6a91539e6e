#include "tgDesignUndoObserver.h"

#include "tgDesignUndoObserverPvt.h"

namespace Tesselgrid_4 {

// ---------------------------------------------------------------- observers

tgDesignUndoObserver::tgDesignUndoObserver(tgUInt4 priority, int enabled)
    : pvt(new tgDesignUndoObserverPvt(priority, enabled, this))
{
}

tgDesignUndoObserver::~tgDesignUndoObserver() { delete pvt; }

int tgDesignUndoObserver::isEnabled() const { return pvt->isEnabled(); }
void tgDesignUndoObserver::enable(int on) { pvt->enable(on); }

tgDesignUndoObserverBase::~tgDesignUndoObserverBase() { delete pvt; }

int tgDesignUndoObserverBase::isEnabled() const { return pvt->isEnabled(); }
void tgDesignUndoObserverBase::enable(int on) { pvt->enable(on); }
tgUInt4 tgDesignUndoObserverBase::getPriority() const { return pvt->getPriority(); }

tgVersionedDesignUndoObserver<1u>::tgVersionedDesignUndoObserver(tgUInt4 priority, int enabled)
{
    pvt = new tgVersion1DesignUndoObserverPvt(priority, enabled, this);
}

tgVersionedDesignUndoObserver<2u>::tgVersionedDesignUndoObserver(tgUInt4 priority, int enabled)
{
    pvt = new tgVersion2DesignUndoObserverPvt(priority, enabled, this);
}

// -------------------------------------------------------------- dispatchers

void tgDesignUndoObserverDispatcher::init(unsigned)
{
    install(tgDesignUndoGeneration0Dispatcher::init());
    install(tgDesignUndoGeneration1Dispatcher::init());
    install(tgDesignUndoGeneration2Dispatcher::init());
}

typedef tgDesignUndoObserverDispatcher D;

void tgMixedDesignUndoObserverDispatcher::dispatchStartUndoObservers(tgDatabase* db)
{
    tgForEachInstalled<tgDesignUndoEvents>([&](D* d) { d->dispatchStartUndoObservers(db); });
}
void tgMixedDesignUndoObserverDispatcher::dispatchEndUndoObservers(tgDatabase* db)
{
    tgForEachInstalled<tgDesignUndoEvents>([&](D* d) { d->dispatchEndUndoObservers(db); });
}
void tgMixedDesignUndoObserverDispatcher::dispatchStartRedoObservers(tgDatabase* db)
{
    tgForEachInstalled<tgDesignUndoEvents>([&](D* d) { d->dispatchStartRedoObservers(db); });
}
void tgMixedDesignUndoObserverDispatcher::dispatchEndRedoObservers(tgDatabase* db)
{
    tgForEachInstalled<tgDesignUndoEvents>([&](D* d) { d->dispatchEndRedoObservers(db); });
}
void tgMixedDesignUndoObserverDispatcher::dispatchSetCpObservers(tgDatabase* db, unsigned checkpoint)
{
    tgForEachInstalled<tgDesignUndoEvents>([&](D* d) { d->dispatchSetCpObservers(db, checkpoint); });
}
void tgMixedDesignUndoObserverDispatcher::dispatchUnsetCpObservers(tgDatabase* db)
{
    tgForEachInstalled<tgDesignUndoEvents>([&](D* d) { d->dispatchUnsetCpObservers(db); });
}
void tgMixedDesignUndoObserverDispatcher::dispatchStackOverflowObservers(tgDatabase* db)
{
    tgForEachInstalled<tgDesignUndoEvents>([&](D* d) { d->dispatchStackOverflowObservers(db); });
}

// -------------------------------------------------------------- collections

namespace {

// Appends the owners of the private parts of list, as observers of the
// versioned base, up to the room the snapshot was made with.
template <class P>
void appendOwners(tgArray<tgDesignUndoObserverBase*>& to, tgUInt4 room)
{
    for (tgObserverNode* at = P::first().getHead(); at && to.getNumElements() < room; at = at->next)
        to.append(static_cast<P*>(static_cast<tgUndoObserver*>(at->owner))->getOwner());
}

}  // namespace

// Counted first, then filled no further than the count: lists changed in
// between by another thread (against the rules) cannot overrun it.
tgDesignUndoObserverCollectionPvt::tgDesignUndoObserverCollectionPvt()
    : observers(tgVersion2DesignUndoObserverPvt::first().getCount() +
                tgVersion1DesignUndoObserverPvt::first().getCount()),
      refCount(1)
{
    appendOwners<tgVersion2DesignUndoObserverPvt>(observers, observers.getSize());
    appendOwners<tgVersion1DesignUndoObserverPvt>(observers, observers.getSize());
}

int tgDesignUndoObserverCollectionPvt::removeRef()
{
    int left = --refCount;
    if (left == 0)
        delete this;
    return left;
}

tgDesignUndoObserverCollection::tgDesignUndoObserverCollection() : pvt(new tgDesignUndoObserverCollectionPvt) {}

tgDesignUndoObserverCollection::tgDesignUndoObserverCollection(const tgDesignUndoObserverCollection& other)
    : pvt(other.pvt)
{
    pvt->addRef();
}

tgDesignUndoObserverCollection& tgDesignUndoObserverCollection::operator=(const tgDesignUndoObserverCollection& other)
{
    if (pvt != other.pvt) {
        other.pvt->addRef();
        pvt->removeRef();
        pvt = other.pvt;
    }
    return *this;
}

tgDesignUndoObserverCollection::~tgDesignUndoObserverCollection() { pvt->removeRef(); }

tgUInt4 tgDesignUndoObserverCollection::getCount() const { return pvt->observers.getNumElements(); }

bool tgDesignUndoObserverCollection::isEmpty() const { return getCount() == 0; }

bool tgDesignUndoObserverCollection::includes(const tgDesignUndoObserverBase* observer) const
{
    for (tgUInt4 i = 0; i < pvt->observers.getNumElements(); i++)
        if (pvt->observers[i] == observer)
            return true;
    return false;
}

tgDesignUndoObserverIterPvt::tgDesignUndoObserverIterPvt(tgDesignUndoObserverCollectionPvt* snapshot, tgUInt4 position)
    : snapshot(snapshot), position(position)
{
    snapshot->addRef();
}

tgDesignUndoObserverIterPvt::~tgDesignUndoObserverIterPvt() { snapshot->removeRef(); }

void tgDesignUndoObserverIterPvt::assign(const tgDesignUndoObserverIterPvt& other)
{
    if (snapshot != other.snapshot) {
        other.snapshot->addRef();
        snapshot->removeRef();
        snapshot = other.snapshot;
    }
    position = other.position;
}

tgDesignUndoObserverIter::tgDesignUndoObserverIter(const tgDesignUndoObserverCollection& c)
    : pvt(new tgDesignUndoObserverIterPvt(c.pvt))
{
}

tgDesignUndoObserverIter::tgDesignUndoObserverIter(const tgDesignUndoObserverIter& other)
    : pvt(new tgDesignUndoObserverIterPvt(other.pvt->snapshot, other.pvt->position))
{
}

tgDesignUndoObserverIter& tgDesignUndoObserverIter::operator=(const tgDesignUndoObserverIter& other)
{
    if (this != &other)
        pvt->assign(*other.pvt);
    return *this;
}

tgDesignUndoObserverIter::~tgDesignUndoObserverIter() { delete pvt; }

tgDesignUndoObserverBase* tgDesignUndoObserverIter::getNext()
{
    const tgArray<tgDesignUndoObserverBase*>& a = pvt->snapshot->observers;
    if (pvt->position >= a.getNumElements())
        return nullptr;
    return a[pvt->position++];
}

void tgDesignUndoObserverIter::reset() { pvt->position = 0; }

}  // namespace Tesselgrid_4
