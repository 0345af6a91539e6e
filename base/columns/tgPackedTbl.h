// A byte table that appends packed values and returns the offset where each
// starts. Unpacked 32-bit values are kept big-endian whatever the machine;
// floats and doubles take the packed encodings' own form, like every other
// packed value, so that packed data unpacks to itself wherever it is read.
//
// On-disk form: the byte table, then, when it is not empty, the packing unit
// (u32).
#pragma once

#include "tgByteTbl.h"
#include "tgPackedData.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgBox;
class tgInternalNameRef;
class tgNameRef;
class tgPoint;
class tgPointArray;
class tgStringNameRef;
class tgStringRef;

class tgPackedTbl : public tgByteTbl {
public:
    static const tgUInt4 packingUnit = 100;

    explicit tgPackedTbl(tgUInt4 initialSize = 0) : tgByteTbl(initialSize), packer(packingUnit) {}

    tgUInt4 addInt4(tgInt4 v);
    tgUInt4 addUInt4(tgUInt4 v);
    tgUInt4 addInt8(tgInt8 v);
    tgUInt4 addUInt8(tgUInt8 v);
    tgUInt4 addFlexibleUInt8(tgUInt8 v);
    tgUInt4 addFloat(float v);
    tgUInt4 addDouble(double v);
    tgUInt4 addTime(long v);
    tgUInt4 addPoint(const tgPoint& p);
    tgUInt4 addBox(const tgBox& b);
    // Reserves 18 bytes per point.
    tgUInt4 addPointArray(const tgPointArray& points, int orthogonal, int startWithY);
    tgUInt4 addUnpackedUInt4(tgUInt4 v);
    tgUInt4 addRef(const tgInternalNameRef& r);
    tgUInt4 addRef(const tgNameRef& r);
    tgUInt4 addRef(const tgStringRef& r);
    tgUInt4 addRef(const tgStringNameRef& r);

    // The values at an offset; the offset advances past them.
    float getFloat(tgUInt4& offset) const;
    double getDouble(tgUInt4& offset) const;
    tgUInt4 getUnpackedUInt4(tgUInt4& offset) const;

    const tgBasePackedData& getPacker() const { return packer; }

    tgUInt8 calcDiskSize() const;
    tgUInt8 calcVMSize() const { return tgByteTbl::calcVMSize() + sizeof(packer); }
    void read(tgLongMapMemoryLoc& loc);
    void write(tgLongMapMemoryLoc& loc) const;

private:
    // Appends what pack writes into room for at most reserve bytes.
    template <class Pack>
    tgUInt4 append(tgUInt4 reserve, Pack pack)
    {
        preAppend(reserve);
        const tgUInt4 at = getUsed();
        advance(pack(getUsedPtr()));
        return at;
    }

    tgBasePackedData packer;
};

}  // namespace Tesselgrid_4
