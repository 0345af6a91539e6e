#include "tgPackedData.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "tgBaseMsgs.h"
#include "tgByteSwap.h"
#include "tgException.h"
#include "tgNameRef.h"
#include "tgPointArray.h"

namespace Tesselgrid_4 {

namespace {

// The layout of one integer form: where the length code and the sign flag
// sit in the first byte, how many magnitude bits the first byte carries, and
// the largest length code.
struct tgPackForm {
    tgUInt4 lenBits;   // width of the length field (from bit 1)
    tgUInt4 signBit;   // bit of the sign flag, 0 for unsigned forms
    tgUInt4 lowBits;   // magnitude bits in the first byte (at the top)
    tgUInt4 maxLen;    // largest length code
    const char* kind;  // name in the message for an invalid code
};

const tgPackForm int4Form = {3, 4, 3, 4, "Int4"};
const tgPackForm uint4Form = {3, 0, 4, 4, "UInt4"};
const tgPackForm int8Form = {4, 5, 2, 8, "Int8"};
const tgPackForm uint8Form = {4, 0, 3, 8, "UInt8"};

[[noreturn]] void badCode(const char* kind, unsigned long long code, bool wide)
{
    char text[128];
    if (wide) {
        std::snprintf(text, sizeof(text), "Unexpected %s packed data code: 0x%016llx", kind, code);
    } else {
        std::snprintf(text, sizeof(text), "Unexpected %s packed data code: 0x%08x", kind, unsigned(code));
    }
    throw tgError(tgcCorruptedBaseDatabase, text);
}

// A value or a count that would run past the readable bytes.
inline void need(tgUInt8 avail, tgUInt8 bytes)
{
    if (bytes > avail) {
        throw tgError(tgcCorruptedBaseTbl);
    }
}

// A value split into the sign flag, the divided flag and the stored
// magnitude (divided by the unit when it is a multiple of it).
struct tgPackParts {
    tgUInt4 s;
    tgUInt4 d;
    tgUInt8 m;
};

// The magnitude is taken in the value's own width, so the most negative
// value keeps its magnitude.
template <class T>
inline tgPackParts split(T value, tgUInt4 unit)
{
    using U = std::make_unsigned_t<T>;
    tgPackParts p;
    if constexpr (std::is_signed_v<T>) {
        p.s = value < 0 ? 1 : 0;
    } else {
        p.s = 0;
    }
    const U magnitude = p.s ? U(0) - U(value) : U(value);
    p.d = magnitude % unit == 0 ? 1 : 0;
    p.m = p.d ? magnitude / unit : magnitude;
    return p;
}

inline tgUInt4 pack(const tgPackForm& f, unsigned char* out, const tgPackParts& p)
{
    tgUInt4 len = 0;
    while (len < f.maxLen && (p.m >> (f.lowBits + 8 * len)) != 0) {
        len++;
    }
    out[0] = static_cast<unsigned char>(p.d | (len << 1) | (p.s << f.signBit) | ((p.m << (8 - f.lowBits)) & 0xFF));
    for (tgUInt4 k = 0; k < len; k++) {
        out[1 + k] = static_cast<unsigned char>(p.m >> (f.lowBits + 8 * k));
    }
    return len + 1;
}

inline tgUInt8 finish(tgUInt8 m, tgUInt4 d, tgUInt4 s, tgUInt4 unit)
{
    if (d) {
        m *= unit;
    }
    return s ? tgUInt8(0) - m : m;
}

// Reads one value of form f into value (the 64-bit pattern of the result)
// and returns the bytes consumed. The 32-bit forms carry at most a 32-bit
// magnitude; the flexible readers rely on that being assembled in 64 bits.
inline tgUInt4 unpack(const tgPackForm& f, tgUInt4 unit, const unsigned char* in, tgUInt8& value, tgUInt8 avail)
{
    need(avail, 1);
    const tgUInt4 codeBits = 1 + f.lenBits + (f.signBit ? 1 : 0);
    const tgUInt4 code = in[0] & ((1u << codeBits) - 1);
    const tgUInt4 len = (code >> 1) & ((1u << f.lenBits) - 1);
    const bool wide = f.maxLen > 4;
    if (len > f.maxLen) {
        badCode(f.kind, code, wide);
    }
    need(avail, len + 1);
    tgUInt8 m = tgUInt8(in[0]) >> (8 - f.lowBits);
    for (tgUInt4 k = 0; k < len; k++) {
        m |= tgUInt8(in[1 + k]) << (f.lowBits + 8 * k);
    }
    if (!wide) {
        m &= 0xFFFFFFFFull;
    }
    value = finish(m, code & 1, f.signBit ? (code >> f.signBit) & 1 : 0, unit);
    return len + 1;
}

// unpack into a typed value.
template <class T>
inline tgUInt4 unpackAs(const tgPackForm& f, tgUInt4 unit, const unsigned char* in, T& value, tgUInt8 avail)
{
    tgUInt8 v;
    const tgUInt4 n = unpack(f, unit, in, v, avail);
    value = T(v);
    return n;
}

// Escape forms of the flexible encodings: total length by the E field.
tgUInt4 escapeLength(tgUInt4 e)
{
    switch (e) {
    case 0:
        return 6;
    case 1:
        return 7;
    case 2:
        return 8;
    case 4:
        return 9;
    default:
        return 0;
    }
}

// The 32-bit form f while the magnitude fits 32 bits, else the escape form.
tgUInt4 packFlexible(const tgPackForm& f, unsigned char* out, const tgPackParts& p)
{
    if (p.m <= 0xFFFFFFFFull) {
        return pack(f, out, p);
    }
    const tgUInt4 e = p.m <= 0xFFFFFFFFFFull ? 0 : p.m <= 0xFFFFFFFFFFFFull ? 1 : p.m <= 0xFFFFFFFFFFFFFFull ? 2 : 4;
    const tgUInt4 len = escapeLength(e);
    out[0] = static_cast<unsigned char>(p.d | 0x0E | (p.s << 4) | (e << 5));
    for (tgUInt4 k = 0; k + 1 < len; k++) {
        out[1 + k] = static_cast<unsigned char>(p.m >> (8 * k));
    }
    return len;
}

// Reads a flexible value whose 32-bit form is f; an unsigned escape must
// not carry the sign flag.
template <class T>
tgUInt4 unpackFlexible(const tgPackForm& f, const char* kind, tgUInt4 unit, const unsigned char* in, T& value,
                       tgUInt8 avail)
{
    need(avail, 1);
    const tgUInt4 first = in[0];
    if ((first & 0x0E) != 0x0E) {
        return unpackAs(f, unit, in, value, avail);
    }
    const tgUInt4 len = !f.signBit && (first & 0x10) ? 0 : escapeLength(first >> 5);
    if (len == 0) {
        badCode(kind, first, true);
    }
    need(avail, len);
    tgUInt8 m = 0;
    for (tgUInt4 k = 0; k + 1 < len; k++) {
        m |= tgUInt8(in[1 + k]) << (8 * k);
    }
    value = T(finish(m, first & 1, f.signBit ? (first >> 4) & 1 : 0, unit));
    return len;
}

inline tgUInt4 readInt4(tgUInt4 unit, const unsigned char* in, tgInt4& value, tgUInt8 avail)
{
    return unpackAs(int4Form, unit, in, value, avail);
}

inline tgUInt4 readUInt4(tgUInt4 unit, const unsigned char* in, tgUInt4& value, tgUInt8 avail)
{
    return unpackAs(uint4Form, unit, in, value, avail);
}

inline tgUInt4 readFlexibleUInt8(tgUInt4 unit, const unsigned char* in, tgUInt8& value, tgUInt8 avail)
{
    return unpackFlexible(uint4Form, "FlexibleUInt8", unit, in, value, avail);
}

template <class T>
tgUInt4 readRawValue(const unsigned char* in, T& value, tgUInt8 avail)
{
    need(avail, sizeof(T));
    std::memcpy(&value, in, sizeof(T));
    return sizeof(T);
}

}  // namespace

tgUInt4 tgBasePackedData::writePackedInt4(unsigned char* out, tgInt4 value) const
{
    return pack(int4Form, out, split(value, unit));
}

tgUInt4 tgBasePackedData::readPackedInt4(const unsigned char* in, tgInt4& value, tgUInt8 avail) const
{
    return readInt4(unit, in, value, avail);
}

tgUInt4 tgBasePackedData::writePackedUInt4(unsigned char* out, tgUInt4 value) const
{
    return pack(uint4Form, out, split(value, unit));
}

tgUInt4 tgBasePackedData::readPackedUInt4(const unsigned char* in, tgUInt4& value, tgUInt8 avail) const
{
    return readUInt4(unit, in, value, avail);
}

tgUInt4 tgBasePackedData::writePackedInt8(unsigned char* out, tgInt8 value) const
{
    return pack(int8Form, out, split(value, unit));
}

tgUInt4 tgBasePackedData::readPackedInt8(const unsigned char* in, tgInt8& value, tgUInt8 avail) const
{
    return unpackAs(int8Form, unit, in, value, avail);
}

tgUInt4 tgBasePackedData::writePackedUInt8(unsigned char* out, tgUInt8 value) const
{
    return pack(uint8Form, out, split(value, unit));
}

tgUInt4 tgBasePackedData::readPackedUInt8(const unsigned char* in, tgUInt8& value, tgUInt8 avail) const
{
    return unpackAs(uint8Form, unit, in, value, avail);
}

tgUInt4 tgBasePackedData::writeFlexiblePackedInt8(unsigned char* out, tgInt8 value) const
{
    return packFlexible(int4Form, out, split(value, unit));
}

tgUInt4 tgBasePackedData::readFlexiblePackedInt8(const unsigned char* in, tgInt8& value, tgUInt8 avail) const
{
    return unpackFlexible(int4Form, "FlexibleInt8", unit, in, value, avail);
}

tgUInt4 tgBasePackedData::writeFlexiblePackedUInt8(unsigned char* out, tgUInt8 value) const
{
    return packFlexible(uint4Form, out, split(value, unit));
}

tgUInt4 tgBasePackedData::readFlexiblePackedUInt8(const unsigned char* in, tgUInt8& value, tgUInt8 avail) const
{
    return readFlexibleUInt8(unit, in, value, avail);
}

tgUInt4 tgBasePackedData::writePackedFloat(unsigned char* out, float value) const
{
    std::memcpy(out, &value, 4);
    return 4;
}

tgUInt4 tgBasePackedData::readPackedFloat(const unsigned char* in, float& value, tgUInt8 avail) const
{
    return readRawValue(in, value, avail);
}

tgUInt4 tgBasePackedData::writePackedDouble(unsigned char* out, double value) const
{
    std::memcpy(out, &value, 8);
    return 8;
}

tgUInt4 tgBasePackedData::readPackedDouble(const unsigned char* in, double& value, tgUInt8 avail) const
{
    return readRawValue(in, value, avail);
}

tgUInt4 tgBasePackedData::writePackedTime(unsigned char* out, long value) const
{
    return writePackedUInt8(out, tgUInt8(value));
}

tgUInt4 tgBasePackedData::readPackedTime(const unsigned char* in, long& value, tgUInt8 avail) const
{
    return unpackAs(uint8Form, unit, in, value, avail);
}

tgUInt4 tgBasePackedData::writePackedPoint(unsigned char* out, const tgPoint& p) const
{
    tgUInt4 n = writePackedInt4(out, p.x);
    return n + writePackedInt4(out + n, p.y);
}

tgUInt4 tgBasePackedData::readPackedPoint(const unsigned char* in, tgPoint& p, tgUInt8 avail) const
{
    tgInt4 x, y;
    tgUInt4 n = readInt4(unit, in, x, avail);
    n += readInt4(unit, in + n, y, avail - n);
    p = tgPoint(x, y);
    return n;
}

tgUInt4 tgBasePackedData::writePackedBox(unsigned char* out, const tgBox& b) const
{
    tgUInt4 n = writePackedPoint(out, b.lowerLeft);
    n += writePackedUInt4(out + n, tgUInt4(b.right()) - tgUInt4(b.left()));
    return n + writePackedUInt4(out + n, tgUInt4(b.top()) - tgUInt4(b.bottom()));
}

tgUInt4 tgBasePackedData::readPackedBox(const unsigned char* in, tgBox& b, tgUInt8 avail) const
{
    tgPoint ll;
    tgUInt4 w, h;
    tgUInt4 n = readPackedPoint(in, ll, avail);
    n += readUInt4(unit, in + n, w, avail - n);
    n += readUInt4(unit, in + n, h, avail - n);
    b = tgBox(ll, tgPoint(tgInt4(tgUInt4(ll.x) + w), tgInt4(tgUInt4(ll.y) + h)));
    return n;
}

tgUInt4 tgBasePackedData::writePackedPointArray(unsigned char* out, const tgPointArray& points, int orthogonal,
                                                int startWithY) const
{
    tgUInt4 count = points.getNumElements();
    if (count == 0) {
        return 0;
    }
    const tgPoint* p = points.getElements();
    tgUInt4 n = writePackedPoint(out, p[0]);
    bool changeY = startWithY != 0;
    for (tgUInt4 i = 1; i < count; i++) {
        tgInt4 dx = tgCoordSub(p[i].x, p[i - 1].x);
        tgInt4 dy = tgCoordSub(p[i].y, p[i - 1].y);
        if (orthogonal) {
            n += writePackedInt4(out + n, changeY ? dy : dx);
            changeY = !changeY;
        } else {
            n += writePackedInt4(out + n, dx);
            n += writePackedInt4(out + n, dy);
        }
    }
    return n;
}

tgUInt4 tgBasePackedData::readPackedPointArray(const unsigned char* in, tgPointArray& points, tgUInt4 count,
                                               int orthogonal, int startWithY) const
{
    return readPackedPointArray(in, points, count, orthogonal, startWithY, unbounded);
}

tgUInt4 tgBasePackedData::readPackedPointArray(const unsigned char* in, tgPointArray& points, tgUInt4 count,
                                               int orthogonal, int startWithY, tgUInt8 avail) const
{
    if (count == 0) {
        points.setNumElements(0);
        return 0;
    }
    // Every value takes at least one byte: a count that the bytes cannot
    // hold is corrupt and must not size the array.
    need(avail, orthogonal ? tgUInt8(count) + 1 : tgUInt8(count) * 2);
    if (points.getSize() < count) {
        points.setNumElements(0);
        points.resize(count);
    }
    points.setNumElements(count);
    tgPoint* p = points.getElements();
    tgUInt4 n = readPackedPoint(in, p[0], avail);
    bool changeY = startWithY != 0;
    for (tgUInt4 i = 1; i < count; i++) {
        tgInt4 d;
        n += readInt4(unit, in + n, d, avail - n);
        if (orthogonal) {
            p[i] = changeY ? tgPoint(p[i - 1].x, tgCoordAdd(p[i - 1].y, d)) : tgPoint(tgCoordAdd(p[i - 1].x, d), p[i - 1].y);
            changeY = !changeY;
        } else {
            tgInt4 dy;
            n += readInt4(unit, in + n, dy, avail - n);
            p[i] = tgPoint(tgCoordAdd(p[i - 1].x, d), tgCoordAdd(p[i - 1].y, dy));
        }
    }
    return n;
}

bool tgBasePackedData::fitsOrthogonalForm(const tgPointArray& points, int startWithY)
{
    const tgPoint* p = points.getElements();
    bool changeY = startWithY != 0;
    for (tgUInt4 i = 1; i < points.getNumElements(); i++) {
        if (changeY ? p[i].x != p[i - 1].x : p[i].y != p[i - 1].y) {
            return false;
        }
        changeY = !changeY;
    }
    return true;
}

void tgBasePackedData::choosePointArrayForm(const tgPointArray& points, int& orthogonal, int& startWithY)
{
    const tgPoint* p = points.getElements();
    int preferred = points.getNumElements() >= 2 && p[0].x == p[1].x ? 1 : 0;
    for (int swy : {preferred, 1 - preferred}) {
        if (fitsOrthogonalForm(points, swy)) {
            orthogonal = 1;
            startWithY = swy;
            return;
        }
    }
    orthogonal = 0;
    startWithY = 0;
}

tgUInt4 tgBasePackedData::writePackedRef(unsigned char* out, const tgInternalNameRef& r) const
{
    return writePackedUInt4(out, r.getValue());
}

tgUInt4 tgBasePackedData::writePackedRef(unsigned char* out, const tgNameRef& r) const
{
    return writePackedUInt4(out, r.getValue());
}

tgUInt4 tgBasePackedData::writePackedRef(unsigned char* out, const tgStringRef& r) const
{
    return writeFlexiblePackedUInt8(out, r.getValue());
}

tgUInt4 tgBasePackedData::writePackedRef(unsigned char* out, const tgStringNameRef& r) const
{
    return writeFlexiblePackedUInt8(out, r.getValue());
}

namespace {

// Name references as UInt4, string references as flexible UInt8.
template <class R>
tgUInt4 readRefValue(tgUInt4 unit, const unsigned char* in, R& r, tgUInt8 avail)
{
    typename R::ValueType v;
    tgUInt4 n;
    if constexpr (sizeof(v) == 8) {
        n = readFlexibleUInt8(unit, in, v, avail);
    } else {
        n = readUInt4(unit, in, v, avail);
    }
    r.setValue(v);
    return n;
}

}  // namespace

tgUInt4 tgBasePackedData::readPackedRef(const unsigned char* in, tgInternalNameRef& r, tgUInt8 avail) const
{
    return readRefValue(unit, in, r, avail);
}

tgUInt4 tgBasePackedData::readPackedRef(const unsigned char* in, tgNameRef& r, tgUInt8 avail) const
{
    return readRefValue(unit, in, r, avail);
}

tgUInt4 tgBasePackedData::readPackedRef(const unsigned char* in, tgStringRef& r, tgUInt8 avail) const
{
    return readRefValue(unit, in, r, avail);
}

tgUInt4 tgBasePackedData::readPackedRef(const unsigned char* in, tgStringNameRef& r, tgUInt8 avail) const
{
    return readRefValue(unit, in, r, avail);
}

namespace {

tgUInt4 writeRef4(unsigned char* out, tgUInt4 v)
{
    std::memcpy(out, &v, 4);
    return 4;
}

tgUInt4 writeRef8(unsigned char* out, tgUInt8 v, int longForm)
{
    if (longForm) {
        std::memcpy(out, &v, 8);
        return 8;
    }
    return writeRef4(out, tgUInt4(v));
}

tgUInt4 readRef4(int swap, const unsigned char* in, tgUInt4& v)
{
    std::memcpy(&v, in, 4);
    if (swap) {
        v = tgByteSwap4(v);
    }
    return 4;
}

// noneWidens: a short 0xFFFFFFFF reads as the 64-bit none value.
tgUInt4 readRef8(int swap, const unsigned char* in, tgUInt8& v, int longForm, bool noneWidens)
{
    if (longForm) {
        std::memcpy(&v, in, 8);
        if (swap) {
            v = tgByteSwap8(v);
        }
        return 8;
    }
    tgUInt4 s;
    readRef4(swap, in, s);
    v = noneWidens && s == 0xFFFFFFFFu ? ~tgUInt8(0) : tgUInt8(s);
    return 4;
}

}  // namespace

tgUInt4 tgBasePackedData::writeRef(unsigned char* out, const tgInternalNameRef& r, int) const
{
    return writeRef4(out, r.getValue());
}

tgUInt4 tgBasePackedData::writeRef(unsigned char* out, const tgNameRef& r, int) const
{
    return writeRef4(out, r.getValue());
}

tgUInt4 tgBasePackedData::writeRef(unsigned char* out, const tgStringRef& r, int longForm) const
{
    return writeRef8(out, r.getValue(), longForm);
}

tgUInt4 tgBasePackedData::writeRef(unsigned char* out, const tgStringNameRef& r, int longForm) const
{
    return writeRef8(out, r.getValue(), longForm);
}

tgUInt4 tgBasePackedData::readRef(int swap, const unsigned char* in, tgInternalNameRef& r, int) const
{
    tgUInt4 v;
    tgUInt4 n = readRef4(swap, in, v);
    r.setValue(v);
    return n;
}

tgUInt4 tgBasePackedData::readRef(int swap, const unsigned char* in, tgNameRef& r, int) const
{
    tgUInt4 v;
    tgUInt4 n = readRef4(swap, in, v);
    r.setValue(v);
    return n;
}

tgUInt4 tgBasePackedData::readRef(int swap, const unsigned char* in, tgStringRef& r, int longForm) const
{
    tgUInt8 v;
    tgUInt4 n = readRef8(swap, in, v, longForm, false);
    r.setValue(v);
    return n;
}

tgUInt4 tgBasePackedData::readRef(int swap, const unsigned char* in, tgStringNameRef& r, int longForm) const
{
    tgUInt8 v;
    tgUInt4 n = readRef8(swap, in, v, longForm, true);
    r.setValue(v);
    return n;
}

// ---- tgPackedData

void tgPackedData::putRaw(tgUInt4& offset, const void* from, tgUInt8 bytes)
{
    if (bytes > remaining(offset)) {
        throw tgError(tgcInternalError, "offset + n <= size", __FILE__, __LINE__);
    }
    if (bytes) {
        std::memcpy(buffer + offset, from, bytes);
    }
    offset = tgUInt4(offset + tgAlignUp(bytes, 4));
}

void tgPackedData::getRaw(tgUInt4& offset, void* to, tgUInt8 bytes, tgUInt4 swapUnit) const
{
    need(remaining(offset), bytes);
    if (bytes) {
        std::memcpy(to, buffer + offset, bytes);
    }
    if (swap && swapUnit > 1) {
        unsigned char* b = static_cast<unsigned char*>(to);
        for (tgUInt8 i = 0; i < bytes; i += swapUnit) {
            switch (swapUnit) {
            case 2: {
                tgUInt2 v;
                std::memcpy(&v, b + i, 2);
                v = tgByteSwap2(v);
                std::memcpy(b + i, &v, 2);
                break;
            }
            case 4: {
                tgUInt4 v;
                std::memcpy(&v, b + i, 4);
                v = tgByteSwap4(v);
                std::memcpy(b + i, &v, 4);
                break;
            }
            default: {
                tgUInt8 v;
                std::memcpy(&v, b + i, 8);
                v = tgByteSwap8(v);
                std::memcpy(b + i, &v, 8);
                break;
            }
            }
        }
    }
    offset = tgUInt4(offset + tgAlignUp(bytes, 4));
}

template <class R>
void tgPackedData::writeRefAt(tgUInt4& offset, const R& r, int longForm)
{
    unsigned char tmp[8];
    tgUInt4 n = tgBasePackedData::writeRef(tmp, r, longForm);
    if (n > remaining(offset)) {
        throw tgError(tgcInternalError, "offset + n <= size", __FILE__, __LINE__);
    }
    std::memcpy(buffer + offset, tmp, n);
    offset += n;
}

template <class R>
void tgPackedData::readRefAt(tgUInt4& offset, R& r, int longForm) const
{
    tgUInt4 n = sizeof(typename R::ValueType) == 8 && longForm ? 8 : 4;
    need(remaining(offset), n);
    offset += tgBasePackedData::readRef(swap, buffer + offset, r, longForm);
}

template <class R>
void tgPackedData::writePackedRefAt(tgUInt4& offset, const R& r)
{
    unsigned char tmp[16];
    tgUInt4 n = tgBasePackedData::writePackedRef(tmp, r);
    if (n > remaining(offset)) {
        throw tgError(tgcInternalError, "offset + n <= size", __FILE__, __LINE__);
    }
    std::memcpy(buffer + offset, tmp, n);
    offset += n;
}

template <class R>
void tgPackedData::readPackedRefAt(tgUInt4& offset, R& r) const
{
    offset += tgBasePackedData::readPackedRef(buffer + offset, r, remaining(offset));
}

void tgPackedData::writeRef(tgUInt4& offset, const tgInternalNameRef& r, int longForm) { writeRefAt(offset, r, longForm); }
void tgPackedData::writeRef(tgUInt4& offset, const tgNameRef& r, int longForm) { writeRefAt(offset, r, longForm); }
void tgPackedData::writeRef(tgUInt4& offset, const tgStringRef& r, int longForm) { writeRefAt(offset, r, longForm); }
void tgPackedData::writeRef(tgUInt4& offset, const tgStringNameRef& r, int longForm) { writeRefAt(offset, r, longForm); }
void tgPackedData::readRef(tgUInt4& offset, tgInternalNameRef& r, int longForm) const { readRefAt(offset, r, longForm); }
void tgPackedData::readRef(tgUInt4& offset, tgNameRef& r, int longForm) const { readRefAt(offset, r, longForm); }
void tgPackedData::readRef(tgUInt4& offset, tgStringRef& r, int longForm) const { readRefAt(offset, r, longForm); }
void tgPackedData::readRef(tgUInt4& offset, tgStringNameRef& r, int longForm) const { readRefAt(offset, r, longForm); }

void tgPackedData::writePackedRef(tgUInt4& offset, const tgInternalNameRef& r) { writePackedRefAt(offset, r); }
void tgPackedData::writePackedRef(tgUInt4& offset, const tgNameRef& r) { writePackedRefAt(offset, r); }
void tgPackedData::writePackedRef(tgUInt4& offset, const tgStringRef& r) { writePackedRefAt(offset, r); }
void tgPackedData::writePackedRef(tgUInt4& offset, const tgStringNameRef& r) { writePackedRefAt(offset, r); }
void tgPackedData::readPackedRef(tgUInt4& offset, tgInternalNameRef& r) const { readPackedRefAt(offset, r); }
void tgPackedData::readPackedRef(tgUInt4& offset, tgNameRef& r) const { readPackedRefAt(offset, r); }
void tgPackedData::readPackedRef(tgUInt4& offset, tgStringRef& r) const { readPackedRefAt(offset, r); }
void tgPackedData::readPackedRef(tgUInt4& offset, tgStringNameRef& r) const { readPackedRefAt(offset, r); }

#define TG_PACKED_ARRAY_OPS(Name, T, elemSize, swapUnit)                               \
    static_assert(sizeof(T) == elemSize, "stored element size");                       \
    void tgPackedData::write##Name(tgUInt4& offset, tgUInt4 n, const T* values)       \
    {                                                                                  \
        putRaw(offset, values, tgUInt8(n) * elemSize);                                 \
    }                                                                                  \
    void tgPackedData::read##Name(tgUInt4& offset, tgUInt4 n, T* values) const        \
    {                                                                                  \
        getRaw(offset, values, tgUInt8(n) * elemSize, swapUnit);                       \
    }

TG_PACKED_ARRAYS(TG_PACKED_ARRAY_OPS)

}  // namespace Tesselgrid_4
