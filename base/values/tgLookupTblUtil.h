// Pieces shared by the one- and two-dimensional lookup tables: storage of
// headers and items, the bisection over headers and the linear blend.
// Numeric and pointer items live in raw memory; class items (arrays of ranges
// or of integer pairs) are full objects that are copy-assigned and cannot be
// averaged, so the tables refuse and never compute linear results for them.
#pragma once

#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "tgException.h"
#include "tgLookupTblTypes.h"
#include "tgMemory.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {
namespace tgLookupTblDetail {

// Items that are objects of their own (arrays) rather than plain numbers or
// handles.
template <class T>
inline constexpr bool isObjectItem = std::is_class_v<T>;

// Items between which a look-up may interpolate.
template <class T>
inline constexpr bool isNumericItem = std::is_arithmetic_v<T>;

// count slots, every one a copy of fill.
template <class T>
T* allocFilled(tgUInt4 count, const T& fill)
{
    if (count == 0) {
        return nullptr;
    }
    if constexpr (isObjectItem<T>) {
        T* slots = new T[count]();
        for (tgUInt4 i = 0; i < count; i++) {
            slots[i] = fill;
        }
        return slots;
    } else {
        T* slots = static_cast<T*>(tgMemory::get(sizeof(T) * count));
        for (tgUInt4 i = 0; i < count; i++) {
            slots[i] = fill;
        }
        return slots;
    }
}

// count object slots in their empty state (numeric slots are left unset).
template <class T>
T* allocEmpty(tgUInt4 count)
{
    if (count == 0) {
        return nullptr;
    }
    if constexpr (isObjectItem<T>) {
        return new T[count]();
    } else {
        return static_cast<T*>(tgMemory::get(sizeof(T) * count));
    }
}

template <class T>
void release(T* slots)
{
    if constexpr (isObjectItem<T>) {
        delete[] slots;
    } else {
        tgMemory::free(slots);
    }
}

// Grows slots from oldCount to newCount (> oldCount) keeping the first
// oldCount; the new slots are copies of fill. On failure the old storage
// stays as it was.
template <class T>
T* grow(T* slots, tgUInt4 oldCount, tgUInt4 newCount, const T& fill)
{
    if constexpr (isObjectItem<T>) {
        T* fresh = new T[newCount]();
        for (tgUInt4 i = 0; i < oldCount; i++) {
            fresh[i] = slots[i];
        }
        for (tgUInt4 i = oldCount; i < newCount; i++) {
            fresh[i] = fill;
        }
        delete[] slots;
        return fresh;
    } else {
        T* fresh = static_cast<T*>(tgMemory::resize(slots, sizeof(T) * newCount));
        for (tgUInt4 i = oldCount; i < newCount; i++) {
            fresh[i] = fill;
        }
        return fresh;
    }
}

// Headers and numeric or pointer items compare by their bytes; object items
// by their own equality.
template <class T>
bool sameItems(const T* a, const T* b, tgUInt4 count)
{
    if constexpr (isObjectItem<T>) {
        for (tgUInt4 i = 0; i < count; i++) {
            if (!(a[i] == b[i])) {
                return false;
            }
        }
        return true;
    } else {
        return count == 0 || std::memcmp(a, b, sizeof(T) * count) == 0;
    }
}

enum SearchResult { notFound, exactHit, bracketed };

// Bisection over keys[0..count) for a key expected within the first and last
// key. An exact hit sets lo = hi to its index; a key strictly between two
// neighbours sets (lo, hi) to them. Keys that are not ascending (a damaged
// file can supply them) or unordered values end in notFound; no key outside
// keys[0..count) is ever read.
template <class K>
SearchResult search(const K* keys, tgUInt4 count, const K& key, tgUInt4& lo, tgUInt4& hi)
{
    if (count == 0) {
        return notFound;
    }
    tgUInt4 low = 0;
    tgUInt4 high = count - 1;
    while (low <= high) {
        tgUInt4 mid = static_cast<tgUInt4>((static_cast<tgUInt8>(low) + high) / 2);
        if (keys[mid] == key) {
            lo = hi = mid;
            return exactHit;
        }
        if (key < keys[mid]) {
            if (mid == 0) {
                return notFound;
            }
            if (keys[mid - 1] < key) {
                lo = mid - 1;
                hi = mid;
                return bracketed;
            }
            high = mid - 1;
        } else {
            if (mid + 1 >= count) {
                return notFound;
            }
            if (key < keys[mid + 1]) {
                lo = mid;
                hi = mid + 1;
                return bracketed;
            }
            low = mid + 1;
        }
    }
    return notFound;
}

// Where key lies on the line from lo (0) to hi (1); 0 when the two keys are
// equal. The difference is taken in double so that a key below the first of
// unsigned keys gives a negative fraction instead of a wrapped one, and signed
// keys far apart cannot overflow.
template <class K>
double fraction(const K& key, const K& lo, const K& hi)
{
    double span = static_cast<double>(hi) - static_cast<double>(lo);
    if (span == 0.0) {
        return 0.0;
    }
    return (static_cast<double>(key) - static_cast<double>(lo)) / span;
}

// A blended double as an item: rounded to nearest for integer items.
template <class T>
T toItem(double value)
{
    if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(std::llround(value));
    } else {
        return static_cast<T>(value);
    }
}

// The bilinear blend of four cells with row fraction u and column fraction w,
// summed in this order: (lo,lo), (hi,lo), (hi,hi), (lo,hi).
template <class T>
T blend(const T& loLo, const T& hiLo, const T& hiHi, const T& loHi, double u, double w)
{
    double v = 1.0 - u;
    double sum = static_cast<double>(loLo) * (v * (1.0 - w));
    sum += static_cast<double>(hiLo) * ((1.0 - w) * u);
    sum += static_cast<double>(hiHi) * (u * w);
    sum += static_cast<double>(loHi) * (w * v);
    return toItem<T>(sum);
}

// Tables of object items refuse Linear: tgError 161 for an interpolation
// type, 162 for an extrapolation type, with the type's name.
template <class T>
void checkInterpolate(tgInterpolateType type)
{
    if constexpr (isObjectItem<T>) {
        if (type == tgcLinearInterpolateType) {
            throw tgError(tgcInvalidInterpolateTypeForTable, type.getName().getData());
        }
    }
}

template <class T>
void checkExtrapolate(tgExtrapolateType type)
{
    if constexpr (isObjectItem<T>) {
        if (type == tgcLinearExtrapolateType) {
            throw tgError(tgcInvalidExtrapolateTypeForTable, type.getName().getData());
        }
    }
}

}  // namespace tgLookupTblDetail
}  // namespace Tesselgrid_4
