// One-dimensional lookup table: ascending headers (keys) with one value each,
// a name, a default value and the rules that resolve a key between headers
// (interpolation) or beyond them (extrapolation). A plain value object: it
// holds no database handle, and copies are deep.
#pragma once

#include <utility>

#include "tgLookupTblTypes.h"
#include "tgLookupTblUtil.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

template <class H, class V>
class tg1DLookupTbl {
public:
    tg1DLookupTbl()
        : numAlloc(1),
          numItems(0),
          interpolateType(tgcSnapUpInterpolateType),
          lowerExtrapolateType(tgcSnapUpExtrapolateType),
          upperExtrapolateType(tgcSnapDownExtrapolateType),
          headers(nullptr),
          values(nullptr),
          defaultValue()
    {
        allocate(H(), 1);
    }

    // Tables of array values refuse Linear: the lower extrapolation type is
    // tested first, then the upper, then the interpolation type.
    tg1DLookupTbl(tgUInt4 numItemsIn, const tgString& nameIn, V defaultValueIn, tgInterpolateType interpolate,
                  tgExtrapolateType lower, tgExtrapolateType upper)
        : numAlloc(numItemsIn),
          numItems(numItemsIn),
          name(nameIn),
          interpolateType(interpolate),
          lowerExtrapolateType(lower),
          upperExtrapolateType(upper),
          headers(nullptr),
          values(nullptr),
          defaultValue(defaultValueIn)
    {
        tgLookupTblDetail::checkExtrapolate<V>(lower);
        tgLookupTblDetail::checkExtrapolate<V>(upper);
        tgLookupTblDetail::checkInterpolate<V>(interpolate);
        allocate(H(), numAlloc);
    }

    // Copies every allocated slot, not only the items in use.
    tg1DLookupTbl(const tg1DLookupTbl& other)
        : numAlloc(other.numAlloc),
          numItems(other.numItems),
          name(other.name),
          interpolateType(other.interpolateType),
          lowerExtrapolateType(other.lowerExtrapolateType),
          upperExtrapolateType(other.upperExtrapolateType),
          headers(nullptr),
          values(nullptr),
          defaultValue(other.defaultValue)
    {
        allocate(H(), numAlloc);
        for (tgUInt4 i = 0; i < numAlloc; i++) {
            headers[i] = other.headers[i];
            values[i] = other.values[i];
        }
    }

    tg1DLookupTbl& operator=(const tg1DLookupTbl& other)
    {
        if (this != &other) {
            tg1DLookupTbl copy(other);
            swap(copy);
        }
        return *this;
    }

    ~tg1DLookupTbl()
    {
        tgLookupTblDetail::release(headers);
        tgLookupTblDetail::release(values);
    }

    // Growing within the allocated slots brings back what they held; only
    // slots never allocated start as header 0 with the default value.
    void setNumItems(tgUInt4 n)
    {
        if (n > numAlloc) {
            H* freshHeaders = tgLookupTblDetail::grow(headers, numAlloc, n, H());
            headers = freshHeaders;
            values = tgLookupTblDetail::grow(values, numAlloc, n, defaultValue);
            numAlloc = n;
        }
        numItems = n;
    }

    tgUInt4 getNumItems() const { return numItems; }
    tgUInt4 getNumAllocated() const { return numAlloc; }
    const tgString& getName() const { return name; }
    void setName(const tgString& text) { name = text; }
    tgInterpolateType getInterpolateType() const { return interpolateType; }
    void setInterpolateType(tgInterpolateType type)
    {
        tgLookupTblDetail::checkInterpolate<V>(type);
        interpolateType = type;
    }
    tgExtrapolateType getLowerExtrapolateType() const { return lowerExtrapolateType; }
    void setLowerExtrapolateType(tgExtrapolateType type)
    {
        tgLookupTblDetail::checkExtrapolate<V>(type);
        lowerExtrapolateType = type;
    }
    tgExtrapolateType getUpperExtrapolateType() const { return upperExtrapolateType; }
    void setUpperExtrapolateType(tgExtrapolateType type)
    {
        tgLookupTblDetail::checkExtrapolate<V>(type);
        upperExtrapolateType = type;
    }
    const V& getDefaultValue() const { return defaultValue; }
    void setDefaultValue(const V& value) { defaultValue = value; }
    const H& getHeader(tgUInt4 i) const { return headers[i]; }
    void setHeader(tgUInt4 i, const H& header) { headers[i] = header; }
    const V& getValue(tgUInt4 i) const { return values[i]; }
    void setValue(tgUInt4 i, const V& value) { values[i] = value; }

    // The allocation and the slots beyond the items in use take no part.
    // Default values compare as values (0.0 equals -0.0, NaN never equals);
    // headers and numeric items compare by their bytes.
    bool operator==(const tg1DLookupTbl& other) const
    {
        return numItems == other.numItems && name == other.name && interpolateType == other.interpolateType &&
               lowerExtrapolateType == other.lowerExtrapolateType &&
               upperExtrapolateType == other.upperExtrapolateType && defaultValue == other.defaultValue &&
               tgLookupTblDetail::sameItems(headers, other.headers, numItems) &&
               tgLookupTblDetail::sameItems(values, other.values, numItems);
    }
    bool operator!=(const tg1DLookupTbl& other) const { return !(*this == other); }

    // The value key resolves to. A table without items, and headers out of
    // order where the search cannot place the key, give the default value.
    V find(const H& key) const
    {
        tgUInt4 n = numItems;
        if (n == 0) {
            return defaultValue;
        }
        if (key < headers[0]) {
            return below(key);
        }
        if (headers[n - 1] < key) {
            return above(key);
        }
        tgUInt4 lo = 0;
        tgUInt4 hi = 0;
        switch (tgLookupTblDetail::search(headers, n, key, lo, hi)) {
        case tgLookupTblDetail::exactHit:
            if (interpolateType == tgcInclusiveSnapDownInterpolateType) {
                return lo >= 1 ? values[lo - 1] : below(key);
            }
            if (interpolateType == tgcInclusiveSnapUpInterpolateType) {
                return lo + 1 < n ? values[lo + 1] : above(key);
            }
            return values[lo];
        case tgLookupTblDetail::bracketed:
            switch (static_cast<tgInterpolateTypeEnum>(interpolateType)) {
            case tgcSnapDownInterpolateType:
            case tgcInclusiveSnapDownInterpolateType:
                return values[lo];
            case tgcSnapUpInterpolateType:
            case tgcInclusiveSnapUpInterpolateType:
                return values[hi];
            case tgcLinearInterpolateType:
                return linear(key, lo, hi);
            }
            return defaultValue;
        case tgLookupTblDetail::notFound:
            break;
        }
        return defaultValue;
    }

private:
    void allocate(const H& header, tgUInt4 count)
    {
        headers = tgLookupTblDetail::allocFilled(count, header);
        try {
            values = tgLookupTblDetail::allocFilled(count, defaultValue);
        } catch (...) {
            tgLookupTblDetail::release(headers);
            headers = nullptr;
            throw;
        }
    }

    void swap(tg1DLookupTbl& other)
    {
        std::swap(numAlloc, other.numAlloc);
        std::swap(numItems, other.numItems);
        std::swap(name, other.name);
        std::swap(interpolateType, other.interpolateType);
        std::swap(lowerExtrapolateType, other.lowerExtrapolateType);
        std::swap(upperExtrapolateType, other.upperExtrapolateType);
        std::swap(headers, other.headers);
        std::swap(values, other.values);
        std::swap(defaultValue, other.defaultValue);
    }

    V below(const H& key) const
    {
        if (lowerExtrapolateType == tgcSnapUpExtrapolateType) {
            return values[0];
        }
        if (lowerExtrapolateType == tgcLinearExtrapolateType && key < headers[0]) {
            return linear(key, 0, 1);
        }
        return defaultValue;
    }

    V above(const H& key) const
    {
        tgUInt4 n = numItems;
        if (upperExtrapolateType == tgcSnapDownExtrapolateType) {
            return values[n - 1];
        }
        if (upperExtrapolateType == tgcLinearExtrapolateType && headers[n - 1] < key && n >= 2) {
            return linear(key, n - 2, n - 1);
        }
        return defaultValue;
    }

    // The straight line through items lo and hi at key; the default value for
    // items that cannot be averaged or a table of fewer than two items.
    V linear(const H& key, tgUInt4 lo, tgUInt4 hi) const
    {
        if constexpr (tgLookupTblDetail::isNumericItem<V>) {
            if (hi >= numItems) {
                return defaultValue;
            }
            double t = tgLookupTblDetail::fraction(key, headers[lo], headers[hi]);
            double a = static_cast<double>(values[lo]);
            double b = static_cast<double>(values[hi]);
            return tgLookupTblDetail::toItem<V>(a + (b - a) * t);
        } else {
            (void)key;
            (void)lo;
            (void)hi;
            return defaultValue;
        }
    }

    tgUInt4 numAlloc;
    tgUInt4 numItems;
    tgString name;
    tgInterpolateType interpolateType;
    tgExtrapolateType lowerExtrapolateType;
    tgExtrapolateType upperExtrapolateType;
    H* headers;
    V* values;
    V defaultValue;
};

}  // namespace Tesselgrid_4
