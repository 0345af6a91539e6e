// The renumbering of a compacted table: for every old entry index (the
// table's number used when compaction started) its new index, or
// 0xFFFFFFFF for an entry that was dropped. Tables that hold indexes of the
// compacted table rewrite them through it; a map lives only for one
// table's compaction.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgIndexMemTbl;
template <class T>
class tgVarArrayMemTbl;

class tgDefragmentMap {
public:
    // count entries, all 0xFFFFFFFF; no array when count is 0.
    explicit tgDefragmentMap(tgUInt4 count);
    ~tgDefragmentMap();
    tgDefragmentMap(const tgDefragmentMap&) = delete;
    tgDefragmentMap& operator=(const tgDefragmentMap&) = delete;

    // The new index of old index i. An index at or beyond the count names
    // no entry of the compacted table (a dangling value, say from a damaged
    // file) and maps to 0xFFFFFFFF instead of reading past the map.
    tgUInt4 operator[](tgUInt4 i) const { return i < count ? map[i] : tgNullIndex; }
    void set(tgUInt4 oldIndex, tgUInt4 newIndex) { map[oldIndex] = newIndex; }
    tgUInt4 getCount() const { return count; }

    // Rewrites the value of entry i of an index member / every element of
    // entry i's array through the map; values of none stay.
    void mapValue(tgIndexMemTbl& m, tgUInt4 i) const;
    void mapArray(tgVarArrayMemTbl<unsigned int>& m, tgUInt4 i) const;

private:
    tgUInt4* map;
    tgUInt4 count;
};

}  // namespace Tesselgrid_4
