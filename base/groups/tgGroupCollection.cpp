#include "tgGroupCollection.h"

#include "tgDatabase.h"
#include "tgException.h"
#include "tgGroupDef.h"
#include "tgGroupMemTbl.h"
#include "tgGroupTbl.h"

namespace Tesselgrid_4 {

namespace {

enum IterKind : tgUInt4 { allKind = 0, byNameKind = 1, ofObjectKind = 2, nothingKind = 3, byDefKind = 4 };

tgUInt4 domainOf(tgDomain d) { return static_cast<tgUInt4>(static_cast<tgDomainEnum>(d)) & 3; }

bool inMask(const tgGroupTbl* t, tgUInt4 g, tgUInt4 mask)
{
    return ((1u << domainOf(t->getGroupDomain(g))) & mask) != 0;
}

// The one domain of a by-name mask (its lowest domain bit).
tgDomain nameDomain(tgUInt4 mask)
{
    for (tgUInt4 d = 0; d < 4; d++)
        if (mask & (1u << d))
            return tgDomain(static_cast<tgDomainEnum>(d));
    return tgDomain(tgcNoDomain);
}

// The object's table and index as memberships record them; base error 23
// for a database object.
void keyOf(const tgObject* object, tgUInt4& index, tgUInt4& table, tgDomain& domain)
{
    tgBaseCollection::checkHandle(object);
    const tgDataTbl* t = object->getDataTbl();
    if (tgDatabase::isDatabaseTbl(t))
        throw tgError(tgcInvalidGroupObject);
    index = object->getIndex();
    table = tgGroupMemTbl::slotOf(t);
    domain = object->getDomain();
}

}  // namespace

// ---------------------------------------------------------------- groups of a database

tgGroupCollection::tgGroupCollection(const tgObject* owner, unsigned mask, tgUInt8 name)
    : tbl(tgGroupTbl::get(owner->getPageDatabase(), 0)), mask(mask & ~byDefMask), name(name), definition(tgNullIndex)
{
}

tgGroupCollection::tgGroupCollection(const tgObject* owner, unsigned mask, unsigned definition)
    : tbl(tgGroupTbl::get(owner->getPageDatabase(), 0)), mask(mask), name(tgNullIndex8), definition(definition)
{
}

tgUInt4 tgGroupCollection::getCount() const
{
    tgIter<tgGroup> it(*this);
    tgUInt4 n = 0;
    while (it.getNext())
        n++;
    return n;
}

bool tgGroupCollection::isEmpty() const
{
    tgIter<tgGroup> it(*this);
    return it.getNext() == nullptr;
}

bool tgGroupCollection::includes(const tgGroup* group) const
{
    if (!tbl || !group || !group->isValid() || group->getDataTbl() != tbl)
        return false;
    const tgUInt4 g = group->getIndex();
    if (!tbl->isLive(g) || !inMask(tbl, g, mask))
        return false;
    if ((mask & byDefMask) && definition != tgNullIndex)
        return tbl->getSessionDef(g) == definition;
    if (name != tgNullIndex8)
        return tbl->getName(g) == name && tbl->getGroupDomain(g) == nameDomain(mask);
    return true;
}

// ---------------------------------------------------------------- groups of an object

tgCollection<tgGroup, tgObject>::tgCollection(const tgObject* obj) : tbl(nullptr)
{
    keyOf(obj, object, objectTable, domain);
    tbl = tgGroupTbl::get(obj->getPageDatabase(), 0);
}

tgUInt4 tgCollection<tgGroup, tgObject>::getCount() const
{
    tgGroupMemTbl* mt = tbl ? tbl->getMemTbl(0) : nullptr;
    tgUInt4 n = 0;
    if (mt)
        for (tgUInt4 m = mt->getObjFirstMem(object, objectTable, domain); m != tgNullIndex; m = mt->getNextOfObj(m))
            n++;
    return n;
}

bool tgCollection<tgGroup, tgObject>::isEmpty() const
{
    tgGroupMemTbl* mt = tbl ? tbl->getMemTbl(0) : nullptr;
    return !mt || mt->getObjFirstMem(object, objectTable, domain) == tgNullIndex;
}

bool tgCollection<tgGroup, tgObject>::includes(const tgGroup* group) const
{
    tgGroupMemTbl* mt = tbl ? tbl->getMemTbl(0) : nullptr;
    if (!mt || !group || !group->isValid() || group->getDataTbl() != tbl)
        return false;
    for (tgUInt4 m = mt->getObjFirstMem(object, objectTable, domain); m != tgNullIndex; m = mt->getNextOfObj(m))
        if (mt->getGroup(m) == group->getIndex())
            return true;
    return false;
}

// ---------------------------------------------------------------- group iterator

tgIter<tgGroup>::tgIter(const tgGroupCollection& c)
    : tbl(c.getTbl()), memTbl(nullptr), kind(nothingKind), name(c.getName()), definition(c.getDefinition()),
      mask(c.getMask()), object(tgNullIndex), objectTable(tgNullIndex), domain(tgcNoDomain), position(tgNullIndex)
{
    if (!tbl)
        kind = nothingKind;
    else if ((mask & tgGroupCollection::byDefMask) && definition != tgNullIndex)
        kind = byDefKind;
    else if (name != tgNullIndex8)
        kind = byNameKind;
    else
        kind = allKind;
    reset();
}

tgIter<tgGroup>::tgIter(const tgCollection<tgGroup, tgObject>& c)
    : tbl(c.getTbl()), memTbl(c.getTbl() ? c.getTbl()->getMemTbl(0) : nullptr), kind(ofObjectKind),
      name(tgNullIndex8), definition(tgNullIndex), mask(0), object(c.getObject()), objectTable(c.getObjectTable()),
      domain(c.getDomain()), position(tgNullIndex)
{
    if (!memTbl)
        kind = nothingKind;
    reset();
}

void tgIter<tgGroup>::reset()
{
    switch (kind) {
        case allKind:
            position = tbl->getAllNext(tgNullIndex, mask);
            break;
        case byNameKind: {
            const tgDomain d = nameDomain(mask);
            position = tbl->findHead(name, d);
            break;
        }
        case ofObjectKind:
            position = memTbl->getObjFirstMem(object, objectTable, domain);
            break;
        case byDefKind:
            position = tbl->getFirstInDef(definition, mask);
            break;
        default:
            position = tgNullIndex;
            break;
    }
}

tgUInt4 tgIter<tgGroup>::advance(tgUInt4 p) const
{
    switch (kind) {
        case allKind:
            return tbl->getAllNext(p, mask);
        case byNameKind:
            return tbl->getNextSameName(p);
        case ofObjectKind:
            return memTbl->getNextOfObj(p);
        case byDefKind:
            return tbl->getNextInDef(p, mask);
        default:
            return tgNullIndex;
    }
}

tgGroup* tgIter<tgGroup>::getNext()
{
    while (position != tgNullIndex) {
        const tgUInt4 p = position;
        if (kind == ofObjectKind) {
            if (!memTbl->isLive(p)) {
                position = tgNullIndex;
                return nullptr;
            }
            position = advance(p);
            const tgUInt4 g = memTbl->getGroup(p);
            if (tbl->isLive(g))
                return static_cast<tgGroup*>(tbl->getObject(g));
            continue;
        }
        if (!tbl->isLive(p)) {
            position = tgNullIndex;
            return nullptr;
        }
        position = advance(p);
        return static_cast<tgGroup*>(tbl->getObject(p));
    }
    return nullptr;
}

// ---------------------------------------------------------------- memberships of an object

tgCollection<tgGroupMember, tgObject>::tgCollection(const tgObject* obj, unsigned leaders)
    : tbl(nullptr), leadersOnly(leaders != 0)
{
    keyOf(obj, object, objectTable, domain);
    tbl = tgGroupMemTbl::get(obj->getPageDatabase(), 0);
}

tgUInt4 tgCollection<tgGroupMember, tgObject>::getCount() const
{
    tgIter<tgGroupMember> it(*this);
    tgUInt4 n = 0;
    while (it.getNext())
        n++;
    return n;
}

bool tgCollection<tgGroupMember, tgObject>::isEmpty() const
{
    tgIter<tgGroupMember> it(*this);
    return it.getNext() == nullptr;
}

bool tgCollection<tgGroupMember, tgObject>::includes(const tgGroupMember* member) const
{
    if (!tbl || !member || !member->isValid() || member->getDataTbl() != tbl)
        return false;
    const tgUInt4 m = member->getIndex();
    if (!tbl->isLive(m) || (leadersOnly && !tbl->isLeader(m)))
        return false;
    return tbl->getObj(m) == object && tbl->getObjTbl(m) == objectTable && tbl->getMemDomain(m) == domain;
}

// ---------------------------------------------------------------- member iterator

tgIter<tgGroupMember>::tgIter(const tgCollection<tgGroupMember, tgGroup>& c)
    : tbl(nullptr), kind(0), group(c.getOwnerIndex()), object(tgNullIndex), objectTable(tgNullIndex),
      domain(tgcNoDomain), leadersOnly(false), position(tgNullIndex)
{
    if (c.getKind() == tgcOwnerCollType && c.getTbl())
        tbl = tgGroupMemTbl::get(c.getTbl()->getDatabase(), 0);
    reset();
}

tgIter<tgGroupMember>::tgIter(const tgCollection<tgGroupMember, tgObject>& c)
    : tbl(c.getTbl()), kind(1), group(tgNullIndex), object(c.getObject()), objectTable(c.getObjectTable()),
      domain(c.getDomain()), leadersOnly(c.isLeadersOnly()), position(tgNullIndex)
{
    reset();
}

void tgIter<tgGroupMember>::reset()
{
    position = tgNullIndex;
    if (!tbl)
        return;
    if (kind == 0) {
        tgGroupTbl* gt = tgGroupTbl::get(tbl->getDatabase(), 0);
        if (gt && gt->isLive(group))
            position = gt->getFirstMem(group);
    } else if (leadersOnly) {
        position = tbl->getObjFirstLeader(object, objectTable, domain);
    } else {
        position = tbl->getObjFirstMem(object, objectTable, domain);
    }
}

tgGroupMember* tgIter<tgGroupMember>::getNext()
{
    const tgUInt4 p = position;
    if (p == tgNullIndex || !tbl->isLive(p)) {
        position = tgNullIndex;
        return nullptr;
    }
    if (kind == 0)
        position = tbl->getNextInGroup(p);
    else if (leadersOnly)
        position = tbl->getObjNextLeader(p);
    else
        position = tbl->getNextOfObj(p);
    return static_cast<tgGroupMember*>(tbl->getObject(p));
}

// ---------------------------------------------------------------- followers

tgGroupObjFollowerIter::tgGroupObjFollowerIter(tgDatabase* db, unsigned object, unsigned objectTable,
                                               tgDomain domain)
    : tbl(tgGroupMemTbl::get(db, 0)), object(object), objectTable(objectTable), domain(domain), leader(tgNullIndex),
      follower(tgNullIndex)
{
    reset();
}

void tgGroupObjFollowerIter::skipEmpty()
{
    while (leader != tgNullIndex && follower == tgNullIndex) {
        leader = tbl->getObjNextLeader(leader);
        if (leader != tgNullIndex)
            follower = tbl->getNextInGroup(leader);
    }
}

void tgGroupObjFollowerIter::reset()
{
    leader = follower = tgNullIndex;
    if (!tbl)
        return;
    leader = tbl->getObjFirstLeader(object, objectTable, domain);
    if (leader != tgNullIndex)
        follower = tbl->getNextInGroup(leader);
    skipEmpty();
}

bool tgGroupObjFollowerIter::getNext(unsigned& obj, unsigned& objTbl)
{
    unsigned member;
    return getNext(obj, objTbl, member);
}

bool tgGroupObjFollowerIter::getNext(unsigned& obj, unsigned& objTbl, unsigned& member)
{
    if (leader == tgNullIndex || follower == tgNullIndex)
        return false;
    obj = tbl->getObj(follower);
    objTbl = tbl->getObjTbl(follower);
    member = follower;
    follower = tbl->getNextInGroup(follower);
    skipEmpty();
    return true;
}

}  // namespace Tesselgrid_4

namespace Tesselgrid_4 {

// ---------------------------------------------------------------- object side

bool tgObject::inGroup() const
{
    const tgDataTbl* t = getDataTbl();
    if (!(t->getFlags(getIndex()) & tgDataTbl::inGroupFlag))
        return false;
    tgGroupMemTbl* mt = tgGroupMemTbl::get(getPageDatabase(), 0);
    if (!mt)
        return false;
    const tgUInt4 slot = tgGroupMemTbl::slotOf(t);
    const tgUInt4 i = slot == getPageDatabase()->getDatabaseTblSlot() ? 0 : getIndex();
    return mt->getObjFirstMem(i, slot, getDomain()) != tgNullIndex;
}

tgCollection<tgGroup, tgObject> tgObject::getGroupsOwnedBy() const { return tgCollection<tgGroup, tgObject>(this); }

tgCollection<tgGroupMember, tgObject> tgObject::getGroupMems() const
{
    return tgCollection<tgGroupMember, tgObject>(this, 0);
}

tgCollection<tgGroupMember, tgObject> tgObject::getGroupLeaders() const
{
    return tgCollection<tgGroupMember, tgObject>(this, 1);
}

}  // namespace Tesselgrid_4
