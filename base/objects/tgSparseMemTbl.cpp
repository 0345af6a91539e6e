#include "tgSparseMemTbl.h"

#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgException.h"
#include "tgHashTbl.h"
#include "tgLongMapMemoryLoc.h"
#include "tgSparseDataTbl.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

// Where the sparse form stops paying: above about 4 % of the parent's
// entries, a look-up through the entry hash for the objects with values
// costs more than reading every object of the dense form, and so does
// rebuilding the entry hash when the table is read. Below it the sparse form
// is the cheaper of the two for both, so that neither gets slower as a
// column thins out. Read back, a dense table turns sparse only well below
// that, so that a table near the limit does not change form at every read.
const double tgSparseMemTbl::sparseLimit = 0.04;
const double tgSparseMemTbl::denseLimit = 0.03;

void tgSparseMemTbl::IndexMap::hash(tgUInt4 key, tgUInt4& slot, tgUInt4& step) const
{
    tgUInt4 h1, h2;
    tgBaseHashTbl::hashBytes(key, 4, h1, h2);
    slot = h1;
    step = tgSTPHashPolicy::primes[h2 & 15];
}

tgSparseMemTbl::Iterator::Iterator(const tgSparseMemTbl& t, tgUInt4 s) : tbl(&t), slot(s)
{
    if (slot != tgNullIndex && !tbl->isValidEntry(slot)) {
        increment();
    }
}

void tgSparseMemTbl::Iterator::increment()
{
    const tgUInt4 limit = tbl->isDense() ? tbl->getParentCount() : tbl->getCount();
    tgUInt4 s = slot + 1;
    while (s < limit && tbl->isDeleted(s)) {
        s++;
    }
    slot = s < limit ? s : tgNullIndex;
}

tgSparseMemTbl::tgSparseMemTbl()
    : capacity(initialSize), count(0), freeCount(0), freeHead(tgNullIndex), memberKey(tgNullIndex), alwaysDense(0)
{
    state &= ~denseBit;
}

tgSparseMemTbl::tgSparseMemTbl(const tgSparseMemTbl& other)
    : tgMemberTbl(other), capacity(other.capacity), count(other.count), freeCount(other.freeCount),
      freeHead(other.freeHead), memberKey(other.memberKey), slotOwners(other.slotOwners), alwaysDense(other.alwaysDense)
{
}

tgSparseMemTbl& tgSparseMemTbl::operator=(const tgSparseMemTbl& other)
{
    tgMemberTbl::operator=(other);
    capacity = other.capacity;
    count = other.count;
    freeCount = other.freeCount;
    freeHead = other.freeHead;
    memberKey = other.memberKey;
    slotOwners = other.slotOwners;
    return *this;
}

tgSparseMemTbl::~tgSparseMemTbl() {}

tgSparseDataTbl* tgSparseMemTbl::getSparseDataTbl() const
{
    return static_cast<tgSparseDataTbl*>(owner);
}

tgDataTbl* tgSparseMemTbl::getParent() const
{
    return owner ? getSparseDataTbl()->getOwnerTbl() : nullptr;
}

tgUInt4 tgSparseMemTbl::getParentSize() const
{
    const tgDataTbl* p = getParent();
    return p ? p->getSize() : 1;
}

tgUInt4 tgSparseMemTbl::getParentCount() const
{
    const tgDataTbl* p = getParent();
    return p ? p->getNumUsed() : 1;
}

bool tgSparseMemTbl::isParentEntryFree(tgUInt4 object) const
{
    const tgDataTbl* p = getParent();
    if (!p) {
        return object >= 1;
    }
    return object >= p->getNumUsed() || p->isDeleted(object);
}

tgUInt4 tgSparseMemTbl::getValueCount() const
{
    return isDense() ? getParentCount() : count;
}

void tgSparseMemTbl::initData()
{
    state |= holdsDataBit;
    if (isDense()) {
        resizeData(getParentSize());
    } else {
        resizeData(capacity);
        slotOwners.resize(capacity);
    }
}

tgUInt4 tgSparseMemTbl::entrySlot(tgUInt4 entry) const
{
    return getSparseDataTbl()->getEntryTbl().getSlot(entry);
}

tgUInt4 tgSparseMemTbl::nextEntry(tgUInt4& pos) const
{
    return getSparseDataTbl()->getEntryTbl().getNext(memberKey, pos);
}

void tgSparseMemTbl::removeEntry(tgUInt4 entry, tgUInt4 object, tgUInt4 head)
{
    getSparseDataTbl()->getEntryTbl().remove(entry, object, head);
}

tgUInt4 tgSparseMemTbl::lookUpSparseIndex(tgUInt4 object) const
{
    if (isDense()) {
        return object < getParentSize() ? object : tgNullIndex;
    }
    if (!owner) {
        return tgNullIndex;
    }
    tgUInt4 head = tgNullIndex;
    const tgSparseEntryTbl& entries = getSparseDataTbl()->getEntryTbl();
    const tgUInt4 e = entries.find(object, memberKey, head);
    return e == tgNullIndex ? tgNullIndex : entries.getSlot(e);
}

tgUInt4 tgSparseMemTbl::getSparseIndex(tgUInt4 object)
{
    if (!holdsData()) {
        initData();
    }
    if (isDense()) {
        return object;
    }
    const tgUInt4 found = findSparseIndex(object);
    if (found != tgNullIndex) {
        return found;
    }
    const tgUInt4 used = count - freeCount;
    const tgDataTbl* parent = getParent();
    if (!parent || parent->getSize() <= 8) {
        convert();
        return object;
    }
    if (used > 64 && double(used) / double(parent->getSize()) > sparseLimit) {
        convert();
        return object;
    }
    const tgUInt4 s = alloc();
    slotOwners.set(s, object);
    getSparseDataTbl()->getEntryTbl().add(object, memberKey, s);
    return s;
}

tgUInt4 tgSparseMemTbl::alloc()
{
    if (freeHead != tgNullIndex) {
        const tgUInt4 s = freeHead;
        freeHead = slotOwners.get(s);
        freeCount--;
        return s;
    }
    if (count < capacity) {
        return count++;
    }
    const tgUInt4 n = count;
    tgUInt4 c;
    if (n + 1 <= 8) {
        c = 8;
    } else if (n + 1 > 1023) {
        c = (n / 1024 + 1) * 1024;
    } else {
        c = 1;
        while (c <= n) {
            c <<= 1;
        }
    }
    capacity = c;
    slotOwners.resize(c);
    resizeData(c);
    return count++;
}

void tgSparseMemTbl::destroy(tgUInt4 object)
{
    if (!holdsData()) {
        return;
    }
    if (isDense()) {
        if (object < getParentSize() && !hasDefaultValue(object)) {
            count--;
        }
        return;
    }
    if (!owner) {
        return;
    }
    tgUInt4 head = tgNullIndex;
    tgSparseEntryTbl& entries = getSparseDataTbl()->getEntryTbl();
    const tgUInt4 e = entries.find(object, memberKey, head);
    if (e == tgNullIndex) {
        return;
    }
    const tgUInt4 s = entries.getSlot(e);
    if (s == tgNullIndex) {
        return;
    }
    entries.remove(e, object, head);
    slotOwners.set(s, freeHead);
    freeHead = s;
    freeCount++;
}

void tgSparseMemTbl::resize(tgUInt4 n)
{
    if (n == 0) {
        capacity = 0;
        count = 0;
        freeCount = 0;
        freeHead = tgNullIndex;
        slotOwners.resize(0);
        resizeData(0);
        return;
    }
    if (isDense()) {
        resizeData(n);
    }
}

bool tgSparseMemTbl::isDeleted(tgUInt4 slot) const
{
    if (isDense()) {
        const tgDataTbl* p = getParent();
        return p && slot < p->getSize() && p->isDeleted(slot);
    }
    tgUInt4 steps = 0;
    for (tgUInt4 s = freeHead; s != tgNullIndex && steps <= count; s = slotOwners.get(s), steps++) {
        if (s == slot) {
            return true;
        }
    }
    return false;
}

bool tgSparseMemTbl::isValidEntry(tgUInt4 slot) const
{
    const tgUInt4 limit = isDense() ? getParentCount() : count;
    return slot < limit && !isDeleted(slot);
}

void tgSparseMemTbl::preTraversal()
{
    if (isDense()) {
        return;
    }
    tgUInt4 steps = 0;
    tgUInt4 s = freeHead;
    while (s != tgNullIndex && steps++ <= count) {
        const tgUInt4 n = slotOwners.get(s);
        slotOwners.set(s, tgNullIndex);
        s = n;
    }
    freeHead = tgNullIndex;
}

void tgSparseMemTbl::postTraversal()
{
    if (isDense() || freeHead != tgNullIndex) {
        return;
    }
    for (tgUInt4 n = count; n-- > 0;) {
        if (slotOwners.get(n) == tgNullIndex) {
            slotOwners.set(n, freeHead);
            freeHead = n;
        }
    }
}

void tgSparseMemTbl::postDefragment(tgUInt4 tableId, const tgDefragmentMap& map)
{
    const tgDataTbl* parent = getParent();
    if (isDense() || !parent || parent->getDataType() != tableId) {
        return;
    }
    preTraversal();
    for (tgUInt4 s = 0; s < count; s++) {
        const tgUInt4 o = slotOwners.get(s);
        if (o != tgNullIndex) {
            slotOwners.set(s, map[o]);
        }
    }
    postTraversal();
}

void tgSparseMemTbl::compressData()
{
    if (isDense()) {
        return;
    }
    preTraversal();
    IndexMap map(32);
    tgSparseEntryTbl* entries = owner ? &getSparseDataTbl()->getEntryTbl() : nullptr;
    if (entries) {
        for (tgUInt4 e = 0; e < entries->getNumUsed(); e++) {
            if (!entries->isFreeEntry(e) && entries->getMemTblIndex(e) == memberKey) {
                map.add(entries->getSlot(e), e);
            }
        }
    }
    tgUInt4 j = 0;
    for (tgUInt4 k = 0; k < count; k++) {
        const tgUInt4 o = slotOwners.get(k);
        if (o == tgNullIndex) {
            continue;
        }
        if (k != j) {
            moveDown(k, j);
            slotOwners.set(j, o);
            slotOwners.set(k, tgNullIndex);
            const tgUInt4 e = map.find(k);
            if (e != tgNullIndex && entries) {
                entries->setSlot(e, j);
            }
        }
        j++;
    }
    capacity = j <= 8 ? 8 : (j + 3) & ~3u;
    count = j;
    freeCount = 0;
    freeHead = tgNullIndex;
    slotOwners.resize(capacity);
    resizeData(capacity);
}

void tgSparseMemTbl::postReadData()
{
    if (!holdsData()) {
        return;
    }
    if (isDense()) {
        const tgUInt4 ps = getParent() ? getParentSize() : 0;
        const double used = double(count - freeCount);
        const double density = ps ? used / double(ps) : used;
        // A parent of at most 8 entries would turn the table dense again at
        // its first new slot.
        if (density < denseLimit && owner && getParent() && ps > 8) {
            convert();
        }
        return;
    }
    if (count > 64 && freeCount > count / 2) {
        compressData();
    }
    if (count == 0) {
        postTraversal();
        return;
    }
    // Owners come from the file: an owner that is no live entry of the
    // parent (freed before writing, or beyond the parent) loses its slot.
    tgUInt4 freed = 0;
    for (tgUInt4 i = 0; i < count; i++) {
        const tgUInt4 o = slotOwners.get(i);
        if (o == tgNullIndex) {
            freed++;
            continue;
        }
        // A second slot of the same object (a damaged file) would be
        // unreachable: it is dropped like the slot of a freed object.
        if (!owner || isParentEntryFree(o) || findSparseIndex(o) != tgNullIndex) {
            slotOwners.set(i, tgNullIndex);
            freed++;
        } else {
            getSparseDataTbl()->getEntryTbl().add(o, memberKey, i);
        }
    }
    freeCount = freed;
    postTraversal();
}

void tgSparseMemTbl::beginDenseToSparse()
{
    capacity = count;
    count = 0;
    freeCount = 0;
    freeHead = tgNullIndex;
    state &= ~denseBit;
    resizeData(0);
    resizeData(capacity);
    slotOwners.resize(0);
    slotOwners.resize(capacity);
}

void tgSparseMemTbl::beginSparseToDense()
{
    state |= denseBit;
    resizeData(0);
    resize(getParentSize());
}

void tgSparseMemTbl::endSparseToDense(tgUInt4 moved)
{
    count = moved;
    slotOwners.resize(0);
    freeCount = 0;
    freeHead = tgNullIndex;
}

void tgSparseMemTbl::write(tgLongMapMemoryLoc& loc)
{
    loc.writeUInt4(state);
    if (!holdsData()) {
        return;
    }
    loc.writeUInt4(count);
    if (isDense()) {
        writeValues(loc, getValueCount());
        return;
    }
    loc.writeUInt4(capacity);
    loc.writeUInt4(freeCount);
    preTraversal();
    try {
        slotOwners.write(loc, count);
    } catch (...) {
        postTraversal();
        throw;
    }
    postTraversal();
    writeValues(loc, count);
}

void tgSparseMemTbl::read(tgLongMapMemoryLoc& loc)
{
    const tgUInt4 kept = state & (mutableBit | staticBit);
    const tgUInt4 stored = loc.readUInt4();
    state = (stored & ~(mutableBit | staticBit)) | kept;
    if (alwaysDense) {
        state |= denseBit;
    }
    // Nothing of the table's former contents survives a read.
    capacity = initialSize;
    count = 0;
    freeCount = 0;
    freeHead = tgNullIndex;
    slotOwners.resize(0);
    resizeData(0);
    if (!(stored & holdsDataBit)) {
        if (kept & staticBit) {
            throw tgError(tgcCorruptedBaseDatabase, "Invalid member table state");
        }
        return;
    }
    const tgUInt4 n = loc.readUInt4();
    if (isDense()) {
        if (alwaysDense != 0 && !(stored & denseBit)) {
            throw tgError(tgcCorruptedBaseTbl);
        }
        const tgUInt4 ps = getParentSize();
        if (n > ps || getParentCount() > ps) {
            throw tgError(tgcCorruptedBaseTbl);
        }
        count = n;
        resizeData(ps);
        readValues(loc, getParentCount());
        return;
    }
    const tgUInt4 cap = loc.readUInt4();
    const tgUInt4 fc = loc.readUInt4();
    // A capacity never runs more than one growth step (1024 slots) ahead of
    // the slots handed out, nor beyond the parent when a dense table turned
    // sparse; every slot handed out is in use or free.
    const tgUInt8 maxCap = tgUInt8(n) + 1024 > getParentSize() ? tgUInt8(n) + 1024 : getParentSize();
    if (n > cap || fc > n || cap > maxCap) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    capacity = cap;
    count = n;
    freeCount = fc;
    slotOwners.resize(cap);
    slotOwners.read(loc, n);
    resizeData(cap);
    readValues(loc, n);
}

tgUInt8 tgSparseMemTbl::calcDiskSize() const
{
    if (!holdsData()) {
        return 4;
    }
    if (isDense()) {
        return 8 + calcValuesDiskSize(getParentCount());
    }
    return 16 + slotOwners.calcDiskSize(capacity) + calcValuesDiskSize(count);
}

tgUInt8 tgSparseMemTbl::calcVMSize() const
{
    return sizeof(*this) - sizeof(slotOwners) + slotOwners.calcVMSize() + calcValuesVMSize();
}

tgUndoMgr* tgSparseMemTbl::getRecordingUndoMgr() const
{
    const tgDataTbl* p = getParent();
    tgDatabase* db = p ? p->getDatabase() : nullptr;
    tgUndoMgr* mgr = db ? db->getUndoMgr() : nullptr;
    return mgr && mgr->isUsable() ? mgr : nullptr;
}

tgUndoData* tgSparseMemTbl::startUndo(tgUInt4 object, tgUInt4 operation, tgUndoMgr*& mgr) const
{
    mgr = getRecordingUndoMgr();
    // A key that does not fit the record would name another table (or the
    // data table itself, at 0xFFFF): such a change is not recorded.
    if (!mgr || memberKey > tgSparseDataTbl::maxMemberKey) {
        return nullptr;
    }
    return mgr->recordChange(object, getParent()->getUndoNumber(), static_cast<tgUInt2>(memberKey + 1),
                             static_cast<tgUInt2>(operation));
}

}  // namespace Tesselgrid_4
