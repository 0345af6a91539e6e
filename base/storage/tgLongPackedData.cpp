#include "tgLongPackedData.h"

#include <cstring>

#include "tgByteSwap.h"
#include "tgCommonZlib.h"
#include "tgException.h"
#include "tgMemory.h"
#include "tgRangeType.h"

namespace Tesselgrid_4 {

namespace {

template <class T>
T loadValue(const unsigned char* p, int swap) {
    T v;
    std::memcpy(&v, p, sizeof v);
    if (!swap) return v;
    if constexpr (sizeof(T) == 2) return tgByteSwap2(v);
    if constexpr (sizeof(T) == 4) return tgByteSwap4(v);
    if constexpr (sizeof(T) == 8) return tgByteSwap8(v);
}

}  // namespace

tgUInt2 tgLongPackedData::readUInt2(tgUInt8& offset) const {
    tgUInt2 v = loadValue<tgUInt2>(data + offset, swap);
    offset += 2;
    return v;
}

tgUInt4 tgLongPackedData::readUInt4(tgUInt8& offset) const {
    tgUInt4 v = loadValue<tgUInt4>(data + offset, swap);
    offset += 4;
    return v;
}

tgUInt8 tgLongPackedData::readUInt8(tgUInt8& offset) const {
    tgUInt8 v = loadValue<tgUInt8>(data + offset, swap);
    offset += 8;
    return v;
}

void tgLongPackedData::writeUInt2(tgUInt8& offset, tgUInt2 value) const {
    std::memcpy(data + offset, &value, 2);
    offset += 2;
}

void tgLongPackedData::writeUInt4(tgUInt8& offset, tgUInt4 value) const {
    std::memcpy(data + offset, &value, 4);
    offset += 4;
}

void tgLongPackedData::writeUInt8(tgUInt8& offset, tgUInt8 value) const {
    std::memcpy(data + offset, &value, 8);
    offset += 8;
}

void tgLongPackedData::writeRange(tgUInt8& offset, tgInt4 type, tgUInt8 lower, tgUInt8 upper) const {
    writeUInt4(offset, static_cast<tgUInt4>(type));
    tgUInt8 first = lower, second = upper;
    if (type <= 1) {
        first = second = upper;
    } else if (type <= 3) {
        second = lower;
    }
    offset = tgAlignUp(offset, 8);
    writeUInt8(offset, first);
    writeUInt8(offset, second);
}

void tgLongPackedData::readRange(tgUInt8& offset, tgInt4& type, tgUInt8& lower, tgUInt8& upper) const {
    tgInt4 t = static_cast<tgInt4>(readUInt4(offset));
    offset = tgAlignUp(offset, 8);
    tgUInt8 first = readUInt8(offset);
    tgUInt8 second = readUInt8(offset);
    if (t <= 3) {
        second = first;
    } else if (second < first) {
        throw tgError(151);
    }
    type = t;
    lower = first;
    upper = second;
}

void tgLongPackedData::write(tgUInt8& offset, const tgUInt8Range& range) const {
    writeRange(offset, range.type, range.lower, range.upper);
}

void tgLongPackedData::read(tgUInt8& offset, tgUInt8Range& range) const {
    readRange(offset, range.type, range.lower, range.upper);
}

tgUInt8 tgLongPackedData::compressBound(tgUInt8 size) {
    return tgCommonZlib::compressBound(size);
}

tgUInt8 tgLongPackedData::maxUncompressedSize(tgUInt8 compressedSize) {
    // deflate never expands better than 1032:1; the zlib header, trailer and
    // final block take a few bytes of every stream.
    if (compressedSize > (tgNullIndex8 - 64) / 1032) return tgNullIndex8;
    return compressedSize * 1032 + 64;
}

void tgLongPackedData::writeCompressed(tgUInt8& offset, tgUInt8 size, tgUInt8& compressedSize,
                                       const unsigned char* source, int level) const {
    unsigned long destLen = tgCommonZlib::compressBound(size);
    int rc = tgCommonZlib::compress2(data + offset, &destLen, source, size, level);
    if (rc != 0) {
        tgString expr;
        expr.format("compress2 of %llu bytes at level %d returned %d", (unsigned long long)size, level, rc);
        throw tgError(132, (const char*)expr, "tgLongPackedData", __LINE__);
    }
    compressedSize = destLen;
    offset += destLen;
}

void tgLongPackedData::readCompressed(tgUInt8& offset, tgUInt8 size, tgUInt8 compressedSize,
                                      unsigned char* target) const {
    unsigned long destLen = size;
    int rc = tgCommonZlib::uncompress(target, &destLen, data + offset, compressedSize);
    if (rc != 0 || destLen != size) throw tgError(254);
    offset += compressedSize;
}

}  // namespace Tesselgrid_4
