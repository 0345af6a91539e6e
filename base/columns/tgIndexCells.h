// Cell access shared by the index tables (tgGenericIndexTbl and
// tgGenericLongIndexTbl): pages of 1024 cells, each holding value + 1
// truncated to the cell width, so that all-zero memory reads as none.
#pragma once

#include <cstring>
#include <utility>

#include "tgTypes.h"

namespace Tesselgrid_4 {

namespace tgIndexCellPvt {

inline unsigned char* cellAt(unsigned char* const* pages, tgUInt8 i, tgUInt4 width)
{
    return pages[i >> 10] + (i & 0x3FF) * width;
}

// Cells hold value + 1 truncated to their width: 1, 2, 4 and 8 bytes in
// native order, 3 bytes most significant first.
template <class V>
inline void storeValue(unsigned char* c, tgUInt4 w, V v)
{
    const V x = v + 1;
    switch (w) {
    case 1:
        c[0] = static_cast<unsigned char>(x);
        break;
    case 2: {
        const tgUInt2 s = static_cast<tgUInt2>(x);
        std::memcpy(c, &s, 2);
        break;
    }
    case 3:
        c[0] = static_cast<unsigned char>(x >> 16);
        c[1] = static_cast<unsigned char>(x >> 8);
        c[2] = static_cast<unsigned char>(x);
        break;
    case 4: {
        const tgUInt4 s = static_cast<tgUInt4>(x);
        std::memcpy(c, &s, 4);
        break;
    }
    case 8: {
        const tgUInt8 s = static_cast<tgUInt8>(x);
        std::memcpy(c, &s, 8);
        break;
    }
    default:
        break;
    }
}

template <class V, class T>
inline V load0(unsigned char* const*, T)
{
    return V(~V(0));
}

template <class V, class T>
inline V load1(unsigned char* const* pages, T i)
{
    return V(*cellAt(pages, i, 1)) - 1;
}

template <class V, class T>
inline V load2(unsigned char* const* pages, T i)
{
    tgUInt2 s;
    std::memcpy(&s, cellAt(pages, i, 2), 2);
    return V(s) - 1;
}

template <class V, class T>
inline V load3(unsigned char* const* pages, T i)
{
    const unsigned char* c = cellAt(pages, i, 3);
    return V((tgUInt4(c[0]) << 16) | (tgUInt4(c[1]) << 8) | tgUInt4(c[2])) - 1;
}

template <class V, class T>
inline V load4(unsigned char* const* pages, T i)
{
    tgUInt4 s;
    std::memcpy(&s, cellAt(pages, i, 4), 4);
    return V(s) - 1;
}

template <class T>
inline tgUInt8 load8(unsigned char* const* pages, T i)
{
    tgUInt8 s;
    std::memcpy(&s, cellAt(pages, i, 8), 8);
    return s - 1;
}

// Reverses the bytes of the first n cells of width w (cells read from a
// file of the other byte order).
template <class T>
inline void swapCells(unsigned char* const* pages, T n, tgUInt4 w)
{
    for (T i = 0; i < n; i++) {
        unsigned char* c = cellAt(pages, i, w);
        for (tgUInt4 a = 0, b = w - 1; a < b; a++, b--) {
            std::swap(c[a], c[b]);
        }
    }
}

}  // namespace tgIndexCellPvt

}  // namespace Tesselgrid_4
