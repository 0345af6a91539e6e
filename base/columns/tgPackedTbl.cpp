#include "tgPackedTbl.h"

#include <bit>
#include <cstring>

#include "tgByteSwap.h"
#include "tgLongMapMemoryLoc.h"
#include "tgNameRef.h"
#include "tgPointArray.h"

namespace Tesselgrid_4 {

namespace {

// Values are kept in network byte order.
template <class V>
inline V toBigEndian(V v)
{
    if constexpr (std::endian::native == std::endian::little) {
        unsigned char b[sizeof(V)];
        std::memcpy(b, &v, sizeof(V));
        for (size_t i = 0; i < sizeof(V) / 2; i++) {
            const unsigned char t = b[i];
            b[i] = b[sizeof(V) - 1 - i];
            b[sizeof(V) - 1 - i] = t;
        }
        std::memcpy(&v, b, sizeof(V));
    }
    return v;
}

template <class V>
inline tgUInt4 putBigEndian(unsigned char* out, V v)
{
    const V b = toBigEndian(v);
    std::memcpy(out, &b, sizeof(V));
    return sizeof(V);
}

template <class V>
inline V getBigEndian(const unsigned char* in)
{
    V v;
    std::memcpy(&v, in, sizeof(V));
    return toBigEndian(v);
}

}  // namespace

tgUInt4 tgPackedTbl::addInt4(tgInt4 v)
{
    return append(9, [&](unsigned char* p) { return packer.writePackedInt4(p, v); });
}

tgUInt4 tgPackedTbl::addUInt4(tgUInt4 v)
{
    return append(9, [&](unsigned char* p) { return packer.writePackedUInt4(p, v); });
}

tgUInt4 tgPackedTbl::addInt8(tgInt8 v)
{
    return append(9, [&](unsigned char* p) { return packer.writePackedInt8(p, v); });
}

tgUInt4 tgPackedTbl::addUInt8(tgUInt8 v)
{
    return append(9, [&](unsigned char* p) { return packer.writePackedUInt8(p, v); });
}

tgUInt4 tgPackedTbl::addFlexibleUInt8(tgUInt8 v)
{
    return append(9, [&](unsigned char* p) { return packer.writeFlexiblePackedUInt8(p, v); });
}

// Floats and doubles use the one packed form of the packed encodings, so a
// value written here unpacks to itself wherever packed data is read.
tgUInt4 tgPackedTbl::addFloat(float v)
{
    return append(9, [&](unsigned char* p) { return packer.writePackedFloat(p, v); });
}

tgUInt4 tgPackedTbl::addDouble(double v)
{
    return append(9, [&](unsigned char* p) { return packer.writePackedDouble(p, v); });
}

tgUInt4 tgPackedTbl::addTime(long v)
{
    return append(9, [&](unsigned char* p) { return packer.writePackedTime(p, v); });
}

tgUInt4 tgPackedTbl::addPoint(const tgPoint& pt)
{
    return append(18, [&](unsigned char* p) { return packer.writePackedPoint(p, pt); });
}

tgUInt4 tgPackedTbl::addBox(const tgBox& b)
{
    return append(36, [&](unsigned char* p) { return packer.writePackedBox(p, b); });
}

tgUInt4 tgPackedTbl::addPointArray(const tgPointArray& points, int orthogonal, int startWithY)
{
    const tgUInt8 reserve = 18 * tgUInt8(points.getNumElements());
    return append(tgUInt4(reserve),
                  [&](unsigned char* p) { return packer.writePackedPointArray(p, points, orthogonal, startWithY); });
}

tgUInt4 tgPackedTbl::addUnpackedUInt4(tgUInt4 v)
{
    return append(4, [&](unsigned char* p) { return putBigEndian(p, v); });
}

tgUInt4 tgPackedTbl::addRef(const tgInternalNameRef& r)
{
    return append(9, [&](unsigned char* p) { return packer.writePackedRef(p, r); });
}

tgUInt4 tgPackedTbl::addRef(const tgNameRef& r)
{
    return append(9, [&](unsigned char* p) { return packer.writePackedRef(p, r); });
}

tgUInt4 tgPackedTbl::addRef(const tgStringRef& r)
{
    return append(9, [&](unsigned char* p) { return packer.writePackedRef(p, r); });
}

tgUInt4 tgPackedTbl::addRef(const tgStringNameRef& r)
{
    return append(9, [&](unsigned char* p) { return packer.writePackedRef(p, r); });
}

float tgPackedTbl::getFloat(tgUInt4& offset) const
{
    float v;
    offset += packer.readPackedFloat(getPtr(offset), v);
    return v;
}

double tgPackedTbl::getDouble(tgUInt4& offset) const
{
    double v;
    offset += packer.readPackedDouble(getPtr(offset), v);
    return v;
}

tgUInt4 tgPackedTbl::getUnpackedUInt4(tgUInt4& offset) const
{
    const tgUInt4 v = getBigEndian<tgUInt4>(getPtr(offset));
    offset += 4;
    return v;
}

tgUInt8 tgPackedTbl::calcDiskSize() const
{
    return tgByteTbl::calcDiskSize() + (getAllocatedSize() ? 4 : 0);
}

void tgPackedTbl::write(tgLongMapMemoryLoc& loc) const
{
    tgByteTbl::write(loc);
    if (getAllocatedSize()) {
        loc.writeUInt4(packer.getUnit());
    }
}

void tgPackedTbl::read(tgLongMapMemoryLoc& loc)
{
    tgByteTbl::read(loc);
    if (getAllocatedSize()) {
        packer = tgBasePackedData(loc.readUInt4());
    }
}

}  // namespace Tesselgrid_4
