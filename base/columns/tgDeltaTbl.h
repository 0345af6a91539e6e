// A column of 32-bit links that usually point close to their own index (the
// next and previous links of list columns). Most links are kept as small
// offsets from the index in one- or two-byte cells; the rest go into an
// overflow list, and the cells widen when that list is full. On disk the
// column is a plain index table of the links.
#pragma once

#include "tgArray.h"
#include "tgGenericIndexTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapMemoryLoc;

class tgDeltaTbl : public tgGenericIndexTbl<unsigned int> {
public:
    // Empty, width 0, no deltas and no overflow list.
    tgDeltaTbl();
    ~tgDeltaTbl() override;

    // Stores value (0xFFFFFFFF: none) for index, whose cell must exist.
    void set(unsigned int index, unsigned int value);
    // Re-encodes the first count cells for a new cell width (1, 2 or 4);
    // count 0xFFFFFFFF means every cell.
    void setWidth(unsigned int width, unsigned int count);

    // The link of index, decoded from its raw code.
    unsigned int getValue(unsigned int index) const
    {
        const unsigned int r = tgGenericIndexTbl<unsigned int>::get(index);
        if (r == tgNullIndex) {
            return r;
        }
        if (deltaMode) {
            return r < deltaRange ? r + index - deltaBias : overflow[r - deltaRange];
        }
        return r;
    }
    // The raw code of a cell.
    unsigned int getRaw(unsigned int index) const { return tgGenericIndexTbl<unsigned int>::get(index); }

    unsigned int isDeltaMode() const { return deltaMode; }
    unsigned int getDeltaRange() const { return deltaRange; }
    unsigned int getDeltaBias() const { return deltaBias; }
    const tgArray<unsigned int>& getOverflow() const { return overflow; }

    // The links of the first count indexes as an index table.
    void read(tgLongMapMemoryLoc& loc, unsigned int count) override;
    void write(tgLongMapMemoryLoc& loc, unsigned int count) override;
    // The largest possible disk form: 4 x count + 4.
    tgUInt8 calcDiskSize(unsigned int count) const { return 4 * tgUInt8(count) + 4; }
    tgUInt8 calcVMSize() const;

private:
    unsigned int deltaMode;
    tgArray<unsigned int> overflow;
    unsigned int deltaRange;
    unsigned int deltaBias;
};

}  // namespace Tesselgrid_4
