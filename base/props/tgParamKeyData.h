// An order-independent, hashable key of a set of parameters: the key holds
// its own copies sorted by kind and name, so that the same parameters given
// in any order give equal keys with equal hashes.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgParam;
class tgParamArray;
class tgParamTbl;

class tgParamKeyData {
public:
    explicit tgParamKeyData(const tgParamArray& params);
    // The key of a stored chain.
    tgParamKeyData(tgParamTbl* tbl, tgUInt4 first);
    // The array's values of exactly the parameters that the stored chain
    // declares with the same name and kind (the third argument is unused).
    tgParamKeyData(tgParamTbl* tbl, tgUInt4 first, tgUInt4, const tgParamArray& params);
    virtual ~tgParamKeyData();
    tgParamKeyData(const tgParamKeyData&) = delete;
    tgParamKeyData& operator=(const tgParamKeyData&) = delete;

    // Same count and equal elements index by index.
    virtual int operator==(const tgParamKeyData& other) const;

    tgUInt4 getNumElements() const { return numElements; }
    void setNumElements(tgUInt4 n) { numElements = n; }
    tgParam* operator[](tgUInt4 i) const { return elements[i]; }
    // New allocated size; 0 deletes everything. Pointers beyond the new size
    // must have been cleared or moved by the caller.
    void setSize(tgUInt4 size);
    // Sorts by kind, then name; null pointers go last.
    void sort();

    static void deleteElements(tgParam** elements, tgUInt4 count);
    static tgUInt4 hash(tgUInt4 seed, const tgUInt1* bytes, tgUInt4 count);
    static tgUInt4 hash(tgUInt4 seed, const tgParam* param);
    static tgUInt4 hash(const tgParamKeyData& key);

protected:
    tgParamKeyData() : allocSize(0), numElements(0), elements(nullptr) {}

    tgUInt4 allocSize;
    tgUInt4 numElements;
    tgParam** elements;
};

}  // namespace Tesselgrid_4
