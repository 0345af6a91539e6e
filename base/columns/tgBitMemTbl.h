// A bit column: one bit per entry, bit i in byte i / 8 at position i mod 8,
// least significant bit first, in a plain byte buffer.
//
// Payload (after the state word, when it holds data): the byte length L
// (u32), L bytes, padding to a multiple of 4.
#pragma once

#include "tgMemberTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgBitMemTbl : public tgMemberTbl {
public:
    tgBitMemTbl() : bytes(nullptr), length(0) {}
    tgBitMemTbl(const tgBitMemTbl& other);
    tgBitMemTbl& operator=(const tgBitMemTbl& other);
    ~tgBitMemTbl() override;

    tgUInt4 getWidth() const override { return 0; }
    // n = 0 frees the buffer; otherwise (n + 7) / 8 bytes, keeping the bytes
    // that fit and zero-filling the rest.
    void resize(tgUInt4 n) override;
    void read(tgLongMapMemoryLoc& loc) override;
    void write(tgLongMapMemoryLoc& loc) override;
    tgUInt8 calcDiskSize() const override;
    tgUInt8 calcVMSize() const override { return sizeof(*this) + length; }
    // The length word and a bit per entry (a writer's buffer always covers
    // its owner's entries).
    tgUInt8 getMinPayloadSize(tgUInt4 n) const override { return 4 + (tgUInt8(n) + 7) / 8; }
    // Copies bit from to bit to (giving the column data first if it has none).
    void moveDown(tgUInt4 from, tgUInt4 to) override;

    bool get(tgUInt4 i) const { return (bytes[i >> 3] >> (i & 7)) & 1; }
    void set(tgUInt4 i, bool on)
    {
        if (on) {
            bytes[i >> 3] |= static_cast<unsigned char>(1u << (i & 7));
        } else {
            bytes[i >> 3] &= static_cast<unsigned char>(~(1u << (i & 7)));
        }
    }
    tgUInt4 getLength() const { return length; }
    const unsigned char* getBytes() const { return bytes; }

private:
    void resizeBytes(tgUInt4 n);

    unsigned char* bytes;
    tgUInt4 length;
};

}  // namespace Tesselgrid_4
