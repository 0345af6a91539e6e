// A map from a parameter name's string reference to the parameter-table
// entry that holds it, used to match parameter chains by name.
#pragma once

#include "HashTable.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgParamNameMap {
public:
    // The probe starts at the reference's low bits.
    struct RefHash {
        uint32_t operator()(tgUInt8 key) const { return static_cast<uint32_t>(key); }
    };
    typedef tgCommon::HashMap<tgUInt8, tgUInt4, RefHash> Map;
    typedef tgCommon::HashTableIter<tgUInt8, tgUInt4, RefHash> Iter;

    tgParamNameMap() {}
    tgParamNameMap(const tgParamNameMap&) = delete;
    // Adds every pair of other; a name present in both takes other's entry;
    // names only here stay.
    tgParamNameMap& operator=(const tgParamNameMap& other);

    // A name already present keeps its entry; true when inserted.
    bool insert(tgUInt8 name, tgUInt4 entry);
    // The entry of a name, or 0xFFFFFFFF.
    tgUInt4 find(tgUInt8 name) const;
    bool contains(tgUInt8 name) const { return find(name) != tgNullIndex; }
    // 1 when the name was removed, 0 when absent.
    int remove(tgUInt8 name) { return map.remove(name); }
    tgUInt4 getCount() const { return map.getCount(); }
    // Walks the pairs in slot order.
    Iter begin() const { return Iter(const_cast<Map*>(&map), 0); }

private:
    Map map;
};

}  // namespace Tesselgrid_4
