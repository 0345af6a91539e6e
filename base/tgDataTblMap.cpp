#include "tgDataTblMap.h"

#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgMemory.h"

namespace Tesselgrid_4 {

tgDataTblMap::tgDataTblMap(tgUInt4 n)
    : database(nullptr), builtInIDs(nullptr), numBuiltIn(0), keys(nullptr), dataIDs(nullptr), capacity(0), used(0),
      freeCount(0), freeHead(tgNullIndex)
{
    if (n)
        doubleSize(n);
}

tgDataTblMap::~tgDataTblMap()
{
    tgMemory::free(keys);
    tgMemory::free(dataIDs);
}

void tgDataTblMap::setDatabase(tgDatabase* db, const tgUInt8* ids, tgUInt4 n)
{
    database = db;
    builtInIDs = ids;
    numBuiltIn = n;
}

tgUInt4 tgDataTblMap::alloc(tgInt4 key, tgUInt8 dataID)
{
    tgUInt4 e;
    if (freeCount) {
        e = freeHead;
        freeHead = static_cast<tgUInt4>(keys[e]);
        freeCount--;
    } else {
        if (used == capacity)
            doubleSize(16);
        e = used++;
    }
    keys[e] = key;
    dataIDs[e] = dataID;
    return numBuiltIn + e;
}

void tgDataTblMap::free(tgUInt4 slot)
{
    if (slot < numBuiltIn || slot - numBuiltIn >= used)
        return;
    tgUInt4 e = slot - numBuiltIn;
    keys[e] = appKey;
    dataIDs[e] = 0;
    tgDataTbl* t = database ? database->getDataTbl(slot) : nullptr;
    if (t && (t->getTblFlags() & tgDataTbl::keepSlotTblFlag))
        return;
    keys[e] = static_cast<tgInt4>(freeHead);
    freeHead = e;
    freeCount++;
}

void tgDataTblMap::setDataID(tgUInt4 slot, tgUInt8 dataID)
{
    if (slot >= numBuiltIn && slot - numBuiltIn < capacity)
        dataIDs[slot - numBuiltIn] = dataID;
}

void tgDataTblMap::doubleSize(tgUInt4 n)
{
    tgUInt4 newCap = capacity ? capacity * 2 : n;
    keys = static_cast<tgInt4*>(tgMemory::resize(keys, sizeof(tgInt4) * newCap));
    dataIDs = static_cast<tgUInt8*>(tgMemory::resize(dataIDs, sizeof(tgUInt8) * newCap));
    for (tgUInt4 i = capacity; i < newCap; i++) {
        keys[i] = unusedKey;
        dataIDs[i] = 0;
    }
    tgUInt4 old = capacity;
    capacity = newCap;
    if (database)
        database->growSlots(numBuiltIn + old, numBuiltIn + newCap);
}

void tgDataTblMap::reset()
{
    for (tgUInt4 i = 0; i < capacity; i++) {
        keys[i] = unusedKey;
        dataIDs[i] = 0;
    }
    used = 0;
    freeCount = 0;
    freeHead = tgNullIndex;
}

tgUInt8 tgDataTblMap::calcDiskSize(tgUInt4 n) const
{
    auto part = [](tgUInt8 k) { return (4 * k + 7) / 8 * 8 + 8 * k + 8; };
    tgUInt4 apart = database ? database->getNumListedApart() : 0;
    return part(n) + (apart ? part(apart) : 0);
}

tgInt4 tgDataTblMap::getKey(tgUInt4 slot) const
{
    if (slot < numBuiltIn)
        return static_cast<tgInt4>(slot);
    return slot - numBuiltIn < capacity ? keys[slot - numBuiltIn] : unusedKey;
}

tgUInt8 tgDataTblMap::getDataID(tgUInt4 slot) const
{
    if (slot < numBuiltIn)
        return builtInIDs ? builtInIDs[slot] : 0;
    return slot - numBuiltIn < capacity ? dataIDs[slot - numBuiltIn] : 0;
}

}  // namespace Tesselgrid_4
