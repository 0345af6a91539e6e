#include "tgSparseVarTbl.h"

#include <cstring>

#include "tgBox.h"
#include "tgByteSwap.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongPackedData.h"
#include "tgPackedTbl.h"
#include "tgPoint.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

namespace {

tgUInt8 packedAvail(const tgLongPackedData& data, tgUInt8 position)
{
    if (position > data.getDataSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    return data.getDataSize() - position;
}

template <class S>
void reverseScalar(S& v)
{
    unsigned char b[sizeof(S)];
    std::memcpy(b, &v, sizeof(S));
    for (size_t i = 0; i < sizeof(S) / 2; i++) {
        std::swap(b[i], b[sizeof(S) - 1 - i]);
    }
    std::memcpy(&v, b, sizeof(S));
}

tgUInt4 floatBits(float f)
{
    tgUInt4 u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Per value type: byte reversal of each scalar, undo data and packed form.
struct VarOps {
    static void reverse(unsigned char&) {}
    static void reverse(unsigned long long& v) { reverseScalar(v); }
    static void reverse(float& v) { reverseScalar(v); }
    static void reverse(double& v) { reverseScalar(v); }
    static void reverse(tgPoint& p)
    {
        reverseScalar(p.x);
        reverseScalar(p.y);
    }
    static void reverse(tgBox& b)
    {
        tgInt4 c[4] = {b.left(), b.bottom(), b.right(), b.top()};
        for (tgInt4& v : c) {
            reverseScalar(v);
        }
        b = tgBox(c[0], c[1], c[2], c[3]);
    }

    static void addUndo(tgUndoData& d, unsigned char v) { d.addUInt4(v); }
    static void addUndo(tgUndoData& d, unsigned long long v) { d.addUInt8(v); }
    static void addUndo(tgUndoData& d, float v) { d.addUInt4(floatBits(v)); }
    static void addUndo(tgUndoData& d, double v) { d.addDouble(v); }
    static void addUndo(tgUndoData& d, const tgPoint& p)
    {
        d.addUInt4(tgUInt4(p.x));
        d.addUInt4(tgUInt4(p.y));
    }
    static void addUndo(tgUndoData& d, const tgBox& b)
    {
        d.addUInt4(tgUInt4(b.left()));
        d.addUInt4(tgUInt4(b.bottom()));
        d.addUInt4(tgUInt4(b.right()));
        d.addUInt4(tgUInt4(b.top()));
    }

    static void readUndo(tgUndoStack& s, unsigned char& v) { v = static_cast<unsigned char>(s.readUInt4()); }
    static void readUndo(tgUndoStack& s, unsigned long long& v) { v = s.readUInt8(); }
    static void readUndo(tgUndoStack& s, float& v)
    {
        const tgUInt4 u = s.readUInt4();
        std::memcpy(&v, &u, 4);
    }
    static void readUndo(tgUndoStack& s, double& v) { v = s.readDouble(); }
    static void readUndo(tgUndoStack& s, tgPoint& p)
    {
        const tgInt4 x = tgInt4(s.readUInt4());
        const tgInt4 y = tgInt4(s.readUInt4());
        p = tgPoint(x, y);
    }
    static void readUndo(tgUndoStack& s, tgBox& b)
    {
        const tgInt4 l = tgInt4(s.readUInt4());
        const tgInt4 bo = tgInt4(s.readUInt4());
        const tgInt4 r = tgInt4(s.readUInt4());
        const tgInt4 t = tgInt4(s.readUInt4());
        b = tgBox(l, bo, r, t);
    }

    static void pack(tgPackedTbl& t, unsigned char v)
    {
        t.preAppend(1);
        *t.getUsedPtr() = v;
        t.advance(1);
    }
    static void pack(tgPackedTbl& t, unsigned long long v) { t.addUInt8(v); }
    // Floats and doubles go in the packed encodings' own form, which the
    // readers below take back unchanged on the same machine.
    static void pack(tgPackedTbl& t, float v) { t.addFloat(v); }
    static void pack(tgPackedTbl& t, double v) { t.addDouble(v); }
    static void pack(tgPackedTbl& t, const tgPoint& p) { t.addPoint(p); }
    static void pack(tgPackedTbl& t, const tgBox& b) { t.addBox(b); }

    static tgUInt4 unpack(const tgLongPackedData& d, const unsigned char* in, tgUInt8 avail, unsigned char& v)
    {
        (void)d;
        if (avail < 1) {
            throw tgError(tgcCorruptedBaseTbl);
        }
        v = *in;
        return 1;
    }
    static tgUInt4 unpack(const tgLongPackedData& d, const unsigned char* in, tgUInt8 avail, unsigned long long& v)
    {
        tgUInt8 u = 0;
        const tgUInt4 n = d.readPackedUInt8(in, u, avail);
        v = u;
        return n;
    }
    static tgUInt4 unpack(const tgLongPackedData& d, const unsigned char* in, tgUInt8 avail, float& v)
    {
        const tgUInt4 n = d.readPackedFloat(in, v, avail);
        if (d.getSwap()) {
            reverseScalar(v);
        }
        return n;
    }
    static tgUInt4 unpack(const tgLongPackedData& d, const unsigned char* in, tgUInt8 avail, double& v)
    {
        const tgUInt4 n = d.readPackedDouble(in, v, avail);
        if (d.getSwap()) {
            reverseScalar(v);
        }
        return n;
    }
    static tgUInt4 unpack(const tgLongPackedData& d, const unsigned char* in, tgUInt8 avail, tgPoint& p)
    {
        return d.readPackedPoint(in, p, avail);
    }
    static tgUInt4 unpack(const tgLongPackedData& d, const unsigned char* in, tgUInt8 avail, tgBox& b)
    {
        return d.readPackedBox(in, b, avail);
    }
};

}  // namespace

template <class T>
T tgSparseVarStore<T>::get(tgUInt4 s) const
{
    T v;
    std::memcpy(static_cast<void*>(&v), cells.get(s), sizeof(T));
    return v;
}

template <class T>
void tgSparseVarStore<T>::put(tgUInt4 s, Value v)
{
    std::memcpy(cells.get(s), static_cast<const void*>(&v), sizeof(T));
}

template <class T>
void tgSparseVarStore<T>::resize(tgUInt4 n, Value def)
{
    const tgUInt4 old = cells.getSize();
    cells.resize(n);
    for (tgUInt4 i = old; i < n; i++) {
        put(i, def);
    }
}

template <class T>
void tgSparseVarStore<T>::write(tgLongMapMemoryLoc& loc, tgUInt4 n)
{
    if (n > cells.getSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    cells.write(loc, n);
}

template <class T>
void tgSparseVarStore<T>::read(tgLongMapMemoryLoc& loc, tgUInt4 n, Value def)
{
    if (n > cells.getSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    cells.read(loc, n);
    if (loc.swap()) {
        for (tgUInt4 i = 0; i < n; i++) {
            T v = get(i);
            VarOps::reverse(v);
            put(i, v);
        }
    }
    for (tgUInt4 i = n; i < cells.getSize(); i++) {
        put(i, def);
    }
}

template <class T>
void tgSparseVarStore<T>::addUndo(tgUndoData& data, Value v, bool) const
{
    VarOps::addUndo(data, v);
}

template <class T>
T tgSparseVarStore<T>::readUndo(tgUndoStack& stack, Value) const
{
    T v;
    VarOps::readUndo(stack, v);
    return v;
}

template <class T>
void tgSparseVarStore<T>::pack(tgPackedTbl& packed, Value v) const
{
    VarOps::pack(packed, v);
}

template <class T>
T tgSparseVarStore<T>::unpack(const tgLongPackedData& data, tgUInt8& position) const
{
    T v;
    position += VarOps::unpack(data, data.getData() + position, packedAvail(data, position), v);
    return v;
}

template class tgSparseVarStore<unsigned char>;
template class tgSparseVarStore<unsigned long long>;
template class tgSparseVarStore<float>;
template class tgSparseVarStore<double>;
template class tgSparseVarStore<tgPoint>;
template class tgSparseVarStore<tgBox>;

}  // namespace Tesselgrid_4
