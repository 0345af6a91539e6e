// What a table keeps over a save of its database: a table whose data is
// written elsewhere hands one out before the save (tgDataTbl::preWrite) and
// takes it back afterwards (tgDataTbl::postWrite), failed save or not.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDataTbl;

class tgWriteCache {
public:
    virtual ~tgWriteCache() = default;
};

// While it exists its table looks empty to the writer: at most 8 entries
// stay, every one of them deleted and linked on the free list in index order,
// so a reader finds a consistent empty table. Its end puts the counters,
// flag words and free-list links back.
class tgParasiticWriteCache : public tgWriteCache {
public:
    static constexpr tgUInt4 maxKept = 8;

    explicit tgParasiticWriteCache(tgDataTbl* tbl);
    ~tgParasiticWriteCache() override;
    tgParasiticWriteCache(const tgParasiticWriteCache&) = delete;
    tgParasiticWriteCache& operator=(const tgParasiticWriteCache&) = delete;

private:
    tgDataTbl* tbl;
    tgUInt4 numUsed;
    tgUInt4 numDeleted;
    tgUInt4 firstDeleted;
    tgUInt4 size;
    tgUInt2 flags[maxKept];
    tgUInt4 links[maxKept];
};

}  // namespace Tesselgrid_4

