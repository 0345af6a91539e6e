#include "tgAppRefTbl.h"

#include "tgAppDataTbl.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgDefragmentMap.h"

namespace Tesselgrid_4 {

namespace {

// The table number of the database object's own table, made when missing.
tgUInt4 databaseTblNumber(tgAppDataTbl* appData)
{
    tgDataTbl* owner = appData ? appData->getOwnerTbl() : nullptr;
    tgDatabase* db = owner ? owner->getDatabase() : nullptr;
    if (!db) {
        return tgNullIndex;
    }
    db->doGetDatabaseTbl();
    return db->getDatabaseTblSlot();
}

}  // namespace

tgAppRefTbl::tgAppRefTbl(tgAppDataTbl* appData)
    : tgBaseTbl(&next, 4, tblID), appData(appData), type(databaseTblNumber(appData))
{
    registerColumns();
}

tgAppRefTbl::~tgAppRefTbl() {}

void tgAppRefTbl::registerColumns()
{
    addMemTbl(source, sourceID, tgColumn::stored);
    addMemTbl(type, typeID, tgColumn::stored);
    addMemTbl(next, nextID, tgColumn::stored);
    addMemTbl(flags, flagsID, tgColumn::stored);
    addMemTbl(prev, prevID, tgColumn::isMutable);
}

void tgAppRefTbl::read(const tgLongMapMemoryLoc& loc)
{
    tgBaseTbl::read(loc);
    const tgUInt4 special = getSpecialType();
    for (tgUInt4 r = 0; r < numUsed; r++) {
        if (!isDeletedRef(r) && type.get(r) == special) {
            source.set(r, 0);
        }
    }
    // A column built in memory before the read no longer matches the lists.
    if (prev.holdsData()) {
        initPrevTbl();
    }
}

void tgAppRefTbl::postDefragment(tgUInt4 tableNumber, const tgDefragmentMap& map)
{
    for (tgUInt4 r = 0; r < numUsed; r++) {
        if (!isDeletedRef(r) && type.get(r) == tableNumber) {
            source.set(r, map[source.get(r)]);
        }
    }
}

void tgAppRefTbl::remapObjectDataTypes(const tgUInt4* map)
{
    const tgUInt4 special = getSpecialType();
    for (tgUInt4 r = 0; r < numUsed; r++) {
        const tgUInt4 t = type.get(r);
        if (!isDeletedRef(r) && t != tgNullIndex && t != special) {
            type.set(r, map[t]);
        }
    }
}

tgUInt4 tgAppRefTbl::create(tgUInt4 src, tgUInt4 srcTbl)
{
    const tgUInt4 r = alloc();
    source.set(r, src);
    type.set(r, srcTbl);
    next.set(r, tgNullIndex);
    flags[r] = 0;
    if (prev.holdsData()) {
        prev.set(r, tgNullIndex);
    }
    return r;
}

void tgAppRefTbl::destroy(tgUInt4 r)
{
    numDeleted++;
    pushDeleted(r);
    for (tgUInt4 m = 0; m < numMemTbls; m++) {
        if (memTbls[m] && memTbls[m] != &next) {
            memTbls[m]->free(r);
        }
    }
    flags[r] = deletedFlag;
    if (prev.holdsData()) {
        prev.set(r, tgNullIndex);
    }
}

void tgAppRefTbl::initPrevTbl()
{
    if (!prev.holdsData()) {
        prev.initData();
    }
    for (tgUInt4 r = 0; r < numUsed; r++) {
        prev.set(r, tgNullIndex);
    }
    for (tgUInt4 r = 0; r < numUsed; r++) {
        if (isDeletedRef(r)) {
            continue;
        }
        const tgUInt4 n = next.get(r);
        if (n != tgNullIndex && n < numUsed) {
            prev.set(n, r);
        }
    }
}

tgUInt4 tgAppRefTbl::getNextRef(tgUInt4 r, int clear)
{
    tgUInt4 n = next.get(r);
    while (n != tgNullIndex && (flags[n] & visitedFlag)) {
        if (clear) {
            flags[n] = flags[n] & tgUInt1(~visitedFlag);
        }
        n = next.get(n);
    }
    return n;
}

tgUInt4 tgAppRefTbl::getNextMatchedRef(tgUInt4 r, tgUInt4 srcTbl, tgUInt4 src)
{
    for (tgUInt4 n = getNextRef(r, 0); n != tgNullIndex; n = getNextRef(n, 0)) {
        if (type.get(n) == srcTbl && source.get(n) == src) {
            return n;
        }
    }
    return tgNullIndex;
}

void tgAppRefTbl::markVisitedRefs(tgUInt4 r, tgUInt4 n, tgUInt4 srcTbl, tgUInt4 src)
{
    tgUInt4 at = r;
    for (tgUInt4 k = 1; k < n; k++) {
        at = getNextMatchedRef(at, srcTbl, src);
        if (at == tgNullIndex) {
            return;
        }
        flags[at] = flags[at] | visitedFlag;
    }
}

void tgAppRefTbl::repairCleanUp()
{
    for (tgUInt4 r = 0; r < numUsed; r++) {
        flags[r] = flags[r] & tgUInt1(~repairedFlag);
    }
}

// ---------------------------------------------------------------- reference map

void tgAppRefMap::addRef(tgUInt4 src, tgUInt4 srcTbl, tgUInt4 target, tgUInt4 targetTbl, tgUInt4 ref)
{
    refs.emplace(RefKey{src, srcTbl, target, targetTbl}, ref);
}

void tgAppRefMap::removeRef(tgUInt4 src, tgUInt4 srcTbl, tgUInt4 target, tgUInt4 targetTbl)
{
    auto it = refs.find(RefKey{src, srcTbl, target, targetTbl});
    if (it != refs.end()) {
        refs.erase(it);
    }
}

tgUInt4 tgAppRefMap::getFirstRef(tgUInt4 src, tgUInt4 srcTbl, tgUInt4 target, tgUInt4 targetTbl) const
{
    auto it = refs.find(RefKey{src, srcTbl, target, targetTbl});
    return it == refs.end() ? tgNullIndex : it->second;
}

}  // namespace Tesselgrid_4

namespace Tesselgrid_4 {

// ---------------------------------------------------------------- first references

tgFirstAppRefTbl::~tgFirstAppRefTbl() {}

void tgFirstAppRefTbl::init(const tgFirstAppRefTbl& other)
{
    tgMemberTbl::operator=(other);
    owner = other.owner;
    memberKey = other.memberKey;
    capacity = other.capacity;
    count = 0;
    freeCount = 0;
    freeHead = tgNullIndex;
    state &= ~holdsDataBit;
    initData();
    if (!isDense()) {
        slotOwners.resize(capacity);
    }
}

void tgFirstAppRefTbl::addRef(tgUInt4 ref, tgUInt4 object)
{
    if (isDense()) {
        if (object >= values.size()) {
            resizeData(object + 1);
        }
        values.put(object, ref);
        count++;
        return;
    }
    if (count >= capacity) {
        capacity = count + 8;
        slotOwners.resize(capacity);
        resizeData(capacity);
    }
    slotOwners.set(count, object);
    values.put(count, ref);
    count++;
}

}  // namespace Tesselgrid_4
