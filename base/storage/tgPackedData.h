// Packed integers: a first byte with flags and a length code followed by 0
// to 8 bytes, least significant first, so that the form does not depend on
// the machine's byte order. A value whose magnitude is a multiple of the
// packing unit (100 unless the owner says otherwise) is stored divided by it.
// Points, boxes, point arrays and name and string references are built from
// these forms; floats and doubles are their bytes in memory order.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgPoint;
class tgBox;
class tgPointArray;
class tgNameRef;
class tgInternalNameRef;
class tgStringRef;
class tgStringNameRef;

// Every packer writes at the given pointer (at most 5 bytes for the 32-bit
// forms, 9 for the 64-bit forms, 10 for a point, 20 for a box, 10 plus 5 per
// further point of an orthogonal point array or 10 per further point of any
// other) and returns the bytes written; every unpacker stores the value and
// returns the bytes consumed. An unpacker that meets an invalid code raises
// base error 253.
//
// Every unpacker also comes with a trailing avail argument: the number of
// bytes readable at the pointer. Those check each value against it and raise
// base error 254 instead of reading past the end; the point-array reader
// checks the point count against avail before it sizes the array. Readers of
// data from files use these.
class tgBasePackedData {
public:
    // A unit of 0 is taken as 1.
    explicit tgBasePackedData(tgUInt4 unit = 100) : unit(unit ? unit : 1) {}

    tgUInt4 getUnit() const { return unit; }

    // The scalar forms, one writer and two readers each. Flexible Int8 and
    // UInt8: the 32-bit forms while the magnitude fits 32 bits, else an
    // escape first byte and 5 to 8 bytes of the magnitude. Float and double:
    // the value's bytes in memory order, both ways, so that every value (NaN
    // payloads included) reads back as written on the same machine; data of
    // the other byte order is reversed by its reader. Time: the unsigned
    // 64-bit form of the value.
#define TG_PACKED_SCALARS(X)                                      \
    X(writePackedInt4, readPackedInt4, tgInt4)                    \
    X(writePackedUInt4, readPackedUInt4, tgUInt4)                 \
    X(writePackedInt8, readPackedInt8, tgInt8)                    \
    X(writePackedUInt8, readPackedUInt8, tgUInt8)                 \
    X(writeFlexiblePackedInt8, readFlexiblePackedInt8, tgInt8)    \
    X(writeFlexiblePackedUInt8, readFlexiblePackedUInt8, tgUInt8) \
    X(writePackedFloat, readPackedFloat, float)                   \
    X(writePackedDouble, readPackedDouble, double)                \
    X(writePackedTime, readPackedTime, long)
#define TG_PACKED_SCALAR_DECL(W, R, T)                                             \
    tgUInt4 W(unsigned char* out, T value) const;                                  \
    tgUInt4 R(const unsigned char* in, T& value, tgUInt8 avail) const;             \
    tgUInt4 R(const unsigned char* in, T& value) const { return R(in, value, unbounded); }
    TG_PACKED_SCALARS(TG_PACKED_SCALAR_DECL)
#undef TG_PACKED_SCALAR_DECL

    // Int4 of x, then of y.
    tgUInt4 writePackedPoint(unsigned char* out, const tgPoint& p) const;
    tgUInt4 readPackedPoint(const unsigned char* in, tgPoint& p) const { return readPackedPoint(in, p, unbounded); }
    tgUInt4 readPackedPoint(const unsigned char* in, tgPoint& p, tgUInt8 avail) const;
    // Int4 of the lower-left x and y, UInt4 of the width and the height
    // (32-bit differences, so every box, inverted ones too, reads back).
    tgUInt4 writePackedBox(unsigned char* out, const tgBox& b) const;
    tgUInt4 readPackedBox(const unsigned char* in, tgBox& b) const { return readPackedBox(in, b, unbounded); }
    tgUInt4 readPackedBox(const unsigned char* in, tgBox& b, tgUInt8 avail) const;

    // The first point, then per further point the Int4 of dx and of dy; or,
    // with the orthogonal flag, one Int4 per further point: the change of y
    // for the second point when startWithY is set (else of x), alternating
    // after that. The orthogonal form is exact only for arrays that
    // fitsOrthogonalForm accepts. An empty array writes nothing.
    tgUInt4 writePackedPointArray(unsigned char* out, const tgPointArray& points, int orthogonal,
                                  int startWithY) const;
    // Makes points hold exactly count points (storage of exactly count when
    // it is smaller) and reads them. A count of 0 empties the array and
    // reads nothing.
    tgUInt4 readPackedPointArray(const unsigned char* in, tgPointArray& points, tgUInt4 count, int orthogonal,
                                 int startWithY) const;
    tgUInt4 readPackedPointArray(const unsigned char* in, tgPointArray& points, tgUInt4 count, int orthogonal,
                                 int startWithY, tgUInt8 avail) const;
    // Whether the orthogonal form with the given start flag gives back
    // exactly these points: every segment changes only the coordinate that
    // the form stores for it (zero-length segments fit either way).
    static bool fitsOrthogonalForm(const tgPointArray& points, int startWithY);
    // Flags under which points pack exactly: the orthogonal form when it
    // fits (start-with-y first tried when the first two points share x),
    // the general form otherwise.
    static void choosePointArrayForm(const tgPointArray& points, int& orthogonal, int& startWithY);

    // Name references as UInt4, string references as flexible UInt8.
#define TG_PACKED_REF_DECL(R)                                                      \
    tgUInt4 writePackedRef(unsigned char* out, const R& r) const;                  \
    tgUInt4 readPackedRef(const unsigned char* in, R& r, tgUInt8 avail) const;     \
    tgUInt4 readPackedRef(const unsigned char* in, R& r) const { return readPackedRef(in, r, unbounded); }
    TG_PACKED_REF_DECL(tgInternalNameRef)
    TG_PACKED_REF_DECL(tgNameRef)
    TG_PACKED_REF_DECL(tgStringRef)
    TG_PACKED_REF_DECL(tgStringNameRef)
#undef TG_PACKED_REF_DECL

    // Unpacked references in memory order: name references 4 bytes; string
    // references 8 bytes with longForm, else their low 4 bytes. Reading
    // reverses the bytes when swap is set; a short string reference is
    // widened with zeros, except that a short string-name reference of
    // 0xFFFFFFFF reads as none (all ones).
    tgUInt4 writeRef(unsigned char* out, const tgInternalNameRef& r, int longForm) const;
    tgUInt4 writeRef(unsigned char* out, const tgNameRef& r, int longForm) const;
    tgUInt4 writeRef(unsigned char* out, const tgStringRef& r, int longForm) const;
    tgUInt4 writeRef(unsigned char* out, const tgStringNameRef& r, int longForm) const;
    tgUInt4 readRef(int swap, const unsigned char* in, tgInternalNameRef& r, int longForm) const;
    tgUInt4 readRef(int swap, const unsigned char* in, tgNameRef& r, int longForm) const;
    tgUInt4 readRef(int swap, const unsigned char* in, tgStringRef& r, int longForm) const;
    tgUInt4 readRef(int swap, const unsigned char* in, tgStringNameRef& r, int longForm) const;

private:
    // Bytes readable by the readers without a bound.
    static constexpr tgUInt8 unbounded = ~tgUInt8(0);

    tgUInt4 unit;
};

// Packed data over a caller's buffer: every operation takes an offset into
// the buffer and advances it past the bytes used. Readers raise base error
// 254 rather than read past the buffer's size, before they use a count;
// writers raise base error 132 rather than write past it. Arrays are copied
// in memory order; readers reverse every element (every coordinate of
// points and boxes) when the swap flag is set; arrays of 1- and 2-byte
// elements are followed by pad bytes up to a multiple of 4, which are
// skipped, not written.
class tgPackedData : public tgBasePackedData {
public:
    tgPackedData() : tgBasePackedData(100), buffer(nullptr), size(0), swap(0) {}
    tgPackedData(unsigned char* buffer, tgUInt4 size) : tgBasePackedData(100), buffer(buffer), size(size), swap(0) {}
    tgPackedData(unsigned char* buffer, tgUInt4 size, tgUInt4 unit, int swap)
        : tgBasePackedData(unit), buffer(buffer), size(size), swap(swap)
    {
    }

    unsigned char* getBuffer() const { return buffer; }
    tgUInt4 getSize() const { return size; }
    int getSwap() const { return swap; }
    void setBuffer(unsigned char* newBuffer, tgUInt4 newSize)
    {
        buffer = newBuffer;
        size = newSize;
    }
    void setSwap(int newSwap) { swap = newSwap; }

    using tgBasePackedData::readPackedRef;
    using tgBasePackedData::readRef;
    using tgBasePackedData::writePackedRef;
    using tgBasePackedData::writeRef;

    void writeRef(tgUInt4& offset, const tgInternalNameRef& r, int longForm);
    void writeRef(tgUInt4& offset, const tgNameRef& r, int longForm);
    void writeRef(tgUInt4& offset, const tgStringRef& r, int longForm);
    void writeRef(tgUInt4& offset, const tgStringNameRef& r, int longForm);
    void readRef(tgUInt4& offset, tgInternalNameRef& r, int longForm) const;
    void readRef(tgUInt4& offset, tgNameRef& r, int longForm) const;
    void readRef(tgUInt4& offset, tgStringRef& r, int longForm) const;
    void readRef(tgUInt4& offset, tgStringNameRef& r, int longForm) const;

    void writePackedRef(tgUInt4& offset, const tgInternalNameRef& r);
    void writePackedRef(tgUInt4& offset, const tgNameRef& r);
    void writePackedRef(tgUInt4& offset, const tgStringRef& r);
    void writePackedRef(tgUInt4& offset, const tgStringNameRef& r);
    void readPackedRef(tgUInt4& offset, tgInternalNameRef& r) const;
    void readPackedRef(tgUInt4& offset, tgNameRef& r) const;
    void readPackedRef(tgUInt4& offset, tgStringRef& r) const;
    void readPackedRef(tgUInt4& offset, tgStringNameRef& r) const;

    // The raw arrays: name, element type, element size in bytes, and the unit
    // whose bytes a swapped reader reverses (each coordinate of points and
    // boxes).
#define TG_PACKED_ARRAYS(X)           \
    X(ByteArray, unsigned char, 1, 1) \
    X(Int2Array, tgInt2, 2, 2)        \
    X(UInt2Array, tgUInt2, 2, 2)      \
    X(Int4Array, tgInt4, 4, 4)        \
    X(UInt4Array, tgUInt4, 4, 4)      \
    X(FloatArray, float, 4, 4)        \
    X(Int8Array, tgInt8, 8, 8)        \
    X(UInt8Array, tgUInt8, 8, 8)      \
    X(DoubleArray, double, 8, 8)      \
    X(PointArray, tgPoint, 8, 4)      \
    X(BoxArray, tgBox, 16, 4)
#define TG_PACKED_ARRAY_DECL(Name, T, elemSize, swapUnit)            \
    void write##Name(tgUInt4& offset, tgUInt4 n, const T* values); \
    void read##Name(tgUInt4& offset, tgUInt4 n, T* values) const;
    TG_PACKED_ARRAYS(TG_PACKED_ARRAY_DECL)
#undef TG_PACKED_ARRAY_DECL

private:
    // Copies bytes in at offset after checking the room (132) and advances
    // offset past them and the padding to a multiple of 4.
    void putRaw(tgUInt4& offset, const void* from, tgUInt8 bytes);
    // Checks that bytes remain (254), copies them out, reverses each
    // swapUnit-byte element when the data is swapped and advances offset.
    void getRaw(tgUInt4& offset, void* to, tgUInt8 bytes, tgUInt4 swapUnit) const;
    // Bytes left at offset (0 past the end).
    tgUInt8 remaining(tgUInt4 offset) const { return offset < size ? size - offset : 0; }
    template <class R>
    void writeRefAt(tgUInt4& offset, const R& r, int longForm);
    template <class R>
    void readRefAt(tgUInt4& offset, R& r, int longForm) const;
    template <class R>
    void writePackedRefAt(tgUInt4& offset, const R& r);
    template <class R>
    void readPackedRefAt(tgUInt4& offset, R& r) const;

    unsigned char* buffer;
    tgUInt4 size;
    int swap;
};

}  // namespace Tesselgrid_4
