#include "tgObjectArrayMemTbl.h"

#include "tgException.h"
#include "tgLongMapMemoryLoc.h"

namespace Tesselgrid_4 {

namespace {

inline tgUInt4 orZero(tgUInt4 v)
{
    return v == tgNullIndex ? 0 : v;
}

}  // namespace

void tgObjectArrayMemTbl::resize(tgUInt4 n)
{
    start.resize(n);
    count.resize(n);
}

void tgObjectArrayMemTbl::moveDown(tgUInt4 from, tgUInt4 to)
{
    start.set(to, start.get(from));
    count.set(to, count.get(from));
    start.set(from, tgNullIndex);
    count.set(from, tgNullIndex);
}

void tgObjectArrayMemTbl::init(tgUInt4 entry)
{
    start.set(entry, tgNullIndex);
    count.set(entry, 0);
}

void tgObjectArrayMemTbl::reserve(tgUInt4 n)
{
    const tgUInt8 needed = tgUInt8(used) + n;
    if (needed >= elemIndex.getSize()) {
        const tgUInt4 size = tgGenericBaseArray<unsigned int>::getNewSize(tgUInt4(needed));
        elemIndex.resize(size);
        elemType.resize(size);
    }
}

void tgObjectArrayMemTbl::alloc(tgUInt4 entry, tgUInt4 n)
{
    const tgUInt4 c = count.get(entry);
    if (c != 0 && c != tgNullIndex) {
        if (n < c) {
            wasted += c - n;
            count.set(entry, n);
            return;
        }
        if (n == c) {
            return;
        }
        const tgUInt4 s = start.get(entry);
        if (s + c == used) {
            used = s + n;
            elemIndex.resize(used);
            elemType.resize(used);
            count.set(entry, n);
            return;
        }
        wasted += c;
    }
    reserve(n);
    start.set(entry, used);
    count.set(entry, n);
    used += n;
}

void tgObjectArrayMemTbl::realloc(tgUInt4 entry, tgUInt4 n)
{
    const tgUInt4 oldStart = start.get(entry);
    const tgUInt4 oldCount = orZero(count.get(entry));
    alloc(entry, n);
    const tgUInt4 newStart = start.get(entry);
    if (n > oldCount && newStart != oldStart && oldStart != tgNullIndex) {
        for (tgUInt4 k = 0; k < oldCount; k++) {
            elemIndex.set(newStart + k, elemIndex.get(oldStart + k));
            elemType.set(newStart + k, elemType.get(oldStart + k));
        }
    }
    if (!(n > oldCount && newStart == oldStart)) {
        compressData(getOwnerCount());
    }
}

void tgObjectArrayMemTbl::set(tgUInt4 entry, const tgObjectIdArray& elements)
{
    if (start.get(entry) != tgNullIndex) {
        destroy(entry);
    }
    const tgUInt4 n = elements.getNumElements();
    reserve(n);
    start.set(entry, used);
    count.set(entry, n);
    for (tgUInt4 k = 0; k < n; k++) {
        elemIndex.set(used + k, elements[k].index);
        elemType.set(used + k, elements[k].type);
    }
    used += n;
}

void tgObjectArrayMemTbl::get(tgUInt4 entry, tgObjectIdArray& elements) const
{
    const tgUInt4 n = orZero(count.get(entry));
    const tgUInt4 s = start.get(entry);
    elements.resize(0);
    if (n == 0 || s == tgNullIndex) {
        return;
    }
    elements.resize(n);
    elements.setNumElements(n);
    for (tgUInt4 k = 0; k < n; k++) {
        elements[k].index = elemIndex.get(s + k);
        elements[k].type = elemType.get(s + k);
    }
}

void tgObjectArrayMemTbl::getElement(tgUInt4 entry, tgUInt4 k, tgUInt4& index, tgUInt4& type) const
{
    const tgUInt4 c = orZero(count.get(entry));
    if (c == 0) {
        return;
    }
    const tgUInt4 s = start.get(entry);
    index = elemIndex.get(s + k);
    type = elemType.get(s + k);
}

void tgObjectArrayMemTbl::setElement(tgUInt4 entry, tgUInt4 k, const tgUInt4& index, const tgUInt4& type)
{
    const tgUInt4 c = orZero(count.get(entry));
    if (c == 0) {
        return;
    }
    const tgUInt4 s = start.get(entry);
    elemIndex.set(s + k, index);
    elemType.set(s + k, type);
}

void tgObjectArrayMemTbl::destroy(tgUInt4 entry)
{
    wasted += orZero(count.get(entry));
    start.set(entry, tgNullIndex);
    count.set(entry, tgNullIndex);
    compressData(getOwnerCount());
}

void tgObjectArrayMemTbl::remapObjectDataTypes(const tgUInt4* map)
{
    const tgUInt4 n = getOwnerCount() < start.getSize() ? getOwnerCount() : start.getSize();
    for (tgUInt4 e = 0; e < n; e++) {
        const tgUInt4 s = start.get(e);
        if (s == tgNullIndex) {
            continue;
        }
        const tgUInt4 c = orZero(count.get(e));
        for (tgUInt4 k = 0; k < c; k++) {
            const tgUInt4 t = elemType.get(s + k);
            if (t != tgNullIndex) {
                elemType.set(s + k, map[t]);
            }
        }
    }
}

void tgObjectArrayMemTbl::compressData(tgUInt4 n)
{
    const tgUInt8 allocated = elemIndex.getSize();
    if (!(allocated > compressThreshold && allocated < tgUInt8(wasteFactor) * wasted)) {
        return;
    }
    if (n > start.getSize()) {
        n = start.getSize();
    }
    tgGenericIndexTbl<unsigned int> newIndex, newType;
    newIndex.resize(used - wasted);
    newType.resize(used - wasted);
    tgUInt4 next = 0;
    for (tgUInt4 e = 0; e < n; e++) {
        const tgUInt4 s = start.get(e);
        if (s == tgNullIndex) {
            continue;
        }
        const tgUInt4 c = orZero(count.get(e));
        if (next + tgUInt8(c) > newIndex.getSize()) {
            // More live slots than the counters claim: make room rather than
            // write past the new tables.
            newIndex.resize(next + c);
            newType.resize(next + c);
        }
        for (tgUInt4 k = 0; k < c; k++) {
            newIndex.set(next + k, elemIndex.get(s + k));
            newType.set(next + k, elemType.get(s + k));
        }
        start.set(e, next);
        next += c;
    }
    elemIndex = newIndex;
    elemType = newType;
    used = next;
    wasted = 0;
}

void tgObjectArrayMemTbl::write(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::write(loc);
    if (!holdsData()) {
        return;
    }
    const tgUInt4 n = getCheckedCount(start.getSize());
    loc.writeUInt4(used);
    loc.writeUInt4(wasted);
    start.write(loc, n);
    count.write(loc, n);
    elemIndex.write(loc, used);
    elemType.write(loc, used);
}

void tgObjectArrayMemTbl::read(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::read(loc);
    if (!holdsData()) {
        return;
    }
    const tgUInt4 n = getCheckedCount(start.getSize());
    const tgUInt4 u = loc.readUInt4();
    const tgUInt4 w = loc.readUInt4();
    // Stored slots take at least a byte each unless their width is 0, so a
    // used count beyond what can be read is damage, not a size to allocate.
    if (w > u || u > loc.getReadableSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    start.read(loc, n);
    count.read(loc, n);
    elemIndex = tgGenericIndexTbl<unsigned int>();
    elemType = tgGenericIndexTbl<unsigned int>();
    elemIndex.resize(u);
    elemType.resize(u);
    elemIndex.read(loc, u);
    elemType.read(loc, u);
    used = u;
    wasted = w;
    for (tgUInt4 e = 0; e < n; e++) {
        const tgUInt4 s = start.get(e);
        if (s != tgNullIndex && tgUInt8(s) + orZero(count.get(e)) > used) {
            throw tgError(tgcCorruptedBaseTbl);
        }
    }
}

tgUInt8 tgObjectArrayMemTbl::calcDiskSize() const
{
    if (!holdsData()) {
        return 4;
    }
    const tgUInt4 n = getOwnerCount();
    return 12 + start.calcDiskSize(n) + count.calcDiskSize(n) + elemIndex.calcDiskSize(used) +
           elemType.calcDiskSize(used);
}

tgUInt8 tgObjectArrayMemTbl::calcVMSize() const
{
    return sizeof(*this) - 4 * sizeof(start) + start.calcVMSize() + count.calcVMSize() + elemIndex.calcVMSize() +
           elemType.calcVMSize();
}

}  // namespace Tesselgrid_4
