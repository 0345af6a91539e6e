#include "tgObserverCollection.h"

namespace Tesselgrid_4 {

namespace {

// Counted first, then filled: the fill stops at the count taken, so a list
// that grows in between (observers made on another thread, against the
// rules) never makes the snapshot reallocate or overrun.
tgArray<tgBaseObserver*>* snapshot(const tgObserverList* list)
{
    tgUInt4 n = list ? list->getCount() : 0;
    tgArray<tgBaseObserver*>* a = new tgArray<tgBaseObserver*>(n);
    for (tgObserverNode* at = list ? list->getHead() : nullptr; at && a->getNumElements() < n; at = at->next)
        a->append(at->owner);
    return a;
}

}  // namespace

tgObserverCollectionBasePvt::tgObserverCollectionBasePvt(const tgObserverList* list) : observers(snapshot(list)) {}

tgObserverCollectionBasePvt::tgObserverCollectionBasePvt(const tgObserverCollectionBasePvt& other)
    : observers(new tgArray<tgBaseObserver*>(*other.observers))
{
}

tgObserverCollectionBasePvt::~tgObserverCollectionBasePvt()
{
    delete observers;
}

void tgObserverCollectionBasePvt::assign(const tgObserverCollectionBasePvt& other)
{
    if (this == &other)
        return;
    tgArray<tgBaseObserver*>* copy = new tgArray<tgBaseObserver*>(*other.observers);
    delete observers;
    observers = copy;
}

tgObserverCollectionBase::~tgObserverCollectionBase() {}

tgUInt4 tgObserverCollectionBase::getCount() const
{
    return pvt ? pvt->getFirsts()->getNumElements() : 0;
}

bool tgObserverCollectionBase::isEmpty() const
{
    return getCount() == 0;
}

bool tgObserverCollectionBase::includes(const tgBaseObserver* observer) const
{
    if (!pvt || !observer)
        return false;
    const tgArray<tgBaseObserver*>& a = *pvt->getFirsts();
    for (tgUInt4 i = 0; i < a.getNumElements(); i++)
        if (a[i] == observer)
            return true;
    return false;
}

tgObserverIterBasePvt::~tgObserverIterBasePvt() {}

tgObserverIterBase::~tgObserverIterBase() {}

tgBaseObserver* tgObserverIterBase::getNext()
{
    if (!pvt || !pvt->observers || pvt->nextIndex >= pvt->observers->getNumElements())
        return nullptr;
    return (*pvt->observers)[pvt->nextIndex++];
}

void tgObserverIterBase::reset()
{
    if (pvt)
        pvt->nextIndex = 0;
}

}  // namespace Tesselgrid_4
