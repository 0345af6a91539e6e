#include "tgDataTblMap.h"

#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgFileItems.h"
#include "tgLongMapMemoryLoc.h"
#include "tgMemory.h"

#include <vector>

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
    tgMemory::free(translation);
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
    dropTranslation();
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

// ---------------------------------------------------------------- file items

void tgDataTblMap::dropTranslation()
{
    tgMemory::free(translation);
    translation = nullptr;
    translationSize = 0;
}

void tgDataTblMap::write(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 start) const
{
    const tgUInt4 apart = database ? database->getNumListedApart() : 0;
    const tgUInt4 listed = numBuiltIn - apart;
    const tgUInt4 n = numBuiltIn + capacity;
    toc.startData(tgDatabaseItem::map, loc.offset - start);
    loc.writeUInt4(listed);
    loc.writeUInt4(n);
    for (tgUInt4 i = 0; i < listed; i++)
        loc.writeUInt8(builtInIDs[i]);
    for (tgUInt4 i = 0; i < listed; i++)
        loc.writeUInt4(i);
    for (tgUInt4 i = 0; i < apart; i++)
        loc.writeUInt8(0);
    for (tgUInt4 i = 0; i < capacity; i++)
        loc.writeUInt8(dataIDs[i]);
    for (tgUInt4 i = 0; i < apart; i++)
        loc.writeUInt4(listed + i);
    for (tgUInt4 i = 0; i < capacity; i++)
        loc.writeUInt4(static_cast<tgUInt4>(keys[i]));
    toc.endData(tgDatabaseItem::map, loc.offset - start);
    if (!apart)
        return;
    loc.align(8);
    toc.startData(tgDatabaseItem::apart, loc.offset - start);
    loc.writeUInt8(apart);
    for (tgUInt4 i = listed; i < numBuiltIn; i++)
        loc.writeUInt8(builtInIDs[i]);
    for (tgUInt4 i = listed; i < numBuiltIn; i++)
        loc.writeUInt4(i);
    toc.endData(tgDatabaseItem::apart, loc.offset - start);
}

bool tgDataTblMap::checkOnDiskTbls(tgUInt4 t, tgUInt4 n, const tgUInt8* ids, const tgUInt4*) const
{
    if (t != n && t != numBuiltIn)
        return false;
    const tgUInt4 m = t < numBuiltIn ? t : numBuiltIn;
    for (tgUInt4 i = 0; i < m; i++)
        if (ids[i] != builtInIDs[i])
            return false;
    return true;
}

namespace {

[[noreturn]] void badMap()
{
    throw tgError(tgcCorruptedBaseDatabase, "Invalid data table map in the database table of contents");
}

// The item's extent; false when it is absent.
bool itemAt(const tgDiskTOC& toc, tgUInt8 id, tgUInt8& offset, tgUInt8& size)
{
    const tgUInt4 pos = toc.find(id);
    if (pos == tgNullIndex || toc.getOffset(pos) == tgNullIndex8)
        return false;
    offset = toc.getOffset(pos);
    size = toc.getSize(pos);
    return true;
}

}  // namespace

void tgDataTblMap::read(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    dropTranslation();
    tgUInt8 off = 0, itemSize = 0;
    if (!itemAt(toc, tgDatabaseItem::map, off, itemSize))
        return;
    tgLongMapMemoryLoc at(loc.window, 0, loc.offset + off);
    if (itemSize < 8)
        badMap();
    const tgUInt4 t = at.readUInt4();
    const tgUInt4 n = at.readUInt4();
    // Counts that the item cannot hold are refused before anything is sized
    // by them.
    if (t > n || 8 + 12 * tgUInt8(n) > itemSize)
        badMap();
    std::vector<tgUInt8> ids(t);
    std::vector<tgUInt4> diskSlots(t);
    for (tgUInt4 i = 0; i < t; i++)
        ids[i] = at.readUInt8();
    for (tgUInt4 i = 0; i < t; i++)
        diskSlots[i] = at.readUInt4();
    std::vector<tgUInt8> extIDs(n - t);
    std::vector<tgInt4> extKeys(n - t);
    for (tgUInt4 i = 0; i < n - t; i++)
        extIDs[i] = at.readUInt8();
    for (tgUInt4 i = 0; i < n - t; i++)
        extKeys[i] = static_cast<tgInt4>(at.readUInt4());

    tgUInt4 apart = 0;
    if (itemAt(toc, tgDatabaseItem::apart, off, itemSize)) {
        tgLongMapMemoryLoc a(loc.window, 0, loc.offset + off);
        if (itemSize < 8)
            badMap();
        const tgUInt8 s = a.readUInt8();
        if (s > n - t || 8 + 12 * s > itemSize)
            badMap();
        apart = static_cast<tgUInt4>(s);
        for (tgUInt4 i = 0; i < apart; i++)
            ids.push_back(a.readUInt8());
        for (tgUInt4 i = 0; i < apart; i++)
            diskSlots.push_back(a.readUInt4());
        extIDs.erase(extIDs.begin(), extIDs.begin() + apart);
        extKeys.erase(extKeys.begin(), extKeys.begin() + apart);
    }
    const tgUInt4 builtIn = t + apart;
    for (tgUInt4 s : diskSlots)
        if (s >= n)
            badMap();

    if (checkOnDiskTbls(builtIn, n, ids.data(), diskSlots.data())) {
        std::vector<tgUInt4> made(extIDs.size());
        for (size_t i = 0; i < extIDs.size(); i++)
            made[i] = database->addDataTbl(extKeys[i], extIDs[i]);
        for (size_t i = 0; i < extIDs.size(); i++)
            if (extIDs[i] == 0 && extKeys[i] != appKey)
                database->freeDataTbl(made[i]);
        return;
    }

    translationSize = n;
    translation = static_cast<tgUInt4*>(tgMemory::get(sizeof(tgUInt4) * n));
    for (tgUInt4 i = 0; i < n; i++)
        translation[i] = tgNullIndex;
    for (tgUInt4 i = 0; i < builtIn; i++) {
        for (tgUInt4 k = 0; k < numBuiltIn; k++) {
            if (builtInIDs[k] == ids[i]) {
                translation[diskSlots[i]] = k;
                break;
            }
        }
    }
    for (size_t i = 0; i < extIDs.size(); i++)
        if (extIDs[i] != 0)
            translation[builtIn + i] = database->addDataTbl(extKeys[i], extIDs[i]);
}

}  // namespace Tesselgrid_4
