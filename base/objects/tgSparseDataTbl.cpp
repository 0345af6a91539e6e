#include "tgSparseDataTbl.h"

#include "tgDataTbl.h"
#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapStorage.h"
#include "tgSparseMemTbl.h"

namespace Tesselgrid_4 {

// ---------------------------------------------------------------- hash

tgSparseEntryHashTbl::tgSparseEntryHashTbl(const tgSparseEntryTbl& t) : tgHashTbl<tgUInt4, tgSTPHashPolicy>(32), tbl(t) {}

tgSparseEntryHashTbl::~tgSparseEntryHashTbl() {}

void tgSparseEntryHashTbl::hashKey(tgUInt4 object, tgUInt4 k, tgUInt4& first, tgUInt4& step)
{
    // The key k and the three low bytes of the object, k first.
    tgUInt4 h1, h2;
    hashBytes(tgUInt8(k & 0xFF) | (tgUInt8(object & 0xFFFFFF) << 8), 4, h1, h2);
    first = h1;
    step = tgSTPHashPolicy::primes[h2 & 15];
}

void tgSparseEntryHashTbl::hash(tgUInt4 entry, tgUInt4& first, tgUInt4& step) const
{
    const tgUInt4 k = tbl.isHead(entry) ? 255 : (tbl.getMemTblIndex(entry) & 0xFF);
    hashKey(tbl.getObject(entry), k, first, step);
    first &= getSize() - 1;
}

bool tgSparseEntryHashTbl::compare(tgUInt4 entry, const void* key) const
{
    const Key& k = *static_cast<const Key*>(key);
    if (tbl.getObject(entry) != k.object) {
        return false;
    }
    if (k.memTblIndex == tgNullIndex) {
        return tbl.isHead(entry);
    }
    return tbl.getMemTblIndex(entry) == k.memTblIndex;
}

tgUInt4 tgSparseEntryHashTbl::find(tgUInt4 object, tgUInt4 memTblIndex) const
{
    tgUInt4 first, step;
    hashKey(object, memTblIndex == tgNullIndex ? 255 : (memTblIndex & 0xFF), first, step);
    const Key key = {object, memTblIndex};
    const tgUInt4 e = lookup(first, step, &key);
    return isElement(e) ? e : tgNullIndex;
}

bool tgSparseEntryHashTbl::removeFirst(tgUInt4 head, tgUInt4 newHead)
{
    tgUInt4 headSlot, firstDeleted;
    if (!getLocation(head, headSlot, firstDeleted)) {
        return false;
    }
    if (newHead == tgNullIndex) {
        remove(head);
        return true;
    }
    remove(newHead);
    // The head's bucket now holds the new head; the old head is gone.
    setSlot(headSlot, newHead);
    return true;
}

// ---------------------------------------------------------------- entries

tgSparseEntryTbl::tgSparseEntryTbl(tgSparseDataTbl* d) : tgBaseTbl(&next, 4, 257), dataTbl(d), hashTbl(nullptr)
{
    addMemTbl(memTblIndex, memTblIndexID, tgColumn::holdsData);
    addMemTbl(next, nextID, tgColumn::holdsData);
    addMemTbl(slot, slotID, tgColumn::holdsData);
    addMemTbl(flags, flagsID, tgColumn::holdsData);
}

tgSparseEntryTbl::~tgSparseEntryTbl()
{
    destroyHashTbl();
}

void tgSparseEntryTbl::clear()
{
    tgBaseTbl::clear();
    destroyHashTbl();
}

tgUInt8 tgSparseEntryTbl::calcVMSize() const
{
    return tgBaseTbl::calcVMSize() + 336 + (hashTbl ? hashTbl->calcVMSize() : 0);
}

void tgSparseEntryTbl::initDynamicData()
{
    tgBaseTbl::initDynamicData();
    if (!hashTbl) {
        initHashTbl();
    }
}

void tgSparseEntryTbl::initHashTbl() const
{
    destroyHashTbl();
    hashTbl = new tgSparseEntryHashTbl(*this);
    for (tgUInt4 e = 0; e < numUsed; e++) {
        if (!isFreeEntry(e)) {
            hashTbl->add(e);
        }
    }
}

void tgSparseEntryTbl::destroyHashTbl() const
{
    delete hashTbl;
    hashTbl = nullptr;
}

tgUInt4 tgSparseEntryTbl::getObject(tgUInt4 entry) const
{
    const tgSparseMemTbl* m = dataTbl->getSparseMemTbl(memTblIndex.get(entry));
    return m ? m->getSlotOwner(slot.get(entry)) : tgNullIndex;
}

tgUInt4 tgSparseEntryTbl::find(tgUInt4 object, tgUInt4 index, tgUInt4& head) const
{
    const tgHasSparseMemTbl& bits = dataTbl->getHasSparseTbl();
    if (!bits.holdsData() || tgUInt8(object) >= tgUInt8(bits.getLength()) * 8 || !bits.get(object)) {
        return tgNullIndex;
    }
    if (!hashTbl) {
        initHashTbl();
    }
    const tgUInt4 h = hashTbl->findFirst(object);
    if (h == tgNullIndex) {
        return tgNullIndex;
    }
    head = h;
    if (memTblIndex.get(h) == index) {
        return h;
    }
    return hashTbl->find(object, index);
}

tgUInt4 tgSparseEntryTbl::add(tgUInt4 object, tgUInt4 index, tgUInt4 s)
{
    tgUInt4 head = tgNullIndex;
    const tgUInt4 e = find(object, index, head);
    if (e != tgNullIndex) {
        slot.set(e, s);
        return e;
    }
    const tgUInt4 c = alloc();
    slot.set(c, s);
    memTblIndex.set(c, index);
    flags[c] = 0;
    if (head == tgNullIndex) {
        next.set(c, tgNullIndex);
        flags[c] = headFlag;
        dataTbl->prepareHasBits(object);
        dataTbl->getHasSparseTbl().set(object, true);
    } else {
        next.set(c, next.get(head));
        next.set(head, c);
    }
    if (hashTbl) {
        hashTbl->add(c);
    }
    return c;
}

void tgSparseEntryTbl::remove(tgUInt4 entry, tgUInt4 object, tgUInt4 head)
{
    if (entry == head) {
        const tgUInt4 n = next.get(entry);
        if (hashTbl && !hashTbl->removeFirst(entry, n)) {
            destroyHashTbl();  // built again from the entries on the next look-up
        }
        if (n == tgNullIndex) {
            dataTbl->prepareHasBits(object);
            dataTbl->getHasSparseTbl().set(object, false);
        } else {
            flags[n] = static_cast<tgUInt1>(flags[n] | headFlag);
        }
        flags[entry] = static_cast<tgUInt1>(flags[entry] & ~headFlag);
    } else {
        tgUInt4 p = head;
        while (p != tgNullIndex && next.get(p) != entry) {
            p = next.get(p);
        }
        if (hashTbl) {
            hashTbl->remove(entry);
        }
        if (p != tgNullIndex) {
            next.set(p, next.get(entry));
        }
        next.set(entry, tgNullIndex);
    }
    numDeleted++;
    pushDeleted(entry);
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        if (memTbls[i]) {
            memTbls[i]->free(entry);
        }
    }
    flags[entry] = static_cast<tgUInt1>(flags[entry] | freeFlag);
}

tgUInt4 tgSparseEntryTbl::getNext(tgUInt4 index, tgUInt4& pos) const
{
    for (tgUInt4 i = pos; i < numUsed; i++) {
        const tgUInt1 f = flags[i];
        if ((f & freeFlag) || !(f & headFlag)) {
            continue;
        }
        pos = i;
        for (tgUInt4 e = i; e != tgNullIndex; e = next.get(e)) {
            if (memTblIndex.get(e) == index) {
                return e;
            }
        }
    }
    return tgNullIndex;
}

// ---------------------------------------------------------------- bits

tgHasSparseMemTbl::~tgHasSparseMemTbl() {}

bool tgHasSparseMemTbl::isValidEntry(tgUInt4 i) const
{
    const tgSparseDataTbl* d = static_cast<const tgSparseDataTbl*>(owner);
    return d && d->getOwnerTbl() ? d->getOwnerTbl()->isValidEntry(i) : tgMemberTbl::isValidEntry(i);
}

// ---------------------------------------------------------------- table

tgSparseDataTbl::tgSparseDataTbl(tgDataTbl* owner, tgUInt4 numMem)
    : tgBaseTbl(static_cast<tgIndexBaseMemTbl*>(nullptr), numMem + 1, tgNullIndex), entryTbl(this), ownerTbl(owner)
{
    tgBaseTbl::addMemTbl(hasSparseTbl, hasSparseID, tgColumn::persistent);
}

tgSparseDataTbl::~tgSparseDataTbl() {}

void tgSparseDataTbl::addMemTbl(tgSparseMemTbl& tbl, tgUInt8 memId, tgUInt4 index, bool persistent)
{
    if (index == 0 || index > maxMemberKey) {
        throw tgError(tgcInternalError, "index > 0 && index <= tgSparseDataTbl::maxMemberKey", __FILE__, __LINE__);
    }
    tgBaseTbl::addMemTbl(tbl, memId, tgColumn::persistentIf(persistent));
    tbl.setMemberKey(index);
    tbl.setHasSparseBits(&hasSparseTbl);
}

tgSparseMemTbl* tgSparseDataTbl::getSparseMemTbl(tgUInt4 index) const
{
    if (index == 0 || index >= numMemTbls) {
        return nullptr;
    }
    return static_cast<tgSparseMemTbl*>(memTbls[index]);
}

void tgSparseDataTbl::prepareHasBits(tgUInt4 object)
{
    if (!hasSparseTbl.holdsData()) {
        hasSparseTbl.initData();
    }
    tgUInt8 need = tgUInt8(object) + 1;
    if (ownerTbl && ownerTbl->getSize() > need) {
        need = ownerTbl->getSize();
    }
    if (need > tgUInt8(hasSparseTbl.getLength()) * 8) {
        hasSparseTbl.resize(tgUInt4(need));
    }
}

void tgSparseDataTbl::clear()
{
    tgBaseTbl::clear();
    entryTbl.clear();
}

void tgSparseDataTbl::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 s)
{
    const tgUInt4 live = !ownerTbl || ownerTbl->getNumUsed() != ownerTbl->getNumDeleted() ? 1 : 0;
    toc.startData(liveItemID, loc.offset - s);
    loc.writeUInt4(live);
    toc.endData(liveItemID, loc.offset - s);
    if (live) {
        tgBaseTbl::writeData(loc, toc, s);
    }
}

void tgSparseDataTbl::readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    const tgUInt4 pos = toc.find(liveItemID);
    if (pos == tgNullIndex || toc.getOffset(pos) == tgNullIndex8) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    tgLongMapMemoryLoc at(loc.window, 0, loc.offset + toc.getOffset(pos));
    validateOffset(at);
    if (at.readUInt4() == 0) {
        return;
    }
    const tgUInt4 ownSize = ownerTbl ? ownerTbl->getSize() : size;
    entryTbl.clear();
    tgBaseTbl::readData(toc, loc);
    // The counters read describe no entries of this table's own; it keeps
    // the size of the data table it serves. The object bits are rebuilt
    // with the entries.
    setSize(ownSize);
    numUsed = 0;
    numDeleted = 0;
    firstDeleted = tgNullIndex;
    if (hasSparseTbl.holdsData()) {
        hasSparseTbl.resize(0);
        hasSparseTbl.resize(ownSize);
    }
    for (tgUInt4 i = 1; i < numMemTbls; i++) {
        tgSparseMemTbl* m = getSparseMemTbl(i);
        if (m && m->isPersistent()) {
            m->postReadData();
        }
    }
}

tgUInt8 tgSparseDataTbl::calcDiskSize() const
{
    return tgBaseTbl::calcDiskSize() + 4;
}

tgUInt8 tgSparseDataTbl::calcVMSize() const
{
    return tgBaseTbl::calcVMSize() + entryTbl.calcVMSize() + hasSparseTbl.calcVMSize() + 8;
}

void tgSparseDataTbl::minimizeVM()
{
    tgBaseTbl::minimizeVM();
    entryTbl.minimizeVM();
}

int tgSparseDataTbl::compress()
{
    entryTbl.destroyHashTbl();
    return tgBaseTbl::compress();
}

void tgSparseDataTbl::initDynamicData()
{
    tgBaseTbl::initDynamicData();
    entryTbl.initDynamicData();
}

void tgSparseDataTbl::moveDown(tgUInt4 from, tgUInt4 to)
{
    if (hasSparseTbl.holdsData()) {
        hasSparseTbl.moveDown(from, to);
    }
    for (tgUInt4 i = 1; i < numMemTbls; i++) {
        tgSparseMemTbl* m = getSparseMemTbl(i);
        if (m && m->holdsData() && m->isDense()) {
            m->moveDown(from, to);
        }
    }
}

void tgSparseDataTbl::postDefragment(tgUInt4 tableId, const tgDefragmentMap& map)
{
    entryTbl.destroyHashTbl();
    for (tgUInt4 i = 1; i < numMemTbls; i++) {
        tgSparseMemTbl* m = getSparseMemTbl(i);
        if (m && m->holdsData()) {
            m->postDefragment(tableId, map);
        }
    }
}

void tgSparseDataTbl::destroy(tgUInt4 object)
{
    for (tgUInt4 i = 1; i < numMemTbls; i++) {
        tgSparseMemTbl* m = getSparseMemTbl(i);
        if (m && m->holdsData()) {
            m->destroy(object);
        }
    }
}

bool tgSparseDataTbl::restoreUndo(tgUInt4, tgUInt4, tgUInt4, tgUndoMgr*) { return false; }
bool tgSparseDataTbl::hasValues(tgUInt4) const { return false; }
void tgSparseDataTbl::removeValues(tgUInt4) {}
void tgSparseDataTbl::postRead(tgDataTbl*) {}

}  // namespace Tesselgrid_4
