#include "tgUInt8RangeMemTbl.h"

#include <algorithm>
#include <cstring>

#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongPackedData.h"

namespace Tesselgrid_4 {

namespace {

void reverseField(unsigned char* p, tgUInt4 n)
{
    std::reverse(p, p + n);
}

// The record encoding of the long packed data, over a scratch block placed
// so that the values fall on the same multiple of 8 as in the file.
struct RecordScratch {
    alignas(8) unsigned char bytes[32];
};

}  // namespace

void tgByteReverseValue(tgUInt8Range& range)
{
    unsigned char* p = reinterpret_cast<unsigned char*>(&range);
    reverseField(p, 4);
    reverseField(p + 8, 8);
    reverseField(p + 16, 8);
    if (range.type <= 1) {
        range.lower = range.upper;
    } else if (range.type <= 3) {
        range.upper = range.lower;
    } else if (range.upper < range.lower) {
        throw tgError(tgcInvalidBoundsForRange);
    }
}

void tgByteReverseValue(tgUInt8Range20Bytes& record)
{
    reverseField(record.bytes, 4);
    reverseField(record.bytes + 4, 8);
    reverseField(record.bytes + 12, 8);
}

void tgByteReverseValue(tgUInt8Range24Bytes& record)
{
    reverseField(record.bytes, 4);
    reverseField(record.bytes + 8, 8);
    reverseField(record.bytes + 16, 8);
}

template <>
void tgVarMemBaseTbl<tgUInt8Range>::read(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::read(loc);
    if (!holdsData()) {
        return;
    }
    const tgUInt4 n = getCheckedCount(values.getSize());
    values.read(loc, n);  // reverses and checks ranges of the other byte order
    for (tgUInt4 i = 0; i < n; i++) {
        if (values[i].type > 3 && values[i].upper < values[i].lower) {
            throw tgError(tgcInvalidBoundsForRange);
        }
    }
}

void tgUInt8RangeMemTbl::write(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::write(loc);
    if (!holdsData()) {
        return;
    }
    const tgUInt4 n = getCheckedCount(values.getSize());
    for (tgUInt4 i = 0; i < n; i++) {
        const tgUInt4 size = recordSize(loc.offset);
        RecordScratch scratch;
        const tgUInt8 start = 24 - size;  // the type at 4 modulo 8 for a 20-byte record
        tgUInt8 at = start;
        tgLongPackedData(scratch.bytes, sizeof(scratch.bytes)).write(at, values[i]);
        std::memcpy(loc.ensureWrite(size), scratch.bytes + start, size);
        loc.offset += size;
    }
}

void tgUInt8RangeMemTbl::read(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::read(loc);
    if (!holdsData()) {
        return;
    }
    const tgUInt4 n = getCheckedCount(values.getSize());
    for (tgUInt4 i = 0; i < n; i++) {
        const tgUInt4 size = recordSize(loc.offset);
        RecordScratch scratch;
        const tgUInt8 start = 24 - size;
        std::memcpy(scratch.bytes + start, loc.ensureRead(size), size);
        tgUInt8 at = start;
        tgUInt8Range r;
        tgLongPackedData(scratch.bytes, sizeof(scratch.bytes), 100, loc.swap() ? 1 : 0).read(at, r);
        values[i] = r;
        loc.offset += size;
    }
}

tgUInt8 tgUInt8RangeMemTbl::calcDiskSize() const
{
    return holdsData() ? 4 + 24 * tgUInt8(getOwnerCount()) : 4;
}

tgUInt8RangeOldMemTbl::tgUInt8RangeOldMemTbl(tgUInt4 n, const tgDiskTOC& toc, tgUInt8RangeMemTbl& target)
    : records20(n), records24(n), toc(toc), target(target)
{
}

void tgUInt8RangeOldMemTbl::resize(tgUInt4 n)
{
    records20.resize(n);
    records24.resize(n);
}

void tgUInt8RangeOldMemTbl::read(tgLongMapMemoryLoc& loc)
{
    const tgUInt4 n = getOwnerCount();
    const tgUInt4 pos = toc.find(key);
    const tgUInt8 itemSize = pos == tgNullIndex ? 0 : toc.getSize(pos);
    const tgUInt8 payload = itemSize >= 4 ? itemSize - 4 : 0;
    tgMemberTbl::read(loc);
    if (!holdsData()) {
        return;
    }
    // The current form, when present, is the one that counts.
    if (toc.find(tgUInt8RangeMemTbl::currentFormId) != tgNullIndex) {
        return;
    }
    if (n > target.getValues().getSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    if (payload == 20 * tgUInt8(n)) {
        records20.resize(std::max(records20.getSize(), n));
        records20.read(loc, n);
        for (tgUInt4 i = 0; i < n; i++) {
            records20[i].copyTo(target[i]);
        }
    } else if (payload == 24 * tgUInt8(n)) {
        records24.resize(std::max(records24.getSize(), n));
        records24.read(loc, n);
        for (tgUInt4 i = 0; i < n; i++) {
            records24[i].copyTo(target[i]);
        }
    } else {
        throw tgError(tgcUnknownRangeValueTblSize);
    }
}

}  // namespace Tesselgrid_4
