#include "tgConstraintGroupHeader.h"

#include "tgConstraintGroup.h"
#include "tgConstraintGroupMem.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgObjectPage.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

// Whether t is the group table of an open database.
bool isOpenGroupTbl(const tgConstraintGroupTbl* t)
{
    if (!t)
        return false;
    for (tgUInt4 k = 0; k < tgDatabase::getRegistrySize(); k++) {
        tgDatabase* db = tgDatabase::getRegistered(k);
        if (db && tgConstraintGroupTbl::findDataTblOf(db, tgConstraintGroupTbl::groupDataType) == t)
            return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- table

tgConstraintGroupHeaderTbl::tgConstraintGroupHeaderTbl(tgDatabase* db)
    : tgDataTbl(db, headerDataType, tgType(tgcConstraintGroupHeaderType), tocID, &boundGroup, 4,
                tgDomain(tgcNoDomain), 1, 0),
      nameCol(db)
{
    nameCol.setStringTbl(db->createStringTbl());
    addMemTbl(boundGroup, 512, tgColumn::stored);
    addMemTbl(nameCol, 513, tgColumn::stored);
    addMemTbl(memberCount, 514, tgColumn::stored);
    addMemTbl(boundTbl, 515, tgColumn::holdsData);
    flagWords.defineFlags(512, 0, 1);
}

tgConstraintGroupHeaderTbl::~tgConstraintGroupHeaderTbl() {}

tgConstraintGroupHeaderTbl* tgConstraintGroupHeaderTbl::get(tgDatabase* db)
{
    const tgUInt4 slot = tgDatabase::dtIndexMap[db->getType()][headerDataType];
    if (slot >= db->getNumSlots())
        return nullptr;
    return dynamic_cast<tgConstraintGroupHeaderTbl*>(db->createDataTbl(slot));
}

tgConstraintGroupHeaderTbl* tgConstraintGroupHeaderTbl::find(tgDatabase* db)
{
    return dynamic_cast<tgConstraintGroupHeaderTbl*>(tgConstraintGroupTbl::findDataTblOf(db, headerDataType));
}

void tgConstraintGroupHeaderTbl::getName(tgUInt4 h, tgString& name) const
{
    name = database->createStringTbl()->getText(nameCol.get(h));
}

tgUInt4 tgConstraintGroupHeaderTbl::create(tgStringRef name)
{
    const tgUInt4 h = alloc();
    boundGroup.set(h, tgNullIndex);
    boundTbl[h] = nullptr;
    memberCount.set(h, 0);
    nameCol.set(h, name.getValue());
    if (tgStringHashTbl* hash = nameCol.getHashTbl())
        hash->add(h);
    if (findObjectPageTbl(0))
        setSlotBytes(h, 1);
    bind(h);
    postCreate(h, 0);
    return h;
}

tgUInt4 tgConstraintGroupHeaderTbl::find(const tgString& name) const
{
    const tgUInt4 h = nameCol.find(name);
    return h != tgNullIndex && isLive(h) ? h : tgNullIndex;
}

// ---------------------------------------------------------------- binding

void tgConstraintGroupHeaderTbl::bindRaw(tgUInt4 h, tgUInt4 group, tgConstraintGroupTbl* groups)
{
    boundGroup.set(h, group);
    boundTbl[h] = groups;
}

void tgConstraintGroupHeaderTbl::unbind(tgUInt4 h)
{
    boundGroup.set(h, tgNullIndex);
    boundTbl[h] = nullptr;
}

void tgConstraintGroupHeaderTbl::bindAll()
{
    for (tgUInt4 h = 0; h < numUsed; h++)
        if (!isDeleted(h) && !isBound(h))
            bind(h);
}

void tgConstraintGroupHeaderTbl::unbindAll()
{
    for (tgUInt4 h = 0; h < numUsed; h++)
        if (!isDeleted(h) && isBound(h))
            unbind(h);
}

void tgConstraintGroupHeaderTbl::dropStaleBinding(tgUInt4 h)
{
    if (!isBound(h))
        return;
    tgConstraintGroupTbl* groups = getBoundTbl(h);
    const tgUInt4 g = getBoundGroup(h);
    bool fresh = isOpenGroupTbl(groups) && groups->isLive(g);
    // Headers that stand for built-in groups belong to the technology kind,
    // which may name them otherwise: only the group's life is checked.
    if (fresh && !(getFlags(h) & builtInRefFlag)) {
        tgString mine, theirs;
        getName(h, mine);
        groups->getGroupName(g, theirs);
        fresh = mine == theirs;
    }
    if (!fresh)
        unbind(h);
}

void tgConstraintGroupHeaderTbl::bind(tgUInt4) {}

tgConstraintGroupMemTbl* tgConstraintGroupHeaderTbl::getMemTbl(tgUInt4 h)
{
    dropStaleBinding(h);
    if (!isBound(h))
        bind(h);
    if (!isBound(h))
        return nullptr;
    return tgConstraintGroupMemTbl::find(getBoundTbl(h)->getDatabase());
}

tgUInt4 tgConstraintGroupHeaderTbl::getConstraintGroupFirstMem(tgUInt4 h)
{
    dropStaleBinding(h);
    if (!isBound(h))
        bind(h);
    if (!isBound(h))
        return tgNullIndex;
    return getBoundTbl(h)->getFirstMem(getBoundGroup(h));
}

// ---------------------------------------------------------------- members

void tgConstraintGroupHeaderTbl::addConstraintGroupMem(tgUInt4 h, tgUInt4)
{
    memberCount.set(h, memberCount.get(h) + 1);
}

void tgConstraintGroupHeaderTbl::removeConstraintGroupMem(tgUInt4 h, tgUInt4)
{
    const tgUInt4 n = memberCount.get(h);
    memberCount.set(h, n ? n - 1 : 0);
    if (n <= 1)
        destroy(h);
}

tgUInt4 tgConstraintGroupHeaderTbl::getFirstConstraintGroupMem(tgUInt4 h) const
{
    tgConstraintGroupMemTbl* mems = tgConstraintGroupMemTbl::find(database);
    if (!mems)
        return tgNullIndex;
    for (tgUInt4 m = 0; m < mems->getNumUsed(); m++)
        if (mems->isLive(m) && mems->getMemDataType(m) == headerDataType && mems->getMemIndex(m) == h)
            return m;
    return tgNullIndex;
}

tgUInt4 tgConstraintGroupHeaderTbl::getCollCount(const tgBaseCollection& c) const
{
    return isLive(c.getOwnerIndex()) ? memberCount.get(c.getOwnerIndex()) : 0;
}

bool tgConstraintGroupHeaderTbl::isCollEmpty(const tgBaseCollection& c) const { return getCollCount(c) == 0; }

bool tgConstraintGroupHeaderTbl::collIncludes(const tgBaseCollection& c, const tgObject* obj) const
{
    tgBaseCollection::checkHandle(obj);
    const tgConstraintGroupMemTbl* mems = dynamic_cast<const tgConstraintGroupMemTbl*>(obj->getDataTbl());
    if (!mems || mems->getDatabase() != database)
        return false;
    const tgUInt4 m = obj->getIndex();
    return mems->isLive(m) && mems->getMemDataType(m) == headerDataType && mems->getMemIndex(m) == c.getOwnerIndex();
}

void tgConstraintGroupHeaderTbl::getIterFirst(tgBaseIter& it) const
{
    tgConstraintGroupMemTbl* mems = tgConstraintGroupMemTbl::find(database);
    it.setCurrentTbl(mems);
    it.setPosition(mems ? getFirstConstraintGroupMem(it.getOwnerIndex()) : tgNullIndex);
}

// ---------------------------------------------------------------- destruction, reading

void tgConstraintGroupHeaderTbl::destroy(tgUInt4 h)
{
    preDestroy(h, 0);
    if (isBound(h))
        unbind(h);
    if (tgStringHashTbl* hash = nameCol.getHashTbl()) {
        hash->remove(h);
        if (hash->getCount() == 0 && hash->getSize() > 32)
            hash->resize(32);
    }
    free(h);
}

void tgConstraintGroupHeaderTbl::postRead()
{
    tgDataTbl::postRead();
    // The stored counts decide when a header goes: they are taken again
    // from the members, so that a damaged count cannot drop a header that
    // members still name.
    for (tgUInt4 h = 0; h < numUsed; h++)
        if (!isDeleted(h))
            memberCount.set(h, 0);
    if (const tgConstraintGroupMemTbl* mems = tgConstraintGroupMemTbl::find(database)) {
        for (tgUInt4 m = 0; m < mems->getNumUsed(); m++) {
            if (!mems->isLive(m) || mems->getMemDataType(m) != headerDataType)
                continue;
            const tgUInt4 h = mems->getMemIndex(m);
            if (!isLive(h))
                database->throwCorruptedDBError("Constraint group member names a missing header. ");
            memberCount.set(h, memberCount.get(h) + 1);
        }
    }
    for (tgUInt4 h = 0; h < numUsed; h++) {
        if (isDeleted(h))
            continue;
        boundTbl[h] = nullptr;
        if (memberCount.get(h))
            boundGroup.set(h, tgNullIndex);
        else
            destroy(h);
    }
}

tgUInt8 tgConstraintGroupHeaderTbl::calcVMSize() const { return tgDataTbl::calcVMSize(); }

// ---------------------------------------------------------------- handles

tgConstraintGroupHeaderTbl* tgConstraintGroupHeader::getHeaderTbl() const
{
    return static_cast<tgConstraintGroupHeaderTbl*>(getDataTbl());
}

tgConstraintGroupHeader* tgConstraintGroupHeader::find(const tgObject* database, const tgString& name)
{
    tgDatabase* db = tgConstraintGroupTbl::databaseOf(database);
    tgConstraintGroupHeaderTbl* headers = tgConstraintGroupHeaderTbl::find(db);
    if (!headers)
        return nullptr;
    const tgUInt4 h = headers->find(name);
    return h == tgNullIndex ? nullptr : static_cast<tgConstraintGroupHeader*>(headers->getObject(h));
}

tgConstraintGroup* tgConstraintGroupHeader::getConstraintGroup() const
{
    tgConstraintGroupHeaderTbl* t = getHeaderTbl();
    const tgUInt4 h = getIndex();
    t->dropStaleBinding(h);
    if (!t->isBound(h))
        t->bind(h);
    if (!t->isBound(h))
        return nullptr;
    return static_cast<tgConstraintGroup*>(t->getBoundTbl(h)->getObject(t->getBoundGroup(h)));
}

void tgConstraintGroupHeader::getName(tgString& name) const { getHeaderTbl()->getName(getIndex(), name); }

bool tgConstraintGroupHeader::isBound() const { return getHeaderTbl()->isBound(getIndex()); }

tgCollection<tgConstraintGroupMem, tgConstraintGroupHeader> tgConstraintGroupHeader::getConstraintGroupMems() const
{
    tgDatabase* db = getPageDatabase();
    const tgUInt4 slot = tgDatabase::dtIndexMap[db->getType()][tgConstraintGroupMemTbl::memDataType];
    return tgCollection<tgConstraintGroupMem, tgConstraintGroupHeader>(this, slot, tgDomain(tgcNoDomain),
                                                                        tgcOwnerCollType, 0, 0, nullptr);
}

}  // namespace Tesselgrid_4
