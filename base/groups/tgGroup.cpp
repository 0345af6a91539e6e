#include "tgGroup.h"

#include "tgCollection.h"
#include "tgEnumNames.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgGroupDef.h"
#include "tgGroupMemTbl.h"
#include "tgGroupMember.h"
#include "tgGroupTbl.h"
#include "tgSession.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

// One table of names per enumeration, built when the library is loaded.
const tgString groupTypeNames[] = {tgString("collection"), tgString("set")};
const tgString deleteWhenNames[] = {tgString("never"), tgString("onFirst"), tgString("onLast")};

template <class E, size_t N>
E valueOfName(const tgString (&names)[N], const tgString& name, tgUInt4 error)
{
    const tgUInt4 i = tgFindEnumName(names, N, name);
    if (i == N)
        throw tgError(error);
    return static_cast<E>(i);
}

// The session's default definition (base error 228 before start-up).
tgGroupDef* defaultDef()
{
    tgGroupDefTbl* st = tgGroupDefTbl::get();
    const tgUInt4 r = st->getUnrestrictedRow();
    if (!st->isLive(r))
        throw tgError(tgcNotInitialized);
    return static_cast<tgGroupDef*>(st->getObject(r));
}

}  // namespace

tgGroupType::tgGroupType(const tgString& name)
    : value(valueOfName<tgGroupTypeEnum>(groupTypeNames, name, tgcInvalidGroupTypeName))
{
}

const tgString& tgGroupType::getName() const { return groupTypeNames[value & 1]; }

tgGroupDeleteWhen::tgGroupDeleteWhen(const tgString& name)
    : value(valueOfName<tgGroupDeleteWhenEnum>(deleteWhenNames, name, tgcInvalidGroupDeleteWhenTypeName))
{
}

const tgString& tgGroupDeleteWhen::getName() const { return deleteWhenNames[value < 3 ? value : 0]; }

tgDomain tgGroupV::getDomain(const tgObject* obj) const
{
    const tgGroup* g = static_cast<const tgGroup*>(obj);
    return g->getGroupTbl()->getGroupDomain(g->getIndex());
}

// ---------------------------------------------------------------- handle

tgGroupTbl* tgGroup::getGroupTbl() const { return static_cast<tgGroupTbl*>(getDataTbl()); }

void tgGroup::checkHandle() const
{
    if (!isValid() || getTypeNumber() != tgcGroupType)
        throw tgError(tgcInvalidGroup, "invalid Tesselgrid");
}

tgGroup* tgGroup::create(tgObject* owner, const tgString& name, tgDomain domain, tgGroupDef* def, tgGroupType type,
                         int uniqueName, int ordered, tgGroupDeleteWhen deleteWhen)
{
    tgDatabase* db = tgDatabase::ofDatabaseHandle(owner);
    tgGroupTbl* gt = tgGroupTbl::get(db, 1);
    if (!gt)
        throw tgError(tgcInvalidDatabase);
    const tgUInt8 ref = gt->getStrings()->add(name);
    const tgUInt4 head = gt->findHead(ref, domain);
    if (head != tgNullIndex && (uniqueName || gt->isUnique(head)))
        throw tgError(tgcInvalidUniqueGroupName);
    if (!def || !def->isValid())
        throw tgError(tgcInvalidGroupDef, "invalid Tesselgrid");
    def->checkHandle();
    const tgUInt4 g = gt->create(ref, domain, def->getIndex(), type, uniqueName ? 1 : 0, ordered ? 1 : 0, deleteWhen);
    return static_cast<tgGroup*>(gt->getObject(g));
}

tgGroup* tgGroup::create(tgObject* owner, const tgString& name, tgDomain domain, tgGroupType type, int uniqueName,
                         int ordered, tgGroupDeleteWhen deleteWhen)
{
    return create(owner, name, domain, defaultDef(), type, uniqueName, ordered, deleteWhen);
}

tgGroup* tgGroup::create(tgObject* owner, const tgString& name, tgGroupType type, int uniqueName, int ordered,
                         tgGroupDeleteWhen deleteWhen)
{
    return create(owner, name, tgDomain(tgcNoDomain), defaultDef(), type, uniqueName, ordered, deleteWhen);
}

tgGroup* tgGroup::create(tgObject* owner, const tgString& name, tgGroupDef* def, tgGroupType type, int uniqueName,
                         int ordered, tgGroupDeleteWhen deleteWhen)
{
    return create(owner, name, tgDomain(tgcNoDomain), def, type, uniqueName, ordered, deleteWhen);
}

void tgGroup::destroy()
{
    checkHandle();
    getGroupTbl()->destroy(getIndex());
}

void tgGroup::getName(tgString& name) const
{
    const tgGroupTbl* gt = getGroupTbl();
    name = gt->getStrings()->getText(gt->getName(getIndex()));
}

void tgGroup::setName(const tgString& name)
{
    checkHandle();
    tgGroupTbl* gt = getGroupTbl();
    const tgUInt4 g = getIndex();
    const tgUInt8 ref = gt->getStrings()->add(name);
    const tgUInt4 head = gt->findHead(ref, gt->getGroupDomain(g));
    if (head != tgNullIndex && head != g && (gt->isUnique(head) || gt->isUnique(g)))
        throw tgError(tgcInvalidUniqueGroupName);
    gt->setName(g, ref);
}

tgDomain tgGroup::getGroupDomain() const { return getGroupTbl()->getGroupDomain(getIndex()); }
tgGroupType tgGroup::getGroupType() const { return getGroupTbl()->getGroupType(getIndex()); }
tgGroupDeleteWhen tgGroup::getDeleteWhen() const { return getGroupTbl()->getDeleteWhen(getIndex()); }
bool tgGroup::isOrdered() const { return getGroupTbl()->isOrdered(getIndex()); }
bool tgGroup::isUniqueName() const { return getGroupTbl()->isUnique(getIndex()); }
bool tgGroup::isEmpty() const { return getGroupTbl()->getFirstMem(getIndex()) == tgNullIndex; }

void tgGroup::setGroupType(tgGroupType type)
{
    checkHandle();
    getGroupTbl()->setGroupType(getIndex(), static_cast<tgGroupTypeEnum>(type));
}

void tgGroup::setDeleteWhen(tgGroupDeleteWhen deleteWhen)
{
    checkHandle();
    const tgUInt4 w = static_cast<tgGroupDeleteWhenEnum>(deleteWhen);
    getGroupTbl()->setFlagField(getIndex(), tgcSetDeleteWhenGroupModType,
                                static_cast<tgUInt2>((w << tgGroupTbl::deleteWhenShift) & tgGroupTbl::deleteWhenMask));
}

void tgGroup::setOrdered(int ordered)
{
    checkHandle();
    getGroupTbl()->setFlagField(getIndex(), tgcSetOrderedGroupModType, ordered ? tgGroupTbl::orderedFlag : 0);
}

void tgGroup::setUniqueName(int uniqueName)
{
    checkHandle();
    tgGroupTbl* gt = getGroupTbl();
    const tgUInt4 g = getIndex();
    if (uniqueName && !gt->isUnique(g)) {
        const tgUInt4 head = gt->findHead(gt->getName(g), gt->getGroupDomain(g));
        if ((head != tgNullIndex && head != g) || gt->getNextSameName(g) != tgNullIndex)
            throw tgError(tgcInvalidUniqueGroupName);
    }
    gt->setFlagField(g, tgcSetUniqueNameGroupModType, uniqueName ? tgGroupTbl::uniqueFlag : 0);
}

tgGroupMember* tgGroup::getLeader()
{
    checkHandle();
    tgGroupTbl* gt = getGroupTbl();
    const tgUInt4 m = gt->getLeader(getIndex());
    return m == tgNullIndex ? nullptr : static_cast<tgGroupMember*>(gt->getMemTbl(0)->getObject(m));
}

void tgGroup::setLeader(tgGroupMember* member)
{
    checkHandle();
    tgGroupTbl* gt = getGroupTbl();
    const tgUInt4 g = getIndex();
    if (!gt->isSet(g))
        throw tgError(tgcInvalidGroupForLeader);
    tgGroupMemTbl* mt = gt->getMemTbl(0);
    const tgUInt4 first = gt->getFirstMem(g);
    if (!member) {
        if (first != tgNullIndex && mt->isLeader(first))
            mt->setLeader(first, 0);
        return;
    }
    member->checkHandle();
    if (member->getPageDatabase() != getPageDatabase() || member->getMemTbl()->getGroup(member->getIndex()) != g)
        throw tgError(tgcInvalidGroupLeader);
    const tgUInt4 m = member->getIndex();
    if (m == first) {
        if (!mt->isLeader(m))
            mt->setLeader(m, 1);
        return;
    }
    if (mt->isLeader(first))
        mt->setLeader(first, 0);
    mt->moveToFirst(m);
    mt->setLeader(m, 1);
}

tgGroupDef* tgGroup::getDef() const
{
    const tgUInt4 s = getGroupTbl()->getSessionDef(getIndex());
    tgGroupDefTbl* st = tgGroupDefTbl::get();
    return st->isLive(s) ? static_cast<tgGroupDef*>(st->getObject(s)) : nullptr;
}

tgObject* tgGroup::getOwner() { return getPageDatabase()->getObject(); }

tgCollection<tgGroupMember, tgGroup> tgGroup::getMembers() const
{
    return tgCollection<tgGroupMember, tgGroup>(this, tgGroupMemTbl::slotOf(getDataTbl()), tgDomain(tgcNoDomain),
                                                tgcOwnerCollType, 0, 0, nullptr);
}

}  // namespace Tesselgrid_4
