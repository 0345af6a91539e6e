#include "tgBaseTbl.h"

#include <cstring>

#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgGenericBaseArray.h"
#include "tgIndexMemTbl.h"
#include "tgLongIndexMemTbl.h"
#include "tgLongMapBuffer.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapStorage.h"
#include "tgLongMapWindow.h"
#include "tgLongPackedData.h"
#include "tgMemberTbl.h"
#include "tgMemory.h"
#include "tgMemoryAccessor.h"

namespace Tesselgrid_4 {

namespace {

// Item identifiers of the base table's counters.
enum : tgUInt8 { sizeItem = 1, numUsedItem = 2, numDeletedItem = 3, firstDeletedItem = 4 };

// Reads one member table through the decompressing buffer of a compressed
// location, or straight from a plain one.
// The column's item is itemSize bytes at the location: its frames end there.
void readMember(tgMemberTbl& m, tgLongMapMemoryLoc& loc, tgUInt8 itemSize)
{
    if (loc.level == 0) {
        m.read(loc);
        return;
    }
    const tgUInt8 end = itemSize > tgNullIndex8 - loc.offset ? tgNullIndex8 : loc.offset + itemSize;
    tgLongMapInputZBuffer buffer(loc, end);
    tgLongMapWindow window(buffer);
    tgLongMapMemoryLoc inner(&window, loc.level, 0);
    m.read(inner);
    window.unmap();
}

}  // namespace

tgBaseTbl::tgBaseTbl(tgIndexBaseMemTbl* fl, tgUInt4 capacity, tgUInt8 tblId)
    : id(tblId), size(0), numUsed(0), numDeleted(0), firstDeleted(tgNullIndex), numMemTbls(0), memTblCapacity(0),
      freeList(fl), longFreeList(nullptr), memTbls(nullptr)
{
    resizeMemTbls(capacity);
}

tgBaseTbl::tgBaseTbl(tgLongIndexBaseMemTbl* fl, tgUInt4 capacity, tgUInt8 tblId)
    : id(tblId), size(0), numUsed(0), numDeleted(0), firstDeleted(tgNullIndex), numMemTbls(0), memTblCapacity(0),
      freeList(nullptr), longFreeList(fl), memTbls(nullptr)
{
    resizeMemTbls(capacity);
}

tgBaseTbl::tgBaseTbl(const tgBaseTbl& other)
    : id(other.id), size(other.size), numUsed(other.numUsed), numDeleted(other.numDeleted),
      firstDeleted(other.firstDeleted), numMemTbls(0), memTblCapacity(0), freeList(nullptr), longFreeList(nullptr),
      memTbls(nullptr)
{
    resizeMemTbls(other.memTblCapacity);
}

tgBaseTbl& tgBaseTbl::operator=(const tgBaseTbl& other)
{
    id = other.id;
    size = other.size;
    numUsed = other.numUsed;
    numDeleted = other.numDeleted;
    firstDeleted = other.firstDeleted;
    return *this;
}

tgBaseTbl::~tgBaseTbl()
{
    tgMemory::free(memTbls);
}

tgUInt4 tgBaseTbl::getNumDataItems() const
{
    return numMemTbls + 5;
}

void tgBaseTbl::resizeMemTbls(tgUInt4 n)
{
    if (n == memTblCapacity) {
        return;
    }
    if (n < numMemTbls) {
        n = numMemTbls;  // registered members are never dropped
    }
    memTbls = static_cast<tgMemberTbl**>(tgMemory::resize(memTbls, sizeof(tgMemberTbl*) * n));
    for (tgUInt4 i = memTblCapacity; i < n; i++) {
        memTbls[i] = nullptr;
    }
    memTblCapacity = n;
}

tgUInt4 tgBaseTbl::addMemTbl(tgMemberTbl& m, tgUInt8 memId, int persistent, int holdsData, int isMutable)
{
    if (numMemTbls == memTblCapacity) {
        resizeMemTbls(memTblCapacity + 1);
    }
    m.init(this, memId, persistent, holdsData, isMutable);
    if (persistent && holdsData) {
        m.setStatic(1);
    }
    // A column registered with a table that already has entries is sized to
    // it like every other column.
    if (m.holdsData() && size) {
        m.resize(size);
    }
    memTbls[numMemTbls] = &m;
    return numMemTbls++;
}

tgUInt4 tgBaseTbl::find(tgUInt8 memId) const
{
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        if (memTbls[i] && memTbls[i]->getKey() == memId) {
            return i;
        }
    }
    return tgNullIndex;
}

tgMemberTbl* tgBaseTbl::findMemTbl(tgUInt8 memId) const
{
    const tgUInt4 i = find(memId);
    return i == tgNullIndex ? nullptr : memTbls[i];
}

tgMemberTbl* tgBaseTbl::removeMemTbl(tgUInt8 memId)
{
    const tgUInt4 i = find(memId);
    if (i == tgNullIndex) {
        return nullptr;
    }
    tgMemberTbl* m = memTbls[i];
    memTbls[i] = nullptr;
    if (i + 1 == numMemTbls) {
        numMemTbls--;
    }
    return m;
}

tgUInt4 tgBaseTbl::getLink(tgUInt4 i) const
{
    if (freeList) {
        return freeList->holdsData() ? freeList->get(i) : tgNullIndex;
    }
    if (longFreeList && longFreeList->holdsData()) {
        const tgUInt8 v = longFreeList->get(i);
        return v == tgNullIndex8 ? tgNullIndex : tgUInt4(v);
    }
    return tgNullIndex;
}

void tgBaseTbl::setLink(tgUInt4 i, tgUInt4 link)
{
    tgMemberTbl* m = freeList ? static_cast<tgMemberTbl*>(freeList) : longFreeList;
    if (!m->holdsData()) {
        // The links need storage for every entry of the table.
        m->initData();
        if (m->getOwner() != this) {
            m->resize(size);
        }
    }
    if (freeList) {
        freeList->set(i, link);
    } else {
        longFreeList->set(i, link == tgNullIndex ? tgNullIndex8 : tgUInt8(link));
    }
}

tgUInt4 tgBaseTbl::popDeleted()
{
    if (firstDeleted == tgNullIndex) {
        return tgNullIndex;
    }
    const tgUInt4 i = firstDeleted;
    firstDeleted = getLink(i);
    // A link that does not name a used entry ends the list: following it
    // would hand out an entry beyond the table.
    if (firstDeleted != tgNullIndex && firstDeleted >= numUsed) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    if (numDeleted) {
        numDeleted--;
    }
    return i;
}

void tgBaseTbl::pushDeleted(tgUInt4 i)
{
    if (i == tgNullIndex || (!freeList && !longFreeList)) {
        return;
    }
    setLink(i, firstDeleted);
    firstDeleted = i;
}

tgUInt4 tgBaseTbl::alloc()
{
    if (firstDeleted != tgNullIndex) {
        return popDeleted();
    }
    const tgUInt4 n = numUsed;
    if (n >= size) {
        resize(n + 1);
    }
    numUsed = n + 1;
    return n;
}

void tgBaseTbl::setSize(tgUInt4 n)
{
    size = n;
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        if (memTbls[i] && memTbls[i]->holdsData()) {
            memTbls[i]->resize(n);
        }
    }
    if (n == 0) {
        numUsed = 0;
        numDeleted = 0;
        firstDeleted = tgNullIndex;
    }
}

void tgBaseTbl::resize(tgUInt4 n)
{
    setSize(getNewSize(n));
}

tgUInt4 tgBaseTbl::getNewSize(tgUInt4 n) const
{
    return tgGenericBaseArray<unsigned int>::getNewSize(n);
}

void tgBaseTbl::clear()
{
    setSize(getNewSize(0));
}

bool tgBaseTbl::isFragmented() const
{
    const tgUInt4 S = size;
    const tgUInt4 F = S - numUsed + numDeleted;
    if (F == S && S != 0) {
        return true;
    }
    if (S <= 8 || F <= 128) {
        return false;
    }
    return tgUInt8(S) < 2 * tgUInt8(F);
}

void tgBaseTbl::moveDown(tgUInt4 from, tgUInt4 to)
{
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        if (memTbls[i] && memTbls[i]->holdsData()) {
            memTbls[i]->moveDown(from, to);
        }
    }
}

int tgBaseTbl::compress()
{
    int r = 0;
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        if (memTbls[i] && memTbls[i]->holdsData()) {
            r |= memTbls[i]->compress();
        }
    }
    return r;
}

void tgBaseTbl::initDynamicData()
{
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        if (memTbls[i] && memTbls[i]->isMutable() && !memTbls[i]->holdsData()) {
            memTbls[i]->initData();
        }
    }
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        if (memTbls[i] && memTbls[i]->holdsData()) {
            memTbls[i]->initDynamicData();
        }
    }
}

void tgBaseTbl::minimizeVM()
{
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        if (memTbls[i]) {
            memTbls[i]->minimizeVM();
        }
    }
}

tgUInt8 tgBaseTbl::calcVMSize() const
{
    tgUInt8 total = sizeof(*this) + sizeof(tgMemberTbl*) * tgUInt8(memTblCapacity);
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        if (memTbls[i]) {
            total += memTbls[i]->calcVMSize();
        }
    }
    return total;
}

tgUInt8 tgBaseTbl::calcDiskSize() const
{
    tgUInt8 total = tgDiskTOC::calcDiskSize(getNumDataItems()) + 20;
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        if (memTbls[i] && memTbls[i]->isPersistent()) {
            total += memTbls[i]->calcDiskSize();
        }
    }
    return total;
}

void tgBaseTbl::validateOffset(const tgLongMapMemoryLoc& loc) const
{
    if (!loc.window || !loc.window->getStorage() || loc.offset >= loc.window->getStorage()->getFullSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
}

void tgBaseTbl::write(tgLongMapMemoryLoc& loc)
{
    const tgUInt8 s = loc.offset;
    tgDiskTOC toc(getNumDataItems());
    loc.offset = s + 4 + tgDiskTOC::calcDiskSize(getNumDataItems());
    writeData(loc, toc, s);
    const tgUInt8 end = loc.offset;
    // The table of contents must fit the room reserved for it ahead of the items.
    if (toc.getCapacity() != getNumDataItems()) {
        throw tgError(tgcInternalError, "toc.getCount() <= getNumDataItems()", __FILE__, __LINE__);
    }

    tgLongMapMemoryLoc head(loc.window, 0, s);
    head.writeUInt4(tocOffsetFixed);
    toc.write(head);

    // The section must read back as it was written.
    tgLongMapMemoryLoc check(loc.window, 0, s);
    const tgUInt4 word = check.readUInt4();
    if (word != tocOffsetFixed || !toc.validateOnDiskObject(check)) {
        throw tgError(tgcChecksumMismatch);
    }
    loc.offset = end;
}

void tgBaseTbl::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 s)
{
    const tgUInt4 counters[4] = {size, numUsed, numDeleted, firstDeleted};
    for (tgUInt4 k = 0; k < 4; k++) {
        toc.startData(sizeItem + k, loc.offset - s);
        loc.writeUInt4(counters[k]);
        toc.endData(sizeItem + k, loc.offset - s);
    }
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        tgMemberTbl* m = memTbls[i];
        if (!m || !m->isPersistent()) {
            continue;
        }
        toc.startData(m->getKey(), loc.offset - s);
        tgMemoryAccessor::writeTbl(loc, *m);
        toc.endData(m->getKey(), loc.offset - s);
    }
}

tgUInt8 tgBaseTbl::readDiskTOC(tgLongMapMemoryLoc& loc, tgDiskTOC& toc)
{
    const tgUInt8 s = loc.offset;
    validateOffset(loc);
    const tgUInt4 t = loc.readUInt4();
    tgLongMapMemoryLoc at(loc.window, 0, s + t);
    validateOffset(at);
    toc.read(at);
    return at.offset - s;
}

void tgBaseTbl::read(const tgLongMapMemoryLoc& loc)
{
    tgLongMapMemoryLoc copy(loc);
    tgDiskTOC toc;
    readDiskTOC(copy, toc);
    readData(toc, loc);
}

tgUInt8 tgBaseTbl::getItemBytes(const tgLongMapMemoryLoc& at, tgUInt8 itemSize, tgUInt8 limit) const
{
    if (at.level == 0) {
        return itemSize;
    }
    // A run of frames (8-aligned: uncompressed length, compressed length,
    // data padded to 4) within the item.
    const tgUInt8 end = itemSize > tgNullIndex8 - at.offset ? tgNullIndex8 : at.offset + itemSize;
    tgLongMapMemoryLoc f(at.window, 0, at.offset);
    tgUInt8 held = 0;
    while (held < limit) {
        f.align(8);
        if (f.offset >= end || end - f.offset < 16) {
            break;
        }
        tgLongMapMemoryLoc last(f.window, 0, f.offset + 15);
        validateOffset(last);
        const tgUInt8 length = f.readUInt8();
        const tgUInt8 compressed = f.readUInt8();
        held += length < limit ? length : limit;
        if (compressed > end - f.offset) {
            break;
        }
        f.offset += (compressed + 3) & ~tgUInt8(3);
    }
    return held;
}

bool tgBaseTbl::checkColumnCounts(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) const
{
    if (numUsed == 0) {
        return false;
    }
    bool held = false;
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        const tgMemberTbl* m = memTbls[i];
        const tgUInt8 need = m && m->isPersistent() ? m->getMinPayloadSize(numUsed) : 0;
        const tgUInt4 pos = need ? toc.find(m->getKey()) : tgNullIndex;
        if (pos == tgNullIndex || toc.getOffset(pos) == tgNullIndex8) {
            continue;
        }
        tgLongMapMemoryLoc at(loc.window, loc.level, loc.offset + toc.getOffset(pos));
        validateOffset(at);
        if (getItemBytes(at, toc.getSize(pos), need + 4) >= need + 4) {
            held = true;
            continue;
        }
        // Too short for the entries: only a column that stores no data
        // (its state word alone) may be.
        tgUInt4 state = 0;
        tgLongMapMemoryLoc s(loc.window, 0, at.offset);
        if (loc.level == 0) {
            tgLongMapMemoryLoc last(loc.window, 0, at.offset + 3);
            validateOffset(last);
            state = s.readUInt4();
        } else {
            const tgUInt8 size = toc.getSize(pos);
            tgLongMapInputZBuffer buffer(s, size > tgNullIndex8 - s.offset ? tgNullIndex8 : s.offset + size);
            tgLongMapWindow window(buffer);
            tgLongMapMemoryLoc inner(&window, 0, 0);
            state = inner.readUInt4();
            window.unmap();
        }
        if (state & tgMemberTbl::holdsDataBit) {
            throw tgError(tgcCorruptedBaseTbl);
        }
    }
    return held;
}

tgUInt8 tgBaseTbl::sectionCapacity(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    tgUInt8 end = 0;
    for (tgUInt4 k = 0; k < toc.getCount(); k++) {
        const tgUInt8 o = toc.getOffset(k);
        if (o == tgNullIndex8 || (o & 0xFFFFFFFFu) == 0xFFFFFFFFu) {
            continue;
        }
        const tgUInt8 e = toc.getSize(k) > tgNullIndex8 - o ? tgNullIndex8 : o + toc.getSize(k);
        end = e > end ? e : end;
    }
    end = end > tgNullIndex8 / 16 ? tgNullIndex8 / 16 : end;
    if (loc.level == 0) {
        return end;
    }
    const tgUInt8 most = tgLongPackedData::maxUncompressedSize(end);
    return most > tgNullIndex8 / 16 ? tgNullIndex8 / 16 : most;
}

void tgBaseTbl::checkItemIds(const tgDiskTOC& toc) const
{
    for (tgUInt4 k = 0; k < toc.getCount(); k++) {
        const tgUInt8 id = toc.getId(k);
        if ((id >= sizeItem && id <= firstDeletedItem) || find(id) != tgNullIndex || isOwnItem(id)) {
            continue;
        }
        throw tgError(tgcCorruptedBaseTbl);
    }
}

void tgBaseTbl::readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    const tgUInt8 s = loc.offset;
    tgUInt4 counters[4];
    for (tgUInt4 k = 0; k < 4; k++) {
        const tgUInt4 pos = toc.find(sizeItem + k);
        if (pos == tgNullIndex || toc.getOffset(pos) == tgNullIndex8) {
            throw tgError(tgcCorruptedBaseTbl);
        }
        tgLongMapMemoryLoc at(loc.window, 0, s + toc.getOffset(pos));
        validateOffset(at);
        counters[k] = at.readUInt4();
    }
    // Counters that contradict each other would make entries beyond the
    // table look allocated or free.
    if (counters[1] > counters[0] || counters[2] > counters[1] ||
        (counters[3] != tgNullIndex && counters[3] >= counters[1])) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    numUsed = counters[1];
    numDeleted = counters[2];
    firstDeleted = counters[3];
    checkItemIds(toc);
    // Evaluated in full: checkColumnCounts refuses a column too short for
    // the count whatever the flag words said.
    const bool checked = checkEntryCount(toc, loc);
    const bool held = checkColumnCounts(toc, loc) || checked || numUsed <= 8 * sectionCapacity(toc, loc);
    // A table is read with exactly as many entries as were in use.
    size = numUsed;

    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        tgMemberTbl* m = memTbls[i];
        if (!m) {
            continue;
        }
        if (!m->isPersistent()) {
            if (m->holdsData()) {
                m->resize(size);
            }
            continue;
        }
        const tgUInt4 pos = toc.find(m->getKey());
        if (pos == tgNullIndex || toc.getOffset(pos) == tgNullIndex8) {
            // A column the file lacks starts empty for every entry: only a
            // count that the stored items can hold (a bit per entry at
            // least) may size one that keeps memory for every entry.
            if (m->holdsData() && numUsed && !held && m->getMinPayloadSize(numUsed)) {
                throw tgError(tgcCorruptedBaseTbl);
            }
            m->setOnDisk(0);
            if (m->holdsData()) {
                m->resize(size);
            }
            continue;
        }
        tgLongMapMemoryLoc at(loc.window, loc.level, s + toc.getOffset(pos));
        validateOffset(at);
        readMember(*m, at, toc.getSize(pos));
    }
}

void tgBaseTbl::forEachLiveEntry(EntryFn fn, void* ctx) const
{
    const tgUInt4 n = numUsed;
    for (tgUInt4 i = 0; i < n; i++) {
        if (isValidEntry(i) && !isDeletedEntry(i))
            fn(ctx, i);
    }
}

}  // namespace Tesselgrid_4
