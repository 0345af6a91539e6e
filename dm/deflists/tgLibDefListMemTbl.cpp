#include "tgLibDefListMemTbl.h"

#include "tgCollection.h"
#include "tgDMSessionTbl.h"
#include "tgLibDefListObserver.h"
#include "tgLibDefListRefTbl.h"
#include "tgLibDefListTbl.h"
#include "tgLibDefTbl.h"
#include "tgObject.h"
#include "tgObjectPage.h"
#include "tgObserverDispatcher.h"
#include "tgSession.h"

namespace Tesselgrid_4 {

tgLibDefListMemTbl::tgLibDefListMemTbl(tgSessionData* session)
    : tgDataTbl(session, sessionSlot, tgType(tgcLibDefType), tableID, &lists, 2, tgDomain(tgcNoDomain), 1, 2)
{
    addMemTbl(lists, listID, tgColumn::stored);
    addMemTbl(nexts, nextID, tgColumn::stored);
}

tgLibDefListMemTbl::~tgLibDefListMemTbl() {}

void tgLibDefListMemTbl::initialize() { tgDMSessionTbl<tgLibDefListMemTbl>(); }

tgLibDefListMemTbl* tgLibDefListMemTbl::get() { return tgDMSessionTbl<tgLibDefListMemTbl>(); }

void tgLibDefListMemTbl::makeSubTbl(tgUInt4 k)
{
    tgSessionData* session = static_cast<tgSessionData*>(getDatabase());
    tgSubDataTbl* t;
    if (k == defKind)
        t = new tgLibDefTbl(session);
    else
        t = new tgLibDefListRefTbl(session);
    t->initTbl(this, k);
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
}

tgLibDefTbl* tgLibDefListMemTbl::getDefTbl()
{
    if (!getSubTbl(defKind))
        makeSubTbl(defKind);
    return static_cast<tgLibDefTbl*>(getSubTbl(defKind));
}

tgLibDefListRefTbl* tgLibDefListMemTbl::getRefTbl()
{
    if (!getSubTbl(refKind))
        makeSubTbl(refKind);
    return static_cast<tgLibDefListRefTbl*>(getSubTbl(refKind));
}

bool tgLibDefListMemTbl::isMember(const tgObject* obj)
{
    if (!obj || !obj->isValid())
        return false;
    const tgUInt4 t = obj->getTypeNumber();
    return t == tgcLibDefType || t == tgcLibDefListRefType;
}

// ---------------------------------------------------------------- chains

tgUInt4 tgLibDefListMemTbl::getPrev(tgUInt4 member) const
{
    tgUInt4 prev = tgNullIndex;
    for (tgUInt4 m = tgLibDefListTbl::get()->getFirstMember(getList(member)); m != member && m != tgNullIndex;
         m = getNext(m))
        prev = m;
    return prev;
}

tgUInt4 tgLibDefListMemTbl::getLast(tgUInt4 list) const { return tgLibDefListTbl::get()->getLastMember(list); }

void tgLibDefListMemTbl::unlink(tgUInt4 member)
{
    tgLibDefListTbl* lists = tgLibDefListTbl::get();
    const tgUInt4 list = getList(member);
    const tgUInt4 prev = lists->getFirstMember(list) == member ? tgNullIndex : getPrev(member);
    if (prev == tgNullIndex)
        lists->setFirstMember(list, getNext(member));
    else
        nexts.set(prev, getNext(member));
    if (lists->getLastMember(list) == member)
        lists->setLastMember(list, prev);
    nexts.set(member, tgNullIndex);
}

void tgLibDefListMemTbl::linkBefore(tgUInt4 member, tgUInt4 before)
{
    tgLibDefListTbl* lists = tgLibDefListTbl::get();
    const tgUInt4 list = getList(member);
    nexts.set(member, before);
    if (before == tgNullIndex) {
        const tgUInt4 last = lists->getLastMember(list);
        if (last == tgNullIndex)
            lists->setFirstMember(list, member);
        else
            nexts.set(last, member);
        lists->setLastMember(list, member);
        return;
    }
    if (lists->getFirstMember(list) == before) {
        lists->setFirstMember(list, member);
        return;
    }
    // The member whose next is `before`.
    tgUInt4 m = lists->getFirstMember(list);
    while (getNext(m) != before)
        m = getNext(m);
    nexts.set(m, member);
}

// ---------------------------------------------------------------- notifications

tgObserverDispatcher<tgLibDefListMem>* tgLibDefListMemTbl::dispatcher() const
{
    if (getDatabase()->getFlags2() & tgDatabase::appDefConflictFlag)
        return nullptr;
    return tgObserverDispatcher<tgLibDefListMem>::ptr();
}

void tgLibDefListMemTbl::preModify(tgUInt4 member, tgLibDefListMemModTypeEnum kind)
{
    if (auto* d = dispatcher())
        d->dispatchPreModifyObservers(this, member, kind, 0);
    tgDataTbl::preModify(member);
}

void tgLibDefListMemTbl::postModify(tgUInt4 member, tgLibDefListMemModTypeEnum kind)
{
    tgDataTbl::postModify(member);
    if (auto* d = dispatcher())
        d->dispatchPostModifyObservers(this, member, kind, 0);
}

// ---------------------------------------------------------------- create, move, destroy

tgUInt4 tgLibDefListMemTbl::beginCreate(tgUInt4 list)
{
    const tgUInt4 stamp = getTimeStamp();
    if (auto* d = dispatcher())
        d->dispatchBeginCreateObservers(tgLibDefListTbl::get(), list, stamp);
    return stamp;
}

tgUInt4 tgLibDefListMemTbl::preCreate(tgUInt4 list, tgUInt4 before, tgUInt4 kind)
{
    const tgUInt4 member = alloc();
    lists.set(member, list);
    subIndex.set(member, tgNullIndex);
    setFlags(member, static_cast<tgUInt2>((getFlags(member) & ~kindMask) | kind));
    linkBefore(member, before);
    setSlotBytes(member, static_cast<tgUInt1>(1 + kind));
    return member;
}

void tgLibDefListMemTbl::finishCreate(tgUInt4 member, tgUInt4 stamp)
{
    tgDataTbl::postCreate(member, 1);
    if (auto* d = dispatcher())
        d->dispatchPostCreateObservers(this, member);
    if (auto* d = dispatcher())
        d->dispatchEndCreateObservers(this, member, stamp);
}

void tgLibDefListMemTbl::moveAfter(tgUInt4 member, tgUInt4 other)
{
    if (getNext(other) == member)
        return;
    preModify(member, tgcMoveAfterLibDefListMemModType);
    unlink(member);
    nexts.set(member, getNext(other));
    nexts.set(other, member);
    tgLibDefListTbl* lists = tgLibDefListTbl::get();
    if (lists->getLastMember(getList(member)) == other)
        lists->setLastMember(getList(member), member);
    postModify(member, tgcMoveAfterLibDefListMemModType);
}

void tgLibDefListMemTbl::moveToFirst(tgUInt4 member)
{
    tgLibDefListTbl* lists = tgLibDefListTbl::get();
    const tgUInt4 list = getList(member);
    if (lists->getFirstMember(list) == member)
        return;
    preModify(member, tgcMoveToFirstLibDefListMemModType);
    unlink(member);
    linkBefore(member, lists->getFirstMember(list));
    postModify(member, tgcMoveToFirstLibDefListMemModType);
}

void tgLibDefListMemTbl::moveToLast(tgUInt4 member)
{
    if (getNext(member) == tgNullIndex)
        return;
    preModify(member, tgcMoveToLastLibDefListMemModType);
    unlink(member);
    linkBefore(member, tgNullIndex);
    postModify(member, tgcMoveToLastLibDefListMemModType);
}

void tgLibDefListMemTbl::destroy(tgUInt4 member)
{
    const tgUInt4 list = getList(member);
    const tgUInt4 stamp = getTimeStamp();
    if (auto* d = dispatcher())
        d->dispatchBeginDestroyObservers(this, member, stamp);
    if (auto* d = dispatcher())
        d->dispatchPreDestroyObservers(this, member);
    unlink(member);
    preDestroy(member, 1);
    if (tgSubDataTbl* sub = getSubTbl(getKind(member)))
        sub->destroy(member);
    free(member);
    if (auto* d = dispatcher())
        d->dispatchEndDestroyObservers(tgLibDefListTbl::get(), list, stamp);
}

// ---------------------------------------------------------------- handles and walks

void tgLibDefListMemTbl::getIterNext(tgBaseIter& it) const { it.setPosition(getNext(it.getPosition())); }

void tgLibDefListMemTbl::initObjectPageTbl(tgObjectPageTbl* pageTbl)
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i))
            pageTbl->setSlot(i, static_cast<tgUInt1>(1 + getKind(i)));
}

}  // namespace Tesselgrid_4
