// The typed view that every mapped window carries over its region: reads
// values (byte-reversed when the data is of the other byte order), writes
// values in the machine's order, and holds the zlib block coding of
// compressed streams.
#pragma once

#include "tgPackedData.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

struct tgUInt8Range;

class tgLongPackedData : public tgBasePackedData {
public:
    tgLongPackedData() = default;
    tgLongPackedData(unsigned char* data, tgUInt8 dataSize) : data(data), dataSize(dataSize) {}
    tgLongPackedData(unsigned char* data, tgUInt8 dataSize, tgUInt4 divisor, tgInt4 swap)
        : tgBasePackedData(divisor), data(data), dataSize(dataSize), swap(swap) {}

    unsigned char* getData() const { return data; }
    tgUInt8 getDataSize() const { return dataSize; }
    tgInt4 getSwap() const { return swap; }
    void setData(unsigned char* newData, tgUInt8 newSize) { data = newData; dataSize = newSize; }
    void setSwap(tgInt4 newSwap) { swap = newSwap; }

    // Values at an offset within the view; the offset advances past them.
    // Reads reverse the bytes when the swap flag is set.
    tgUInt2 readUInt2(tgUInt8& offset) const;
    tgUInt4 readUInt4(tgUInt8& offset) const;
    tgUInt8 readUInt8(tgUInt8& offset) const;
    void writeUInt2(tgUInt8& offset, tgUInt2 value) const;
    void writeUInt4(tgUInt8& offset, tgUInt4 value) const;
    void writeUInt8(tgUInt8& offset, tgUInt8 value) const;

    // An unsigned 64-bit range record: the signed 32-bit range type, then two
    // 64-bit values at the next multiples of 8. Types 0 and 1 (and negative
    // ones) store the upper bound twice, types 2 and 3 the lower bound twice,
    // the others lower then upper. Reading a type above 3 whose second value
    // is below the first raises base error 151.
    void writeRange(tgUInt8& offset, tgInt4 type, tgUInt8 lower, tgUInt8 upper) const;
    void readRange(tgUInt8& offset, tgInt4& type, tgUInt8& lower, tgUInt8& upper) const;
    void write(tgUInt8& offset, const tgUInt8Range& range) const;
    void read(tgUInt8& offset, tgUInt8Range& range) const;

    // zlib block coding. writeCompressed compresses size bytes of source at
    // the given level into the view at offset (the room needed is
    // compressBound(size)) and advances offset by the compressed length,
    // returned in compressedSize. readCompressed decompresses the
    // compressedSize bytes at offset into target, which must receive exactly
    // size bytes, and advances offset by compressedSize. A compressed block
    // that does not decode to exactly size bytes raises base error 254.
    void writeCompressed(tgUInt8& offset, tgUInt8 size, tgUInt8& compressedSize,
                         const unsigned char* source, int level) const;
    void readCompressed(tgUInt8& offset, tgUInt8 size, tgUInt8 compressedSize,
                        unsigned char* target) const;

    // The upper bound of the compressed length of size bytes.
    static tgUInt8 compressBound(tgUInt8 size);
    // The largest length that a zlib stream of compressedSize bytes can
    // decode to; lengths read from a file beyond it are corrupt.
    static tgUInt8 maxUncompressedSize(tgUInt8 compressedSize);

private:
    unsigned char* data = nullptr;
    tgUInt8 dataSize = 0;
    tgInt4 swap = 0;
};

}  // namespace Tesselgrid_4
