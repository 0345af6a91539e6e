#include "tgListMemTbl.h"

#include "tgBaseTbl.h"
#include "tgDefragmentMap.h"
#include "tgIndexMemTbl.h"
#include "tgLongMapMemoryLoc.h"

namespace Tesselgrid_4 {

void tgListMemTbl::ensureData()
{
    if (!holdsData()) {
        initData();
    }
}

void tgListMemTbl::write(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::write(loc);
    if (holdsData()) {
        next.write(loc, getCheckedCount(next.getSize()));
    }
}

void tgListMemTbl::read(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::read(loc);
    if (holdsData()) {
        next.read(loc, getCheckedCount(next.getSize()));
    }
}

tgUInt8 tgListMemTbl::calcDiskSize() const
{
    return holdsData() ? 4 + next.calcDiskSize(getOwnerCount()) : 4;
}

tgUInt8 tgListMemTbl::calcVMSize() const
{
    return sizeof(*this) - sizeof(next) + next.calcVMSize();
}

void tgListMemTbl::mapLink(tgDeltaTbl& links, tgUInt4 entry, const tgDefragmentMap& map)
{
    const tgUInt4 d = links.getValue(entry);
    if (d != tgNullIndex) {
        links.set(entry, map[d]);
    }
}

void tgSListTbl::add(tgUInt4 element, tgUInt4 owner, tgIndexMemTbl& heads)
{
    ensureData();
    next.set(element, heads.get(owner));
    heads.set(owner, element);
}

void tgSListTbl::remove(tgUInt4 element, tgUInt4 owner, tgIndexMemTbl& heads)
{
    const tgUInt4 first = heads.get(owner);
    if (element == first) {
        heads.set(owner, next.getValue(element));
    } else {
        // Walk to the predecessor; a chain that ends (or runs longer than the
        // table) without reaching the element leaves everything as it was.
        tgUInt4 p = first;
        tgUInt4 steps = next.getSize();
        while (p != tgNullIndex && steps-- && next.getValue(p) != element) {
            p = next.getValue(p);
        }
        if (p == tgNullIndex || next.getValue(p) != element) {
            return;
        }
        next.set(p, next.getValue(element));
    }
    next.set(element, tgNullIndex);
}

void tgDListTbl::resize(tgUInt4 n)
{
    next.resize(n);
    if (hasPrev()) {
        prev.resize(n);
    }
}

tgUInt8 tgDListTbl::calcVMSize() const
{
    return tgListMemTbl::calcVMSize() - sizeof(prev) + prev.calcVMSize();
}

void tgDListTbl::minimizeVM()
{
    if (holdsData() && hasPrev()) {
        prev.resize(0);
    }
}

void tgDListTbl::moveDown(tgUInt4 from, tgUInt4 to)
{
    tgListMemTbl::moveDown(from, to);
    if (hasPrev()) {
        prev.set(to, prev.getValue(from));
    }
}

void tgDListTbl::map(tgUInt4 entry, const tgDefragmentMap& map)
{
    mapNext(entry, map);
    if (hasPrev()) {
        mapLink(prev, entry, map);
    }
}

void tgDListTbl::initPrev()
{
    prev.resize(getOwnerSize());
    const tgUInt4 n = getOwnerCount() < next.getSize() ? getOwnerCount() : next.getSize();
    for (tgUInt4 i = 0; i < n; i++) {
        if (owner && owner->isDeletedEntry(i)) {
            prev.set(i, tgNullIndex);
            continue;
        }
        const tgUInt4 nx = next.getValue(i);
        if (nx != tgNullIndex && nx < prev.getSize()) {
            prev.set(nx, i);
        }
    }
}

void tgDListTbl::add(tgUInt4 element, tgUInt4 owner, tgIndexMemTbl& heads)
{
    ensureData();
    const tgUInt4 old = heads.get(owner);
    next.set(element, old);
    heads.set(owner, element);
    if (hasPrev()) {
        prev.set(element, tgNullIndex);
        if (old != tgNullIndex) {
            prev.set(old, element);
        }
    }
}

void tgDListTbl::remove(tgUInt4 element, tgUInt4 owner, tgIndexMemTbl& heads)
{
    const tgUInt4 first = heads.get(owner);
    const tgUInt4 n = next.getValue(element);
    if (element == first) {
        heads.set(owner, n);
        if (hasPrev() && n != tgNullIndex) {
            prev.set(n, tgNullIndex);
        }
    } else {
        if (!hasPrev()) {
            initPrev();
        }
        const tgUInt4 p = prev.getValue(element);
        if (p == tgNullIndex) {
            return;  // not on the chain: nothing to unlink
        }
        next.set(p, n);
        if (n != tgNullIndex) {
            prev.set(n, p);
        }
    }
    next.set(element, tgNullIndex);
    if (hasPrev()) {
        prev.set(element, tgNullIndex);
    }
}

}  // namespace Tesselgrid_4
