#include "tgPointArrayMemTbl.h"

#include <cstring>

#include "tgBox.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgPointArray.h"

namespace Tesselgrid_4 {

namespace {

inline tgUInt4 makeInfo(tgUInt4 count, int orthogonal, int startWithY)
{
    return (orthogonal ? 1u : 0u) | (startWithY ? 2u : 0u) | (count << 2);
}

void boxPoints(const tgBox& b, tgPointArray& points)
{
    points.setNumElements(0);
    points.append(tgPoint(b.lowerLeft.x, b.lowerLeft.y));
    points.append(tgPoint(b.lowerLeft.x, b.upperRight.y));
    points.append(tgPoint(b.upperRight.x, b.upperRight.y));
    points.append(tgPoint(b.upperRight.x, b.lowerLeft.y));
}

inline bool isInverted(const tgBox& b)
{
    return b.upperRight.x < b.lowerLeft.x || b.upperRight.y < b.lowerLeft.y;
}

}  // namespace

void tgPointArrayMemTbl::resize(tgUInt4 n)
{
    offsets.resize(n);
    infos.resize(n);
}

void tgPointArrayMemTbl::moveDown(tgUInt4 from, tgUInt4 to)
{
    offsets.set(to, offsets.get(from));
    infos.set(to, infos.get(from));
    offsets.set(from, tgNullIndex);
    infos.set(from, 0);
}

tgUInt4 tgPointArrayMemTbl::getPackedLength(tgUInt4 offset, tgUInt4 info) const
{
    const tgUInt4 n = info >> 2;
    const tgUInt8 values = n == 0 ? 0 : ((info & 1) ? tgUInt8(n) + 1 : 2 * tgUInt8(n));
    const tgUInt4 avail = storage.getContiguousExtent(offset);
    tgUInt8 length = 0;
    for (tgUInt8 v = 0; v < values; v++) {
        if (length >= avail) {
            throw tgError(tgcCorruptedBaseTbl);
        }
        length += ((storage.getPtr(tgUInt4(offset + length))[0] >> 1) & 7) + 1;
    }
    if (length > avail) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    return tgUInt4(length);
}

void tgPointArrayMemTbl::free(tgUInt4 entry)
{
    const tgUInt4 off = offsets.get(entry);
    if (off != tgNullIndex) {
        storage.addWaste(getPackedLength(off, infos.get(entry)));
        offsets.set(entry, tgNullIndex);
    }
    infos.set(entry, 0);
    compressData(getOwnerCount());
}

void tgPointArrayMemTbl::set(tgUInt4 entry, const tgPointArray& points, int orthogonal, int startWithY)
{
    const tgUInt4 n = points.getNumElements();
    if (n == 0) {
        free(entry);
        return;
    }
    const tgUInt4 info = makeInfo(n, orthogonal, startWithY);
    const tgUInt4 off = offsets.get(entry);
    if (off == tgNullIndex) {
        offsets.set(entry, storage.addPointArray(points, orthogonal, startWithY));
        infos.set(entry, info);
        return;
    }
    const tgUInt4 oldLength = getPackedLength(off, infos.get(entry));
    const tgUInt4 h = storage.addPointArray(points, orthogonal, startWithY);
    const tgUInt4 newLength = storage.getUsed() - h;
    infos.set(entry, info);
    if (newLength > oldLength) {
        storage.addWaste(oldLength);
        offsets.set(entry, h);
    } else {
        std::memmove(storage.getPtr(off), storage.getPtr(h), newLength);
        storage.setUsed(h);
        storage.addWaste(oldLength - newLength);
    }
    compressData(getOwnerCount());
}

void tgPointArrayMemTbl::set(tgUInt4 entry, const tgPointArray& points)
{
    const tgUInt4 n = points.getNumElements();
    const int startWithY = n >= 2 && points[0].x == points[1].x;
    // The one-coordinate form only where it gives the points back: a run of
    // collinear segments is orthogonal but does not alternate.
    const int orthogonal = points.isOrthogonal(false) && tgBasePackedData::fitsOrthogonalForm(points, startWithY);
    set(entry, points, orthogonal, startWithY);
}

void tgPointArrayMemTbl::set(tgUInt4 entry, const tgBox& box)
{
    if (isInverted(box)) {
        free(entry);
        return;
    }
    tgPointArray points;
    boxPoints(box, points);
    set(entry, points, 1, 1);
}

void tgPointArrayMemTbl::get(tgUInt4 entry, tgPointArray& points) const
{
    const tgUInt4 off = offsets.get(entry);
    const tgUInt4 info = infos.get(entry);
    if (off == tgNullIndex || info == tgNullIndex || (info >> 2) == 0) {
        points.setNumElements(0);
        return;
    }
    storage.getPacker().readPackedPointArray(storage.getPtr(off), points, info >> 2, info & 1, (info >> 1) & 1,
                                             storage.getContiguousExtent(off));
}

bool tgPointArrayMemTbl::isEqual(tgUInt4 entry, const tgBox& box) const
{
    const tgUInt4 info = infos.get(entry);
    if (isInverted(box)) {
        return info != tgNullIndex && (info >> 2) == 0;
    }
    if (info == tgNullIndex || (info >> 2) != 4 || offsets.get(entry) == tgNullIndex) {
        return false;
    }
    tgPointArray expected;
    boxPoints(box, expected);
    return isEqual(entry, expected);
}

bool tgPointArrayMemTbl::isEqual(tgUInt4 entry, const tgPointArray& points) const
{
    const tgUInt4 info = infos.get(entry);
    if ((info >> 2) != points.getNumElements()) {
        return false;
    }
    tgPointArray stored;
    get(entry, stored);
    return stored == points;
}

bool tgPointArrayMemTbl::isEqual(tgUInt4 entry, const tgPointArrayMemTbl& other, tgUInt4 otherEntry) const
{
    const tgUInt4 a = offsets.get(entry);
    const tgUInt4 b = other.offsets.get(otherEntry);
    if (a == tgNullIndex || b == tgNullIndex) {
        return a == b;
    }
    const tgUInt4 la = getPackedLength(a, infos.get(entry));
    const tgUInt4 lb = other.getPackedLength(b, other.infos.get(otherEntry));
    return la == lb && std::memcmp(storage.getPtr(a), other.storage.getPtr(b), la) == 0;
}

bool tgPointArrayMemTbl::isFlippedOrthogonal(const tgPointArray& points)
{
    const tgUInt4 n = points.getNumElements();
    if (n < 2) {
        return false;
    }
    bool expectVertical = points[0].x == points[1].x;
    for (tgUInt4 k = 1; k < n; k++) {
        const bool vertical = points[k].x == points[k - 1].x;
        const bool horizontal = !vertical && points[k].y == points[k - 1].y;
        if (expectVertical ? !vertical : !horizontal) {
            return false;
        }
        expectVertical = !expectVertical;
    }
    return true;
}

void tgPointArrayMemTbl::compressData(tgUInt4 count)
{
    if (!storage.isCompressionDue()) {
        return;
    }
    if (count > offsets.getSize()) {
        count = offsets.getSize();
    }
    tgByteTbl& target = storage.startCompression();
    for (tgUInt4 e = 0; e < count; e++) {
        const tgUInt4 off = offsets.get(e);
        if (off == tgNullIndex) {
            continue;
        }
        const tgUInt4 len = getPackedLength(off, infos.get(e));
        target.preAppend(len);
        std::memcpy(target.getUsedPtr(), storage.getPtr(off), len);
        offsets.set(e, target.getUsed());
        target.advance(len);
    }
    storage.finishCompression();
}

void tgPointArrayMemTbl::write(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::write(loc);
    if (!holdsData()) {
        return;
    }
    const tgUInt4 n = getCheckedCount(offsets.getSize());
    offsets.write(loc, n);
    infos.write(loc, n);
    storage.write(loc);
}

void tgPointArrayMemTbl::read(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::read(loc);
    if (!holdsData()) {
        return;
    }
    const tgUInt4 n = getCheckedCount(offsets.getSize());
    offsets.read(loc, n);
    infos.read(loc, n);
    storage.read(loc);
    // Every stored array must lie within the stored bytes.
    for (tgUInt4 e = 0; e < n; e++) {
        const tgUInt4 off = offsets.get(e);
        if (off == tgNullIndex) {
            continue;
        }
        if (infos.get(e) == tgNullIndex) {
            throw tgError(tgcCorruptedBaseTbl);
        }
        getPackedLength(off, infos.get(e));
    }
}

tgUInt8 tgPointArrayMemTbl::calcDiskSize() const
{
    if (!holdsData()) {
        return 4;
    }
    const tgUInt4 n = getOwnerCount();
    return 4 + offsets.calcDiskSize(n) + infos.calcDiskSize(n) + storage.calcDiskSize();
}

tgUInt8 tgPointArrayMemTbl::calcVMSize() const
{
    return sizeof(*this) - sizeof(offsets) - sizeof(infos) - sizeof(storage) + offsets.calcVMSize() +
           infos.calcVMSize() + storage.calcVMSize();
}

}  // namespace Tesselgrid_4
