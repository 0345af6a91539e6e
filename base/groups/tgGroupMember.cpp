#include "tgGroupMember.h"

#include "tgDatabase.h"
#include "tgException.h"
#include "tgGroup.h"
#include "tgGroupDef.h"
#include "tgGroupMemTbl.h"
#include "tgGroupTbl.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

// Base error 198 naming the session definition s.
[[noreturn]] void refuseFor(tgGroupDefTbl* st, tgUInt4 s)
{
    tgString name;
    st->getName(s, name);
    throw tgError(tgcInvalidObjForObjectDef, name.getData());
}

}  // namespace

tgGroupMemTbl* tgGroupMember::getMemTbl() const { return static_cast<tgGroupMemTbl*>(getDataTbl()); }

void tgGroupMember::checkHandle() const
{
    if (!isValid() || getTypeNumber() != tgcGroupMemberType)
        throw tgError(tgcInvalidGroupMember);
}

tgGroupMember* tgGroupMember::create(tgGroup* group, tgObject* object, int leader)
{
    if (!object || !object->isValid() || object->getTypeNumber() < 1 || object->getTypeNumber() > 286)
        throw tgError(tgcInvalidObject, "invalid Tesselgrid");
    tgDataTbl* ot = object->getDataTbl();
    if (tgDatabase::isDatabaseTbl(ot))
        throw tgError(tgcInvalidGroupObject);
    if (!ot->allowProp())
        throw tgError(tgcInvalidObjForGroup);
    if (!group)
        throw tgError(tgcInvalidGroup, "invalid Tesselgrid");
    group->checkHandle();
    tgGroupTbl* gt = group->getGroupTbl();
    if (gt->getDatabase() != ot->getDatabase())
        throw tgError(tgcGroupMemberNotInSameDB);
    const tgUInt4 g = group->getIndex();
    tgGroupDefTbl* st = tgGroupDefTbl::get();
    const tgUInt4 s = gt->getSessionDef(g);
    if (st->isLive(s)) {
        tgArray<tgManagedType> types;
        st->getObjTypes(s, types);
        bool ok = types.getNumElements() == 0;
        for (tgUInt4 k = 0; k < types.getNumElements() && !ok; k++)
            ok = types[k].isValid(object->getType());
        if (!ok)
            refuseFor(st, s);
        if (object->getTypeNumber() == tgcGroupType) {
            const tgGroup* member = static_cast<const tgGroup*>(object);
            const tgUInt4 sub = member->getGroupTbl()->getSessionDef(member->getIndex());
            if (st->getRowType(s) != tgType(tgcHierGroupDefType) || !st->isValidGroupType(s, sub))
                refuseFor(st, s);
        }
    }
    const tgDomain gd = gt->getGroupDomain(g);
    const tgDomain od = object->getDomain();
    if (gd != tgcNoDomain && gd != od)
        throw tgError(tgcGroupMemberNotInDomain);
    tgGroupMemTbl* mt = tgGroupMemTbl::get(gt->getDatabase(), 1);
    const tgUInt4 objectTable = tgGroupMemTbl::slotOf(ot);
    const tgUInt4 first = gt->getFirstMem(g);
    if (gt->isSet(g)) {
        if (mt->getSetIndex()->find(object->getIndex(), objectTable, static_cast<tgDomainEnum>(od), g) != tgNullIndex)
            throw tgError(tgcInvalidGroupForSameObj);
        if (leader && first != tgNullIndex && mt->isLeader(first))
            throw tgError(tgcMultipleGroupLeader);
    } else if (leader) {
        throw tgError(tgcInvalidGroupForLeader);
    }
    const tgUInt4 m = mt->create(object->getIndex(), objectTable, od, g, leader ? 1 : 0);
    return static_cast<tgGroupMember*>(mt->getObject(m));
}

void tgGroupMember::destroy()
{
    checkHandle();
    tgGroupMemTbl* mt = getMemTbl();
    const tgUInt4 m = getIndex();
    tgGroupTbl* gt = mt->getGroupTbl();
    const tgUInt4 g = mt->getGroup(m);
    const tgGroupDeleteWhenEnum w = gt->getDeleteWhen(g);
    if (w == tgcOnFirstGroupDeleteWhen) {
        gt->destroy(g);
        return;
    }
    mt->destroy(m);
    if (w == tgcOnLastGroupDeleteWhen && gt->isLive(g) && gt->getFirstMem(g) == tgNullIndex)
        gt->destroy(g);
}

void tgGroupMember::moveAfter(tgGroupMember* other)
{
    checkHandle();
    tgGroupMemTbl* mt = getMemTbl();
    const tgUInt4 m = getIndex();
    if (mt->isLeader(m))
        throw tgError(tgcInvalidMoveLeader);
    if (!other)
        throw tgError(tgcInvalidGroupMember);
    other->checkHandle();
    const tgUInt4 o = other->getIndex();
    if (other->getDataTbl() != mt || mt->getGroup(o) != mt->getGroup(m))
        throw tgError(tgcInvalidGroupForMemberMove);
    if (!mt->getGroupTbl()->isOrdered(mt->getGroup(m)))
        throw tgError(tgcInvalidGroupTypeForMemberMove);
    if (mt->getNextInGroup(o) == m)
        return;
    mt->moveAfter(m, o);
}

void tgGroupMember::moveToFirst()
{
    checkHandle();
    tgGroupMemTbl* mt = getMemTbl();
    const tgUInt4 m = getIndex();
    tgGroupTbl* gt = mt->getGroupTbl();
    const tgUInt4 g = mt->getGroup(m);
    if (!gt->isOrdered(g))
        throw tgError(tgcInvalidGroupTypeForMemberMove);
    const tgUInt4 first = gt->getFirstMem(g);
    if (first != tgNullIndex && mt->isLeader(first))
        throw tgError(tgcInvalidMoveLeader);
    mt->moveToFirst(m);
}

bool tgGroupMember::isLeader() const { return getMemTbl()->isLeader(getIndex()); }

tgGroup* tgGroupMember::getGroup() const
{
    const tgGroupMemTbl* mt = getMemTbl();
    return static_cast<tgGroup*>(mt->getGroupTbl()->getObject(mt->getGroup(getIndex())));
}

tgObject* tgGroupMember::getObject() const { return getMemTbl()->getObjectHandle(getIndex()); }

}  // namespace Tesselgrid_4
