// A hash set of unsigned 32-bit values (0xFFFFFFFF and 0xFFFFFFFE, the slot
// marks, cannot be members).
#pragma once

#include "tgKeySizedHashSet.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgUInt4HashSet : public tgKeySizedHashSet<tgUInt4, tgSTPHashPolicy> {
public:
    // An empty set of 32 buckets.
    tgUInt4HashSet();
    ~tgUInt4HashSet() override;

    void hash(tgUInt4 value, tgUInt4& first, tgUInt4& step) const override;
    using tgKeySizedHashSet<tgUInt4, tgSTPHashPolicy>::compare;
    bool compare(tgUInt4 a, tgUInt4 b) const override { return a == b; }

    // True when both sets hold the same number of values and their buckets,
    // read from the start without the empty and deleted ones, hold the same
    // values in the same sequence. The answer depends on where the values
    // lie, not only on which values the sets hold: sets built by the same
    // additions in the same order compare equal, others may not. The net
    // table's ring splitting depends on exactly this answer.
    bool operator==(const tgUInt4HashSet& other) const;
    bool operator!=(const tgUInt4HashSet& other) const { return !(*this == other); }
};

}  // namespace Tesselgrid_4
