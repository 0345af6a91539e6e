// Typed sparse member table of single bits. It is always dense: bit i of
// object i, in byte i / 8 at bit i mod 8 of an owned buffer; its count is
// the number of bits that differ from the default bit.
//
// Values on disk: the byte length (u32), the bytes, padding to a multiple
// of 4 (skipped). Packed: one byte, 0 or 1. Undo data: the bit as a u32.
#pragma once

#include "tgSparseMemTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgSparseBitTbl : public tgSparseMemTbl {
public:
    explicit tgSparseBitTbl(int defaultBit);
    ~tgSparseBitTbl() override;
    tgSparseBitTbl(const tgSparseBitTbl&) = delete;
    tgSparseBitTbl& operator=(const tgSparseBitTbl&) = delete;

    // The object's bit (the default bit without storage).
    int get(tgUInt4 object) const;
    // Changes a bit: the count grows when the old bit was the default and
    // shrinks otherwise.
    void set(tgUInt4 object, int bit);

    void destroy(tgUInt4 object) override;
    void moveDown(tgUInt4 from, tgUInt4 to) override;
    void resizeData(tgUInt4 n) override;
    void convert() override {}
    bool hasDefaultValue(tgUInt4 slot) const override { return get(slot) == defaultBit; }
    void saveUndo(tgUInt4 object, tgUInt4 operation) override;
    void restoreUndo(tgUInt4 object, tgUInt4 operation, tgUndoMgr* mgr) override;
    void pack(tgUInt4 object, tgPackedTbl& packed, const tgAvatarRefTbl& avatars) override;
    void unpack(tgUInt4 object, const tgLongPackedData& data, const tgAvatarRefTbl& avatars,
                tgUInt8& position) override;
    tgUInt8 calcDiskSize() const override;

    int getDefault() const { return defaultBit; }
    tgUInt4 getLength() const { return length; }
    const unsigned char* getBytes() const { return bytes; }

protected:
    void writeValues(tgLongMapMemoryLoc& loc, tgUInt4 n) override;
    void readValues(tgLongMapMemoryLoc& loc, tgUInt4 n) override;
    tgUInt8 calcValuesDiskSize(tgUInt4) const override { return 4 + length; }
    tgUInt8 calcValuesVMSize() const override { return length; }

private:
    void resizeBytes(tgUInt4 n);
    void putBit(tgUInt4 i, int bit);

    tgUInt4 length;
    unsigned char* bytes;
    int defaultBit;
};

}  // namespace Tesselgrid_4
