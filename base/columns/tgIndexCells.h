// Cell access shared by the index tables (tgGenericIndexTbl and
// tgGenericLongIndexTbl): pages of 1024 cells, each holding value + 1
// truncated to the cell width, so that all-zero memory reads as none.
#pragma once

#include <cstring>
#include <type_traits>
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

// Entry i of cells of width w (0, 1, 2, 4, and 3 for 32-bit values or 8
// for 64-bit ones), read inline. The tests are ordered so that a loop over
// one table, whose width does not change, is unswitched by the compiler
// into one loop per width: the cell address is computed once, before the
// width tests, and no call is left in the loop.
template <class V, class T>
inline V loadCell(unsigned char* const* pages, T i, tgUInt4 w)
{
    if (w == 0)
        return V(~V(0));
    const unsigned char* c = pages[i >> 10] + (i & 0x3FF) * w;
    if (w == 1)
        return V(c[0]) - 1;
    if (w == 2) {
        tgUInt2 s;
        std::memcpy(&s, c, 2);
        return V(s) - 1;
    }
    if (w == 4) {
        tgUInt4 s;
        std::memcpy(&s, c, 4);
        return V(s) - 1;
    }
    if constexpr (sizeof(V) == 8) {
        tgUInt8 s;
        std::memcpy(&s, c, 8);
        return s - 1;
    } else {
        return V((tgUInt4(c[0]) << 16) | (tgUInt4(c[1]) << 8) | tgUInt4(c[2])) - 1;
    }
}

// The raw cell (value + 1, 0 for none) of a cell of width W, and storing
// one; the raw number of a value is the same in every width it fits, so
// re-encoding a column copies raw numbers from cells of one width to cells
// of another.
template <tgUInt4 W>
inline tgUInt8 loadRaw(const unsigned char* c)
{
    if constexpr (W == 3) {
        return (tgUInt4(c[0]) << 16) | (tgUInt4(c[1]) << 8) | tgUInt4(c[2]);
    } else if constexpr (W == 1) {
        return c[0];
    } else if constexpr (W == 2) {
        tgUInt2 s;
        std::memcpy(&s, c, 2);
        return s;
    } else if constexpr (W == 4) {
        tgUInt4 s;
        std::memcpy(&s, c, 4);
        return s;
    } else {
        tgUInt8 s;
        std::memcpy(&s, c, 8);
        return s;
    }
}

template <tgUInt4 W>
inline void storeRaw(unsigned char* c, tgUInt8 x)
{
    if constexpr (W == 3) {
        c[0] = static_cast<unsigned char>(x >> 16);
        c[1] = static_cast<unsigned char>(x >> 8);
        c[2] = static_cast<unsigned char>(x);
    } else if constexpr (W == 1) {
        c[0] = static_cast<unsigned char>(x);
    } else if constexpr (W == 2) {
        const tgUInt2 s = static_cast<tgUInt2>(x);
        std::memcpy(c, &s, 2);
    } else if constexpr (W == 4) {
        const tgUInt4 s = static_cast<tgUInt4>(x);
        std::memcpy(c, &s, 4);
    } else {
        std::memcpy(c, &x, 8);
    }
}

// Calls f with the cell width w as a compile-time constant (an
// std::integral_constant of 1, 2, 3, 4 or 8), so that each run loop below
// is compiled once per width and the width is tested once per run; other
// widths (0, cells that hold nothing) call none and give r.
template <class R, class F>
R withWidth(tgUInt4 w, R r, F&& f)
{
    switch (w) {
    case 1:
        return f(std::integral_constant<tgUInt4, 1>());
    case 2:
        return f(std::integral_constant<tgUInt4, 2>());
    case 3:
        return f(std::integral_constant<tgUInt4, 3>());
    case 4:
        return f(std::integral_constant<tgUInt4, 4>());
    case 8:
        return f(std::integral_constant<tgUInt4, 8>());
    default:
        return r;
    }
}

template <tgUInt4 From, tgUInt4 To>
void recodeRun(const unsigned char* from, unsigned char* to, tgUInt4 n)
{
    tgUInt4 k = 0;
    if constexpr (From == 4 && To == 3) {
        // Three-byte cells (most significant byte first) written as whole
        // words whose fourth byte the next cell overwrites: all but the last.
        for (; k + 1 < n; k++) {
            tgUInt4 x;
            std::memcpy(&x, from + k * 4, 4);
            x = __builtin_bswap32(x) >> 8;
            std::memcpy(to + k * 3, &x, 4);
        }
    } else if constexpr (From == 3 && To == 4) {
        // Three-byte cells read as whole words: all but the last.
        for (; k + 1 < n; k++) {
            tgUInt4 x;
            std::memcpy(&x, from + k * 3, 4);
            x = __builtin_bswap32(x) >> 8;
            std::memcpy(to + k * 4, &x, 4);
        }
    }
    for (; k < n; k++) {
        storeRaw<To>(to + k * To, loadRaw<From>(from + k * From));
    }
}

// Copies n cells of width fromWidth to cells of width toWidth (1, 2, 3, 4
// or 8 each), a run of one page at a time; values that do not fit the new
// width are cut.
inline void recodeRun(const unsigned char* from, tgUInt4 fromWidth, unsigned char* to, tgUInt4 toWidth, tgUInt4 n)
{
    withWidth(fromWidth, 0, [&](auto f) {
        return withWidth(toWidth, 0, [&](auto t) {
            recodeRun<decltype(f)::value, decltype(t)::value>(from, to, n);
            return 0;
        });
    });
}

template <class V, tgUInt4 W>
void loadRun(const unsigned char* c, tgUInt4 n, V* out)
{
    tgUInt4 k = 0;
    if constexpr (W == 3) {
        // Three-byte cells read as whole words: all but the last.
        for (; k + 1 < n; k++) {
            tgUInt4 x;
            std::memcpy(&x, c + k * 3, 4);
            out[k] = V(__builtin_bswap32(x) >> 8) - 1;
        }
    }
    for (; k < n; k++) {
        // Cells hold value + 1, none as 0.
        out[k] = V(loadRaw<W>(c + k * W)) - 1;
    }
}

// The values of n cells of width w (none for width 0).
template <class V>
void loadRun(const unsigned char* c, tgUInt4 w, tgUInt4 n, V* out)
{
    const bool loaded = withWidth(w, false, [&](auto width) {
        loadRun<V, decltype(width)::value>(c, n, out);
        return true;
    });
    for (tgUInt4 k = 0; !loaded && k < n; k++) {
        out[k] = V(~V(0));
    }
}

template <tgUInt4 W>
tgUInt8 orRawRun(const unsigned char* c, tgUInt4 n)
{
    if constexpr (W == 1 || W == 2 || W == 4 || W == 8) {
        // Whole cells of the native integer type: the loop vectorises.
        typedef std::conditional_t<W == 1, tgUInt1, std::conditional_t<W == 2, tgUInt2, std::conditional_t<W == 4, tgUInt4, tgUInt8>>> U;
        U m = 0;
        for (tgUInt4 k = 0; k < n; k++) {
            U x;
            std::memcpy(&x, c + k * W, W);
            m |= x;
        }
        return m;
    } else {
        tgUInt8 m = 0;
        for (tgUInt4 k = 0; k < n; k++) {
            m |= loadRaw<W>(c + k * W);
        }
        return m;
    }
}

// The bitwise or of n raw cells of width w: its highest bit is that of the
// largest cell, so it tells the narrowest width holding every value (the
// widths end at whole bytes).
inline tgUInt8 orRawRun(const unsigned char* c, tgUInt4 w, tgUInt4 n)
{
    return withWidth(w, tgUInt8(0), [&](auto width) { return orRawRun<decltype(width)::value>(c, n); });
}

template <tgUInt4 W>
tgUInt4 findRawRun(const unsigned char* c, tgUInt4 n, tgUInt8 raw)
{
    tgUInt4 k = 0;
    while (k < n && loadRaw<W>(c + k * W) != raw) {
        k++;
    }
    return k;
}

// The first of n cells of width w whose raw cell is raw, or n.
inline tgUInt4 findRawRun(const unsigned char* c, tgUInt4 w, tgUInt4 n, tgUInt8 raw)
{
    return withWidth(w, raw ? n : 0, [&](auto width) { return findRawRun<decltype(width)::value>(c, n, raw); });
}

template <tgUInt4 W>
tgUInt4 replaceRawRun(unsigned char* c, tgUInt4 n, tgUInt8 from, tgUInt8 to)
{
    tgUInt4 replaced = 0;
    for (tgUInt4 k = 0; k < n; k++) {
        if (loadRaw<W>(c + k * W) == from) {
            storeRaw<W>(c + k * W, to);
            replaced++;
        }
    }
    return replaced;
}

// Replaces the raw cells from among n cells of width w by to (which must
// fit the width); the number replaced.
inline tgUInt4 replaceRawRun(unsigned char* c, tgUInt4 w, tgUInt4 n, tgUInt8 from, tgUInt8 to)
{
    return withWidth(w, tgUInt4(0), [&](auto width) { return replaceRawRun<decltype(width)::value>(c, n, from, to); });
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
