// Packed integers: a first byte with flags and a length code followed by 0
// to 8 bytes, least significant first, so that the form does not depend on
// the machine's byte order. A value whose magnitude is a multiple of the
// packing unit (100 unless the owner says otherwise) is stored divided by it.
// Points, boxes, point arrays and name and string references are built from
// these forms; floats and doubles are their bytes in memory order.
#ifndef TG_PACKEDDATA_H
#define TG_PACKEDDATA_H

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

    tgUInt4 writePackedInt4(unsigned char* out, tgInt4 value) const;
    tgUInt4 readPackedInt4(const unsigned char* in, tgInt4& value) const;
    tgUInt4 readPackedInt4(const unsigned char* in, tgInt4& value, tgUInt8 avail) const;
    tgUInt4 writePackedUInt4(unsigned char* out, tgUInt4 value) const;
    tgUInt4 readPackedUInt4(const unsigned char* in, tgUInt4& value) const;
    tgUInt4 readPackedUInt4(const unsigned char* in, tgUInt4& value, tgUInt8 avail) const;
    tgUInt4 writePackedInt8(unsigned char* out, tgInt8 value) const;
    tgUInt4 readPackedInt8(const unsigned char* in, tgInt8& value) const;
    tgUInt4 readPackedInt8(const unsigned char* in, tgInt8& value, tgUInt8 avail) const;
    tgUInt4 writePackedUInt8(unsigned char* out, tgUInt8 value) const;
    tgUInt4 readPackedUInt8(const unsigned char* in, tgUInt8& value) const;
    tgUInt4 readPackedUInt8(const unsigned char* in, tgUInt8& value, tgUInt8 avail) const;
    // The 32-bit forms while the magnitude fits 32 bits, else an escape
    // first byte and 5 to 8 bytes of the magnitude.
    tgUInt4 writeFlexiblePackedInt8(unsigned char* out, tgInt8 value) const;
    tgUInt4 readFlexiblePackedInt8(const unsigned char* in, tgInt8& value) const;
    tgUInt4 readFlexiblePackedInt8(const unsigned char* in, tgInt8& value, tgUInt8 avail) const;
    tgUInt4 writeFlexiblePackedUInt8(unsigned char* out, tgUInt8 value) const;
    tgUInt4 readFlexiblePackedUInt8(const unsigned char* in, tgUInt8& value) const;
    tgUInt4 readFlexiblePackedUInt8(const unsigned char* in, tgUInt8& value, tgUInt8 avail) const;
    // The value's bytes in memory order, both ways, so that every value
    // (NaN payloads included) reads back as written on the same machine;
    // data of the other byte order is reversed by its reader.
    tgUInt4 writePackedFloat(unsigned char* out, float value) const;
    tgUInt4 readPackedFloat(const unsigned char* in, float& value) const;
    tgUInt4 readPackedFloat(const unsigned char* in, float& value, tgUInt8 avail) const;
    tgUInt4 writePackedDouble(unsigned char* out, double value) const;
    tgUInt4 readPackedDouble(const unsigned char* in, double& value) const;
    tgUInt4 readPackedDouble(const unsigned char* in, double& value, tgUInt8 avail) const;
    // The unsigned 64-bit form of the value.
    tgUInt4 writePackedTime(unsigned char* out, long value) const;
    tgUInt4 readPackedTime(const unsigned char* in, long& value) const;
    tgUInt4 readPackedTime(const unsigned char* in, long& value, tgUInt8 avail) const;

    // Int4 of x, then of y.
    tgUInt4 writePackedPoint(unsigned char* out, const tgPoint& p) const;
    tgUInt4 readPackedPoint(const unsigned char* in, tgPoint& p) const;
    tgUInt4 readPackedPoint(const unsigned char* in, tgPoint& p, tgUInt8 avail) const;
    // Int4 of the lower-left x and y, UInt4 of the width and the height
    // (32-bit differences, so every box, inverted ones too, reads back).
    tgUInt4 writePackedBox(unsigned char* out, const tgBox& b) const;
    tgUInt4 readPackedBox(const unsigned char* in, tgBox& b) const;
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
    tgUInt4 writePackedRef(unsigned char* out, const tgInternalNameRef& r) const;
    tgUInt4 writePackedRef(unsigned char* out, const tgNameRef& r) const;
    tgUInt4 writePackedRef(unsigned char* out, const tgStringRef& r) const;
    tgUInt4 writePackedRef(unsigned char* out, const tgStringNameRef& r) const;
    tgUInt4 readPackedRef(const unsigned char* in, tgInternalNameRef& r) const;
    tgUInt4 readPackedRef(const unsigned char* in, tgNameRef& r) const;
    tgUInt4 readPackedRef(const unsigned char* in, tgStringRef& r) const;
    tgUInt4 readPackedRef(const unsigned char* in, tgStringNameRef& r) const;
    tgUInt4 readPackedRef(const unsigned char* in, tgInternalNameRef& r, tgUInt8 avail) const;
    tgUInt4 readPackedRef(const unsigned char* in, tgNameRef& r, tgUInt8 avail) const;
    tgUInt4 readPackedRef(const unsigned char* in, tgStringRef& r, tgUInt8 avail) const;
    tgUInt4 readPackedRef(const unsigned char* in, tgStringNameRef& r, tgUInt8 avail) const;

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

    void writeByteArray(tgUInt4& offset, tgUInt4 n, const unsigned char* values);
    void readByteArray(tgUInt4& offset, tgUInt4 n, unsigned char* values) const;
    void writeInt2Array(tgUInt4& offset, tgUInt4 n, const tgInt2* values);
    void readInt2Array(tgUInt4& offset, tgUInt4 n, tgInt2* values) const;
    void writeUInt2Array(tgUInt4& offset, tgUInt4 n, const tgUInt2* values);
    void readUInt2Array(tgUInt4& offset, tgUInt4 n, tgUInt2* values) const;
    void writeInt4Array(tgUInt4& offset, tgUInt4 n, const tgInt4* values);
    void readInt4Array(tgUInt4& offset, tgUInt4 n, tgInt4* values) const;
    void writeUInt4Array(tgUInt4& offset, tgUInt4 n, const tgUInt4* values);
    void readUInt4Array(tgUInt4& offset, tgUInt4 n, tgUInt4* values) const;
    void writeFloatArray(tgUInt4& offset, tgUInt4 n, const float* values);
    void readFloatArray(tgUInt4& offset, tgUInt4 n, float* values) const;
    void writeInt8Array(tgUInt4& offset, tgUInt4 n, const tgInt8* values);
    void readInt8Array(tgUInt4& offset, tgUInt4 n, tgInt8* values) const;
    void writeUInt8Array(tgUInt4& offset, tgUInt4 n, const tgUInt8* values);
    void readUInt8Array(tgUInt4& offset, tgUInt4 n, tgUInt8* values) const;
    void writeDoubleArray(tgUInt4& offset, tgUInt4 n, const double* values);
    void readDoubleArray(tgUInt4& offset, tgUInt4 n, double* values) const;
    void writePointArray(tgUInt4& offset, tgUInt4 n, const tgPoint* values);
    void readPointArray(tgUInt4& offset, tgUInt4 n, tgPoint* values) const;
    void writeBoxArray(tgUInt4& offset, tgUInt4 n, const tgBox* values);
    void readBoxArray(tgUInt4& offset, tgUInt4 n, tgBox* values) const;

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

#endif
