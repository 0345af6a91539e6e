// The graph cache of purposes: by name (the named cache) and by number.
// Every technology holds the same reserved purposes, so a graph cache keeps
// each reserved purpose once, from the first table entered (the
// technology's own when the cache is built); user purposes of one name or
// one number are chained and reported as conflicts (PurposeName,
// PurposeNumber).
#pragma once
#include "tgTechCacheTbl.h"

namespace Tesselgrid_4 {

class tgPurposeTbl;

class __attribute__((visibility("default"))) tgPurposeCacheTbl : public tgNamedTechCacheTbl {
public:
    explicit tgPurposeCacheTbl(const tgPurposeTbl& owner);
    ~tgPurposeCacheTbl() override;

    void clear() override;
    tgUInt4 add(const tgDataTbl* tbl, tgUInt4 i) override;
    void remove(const tgDataTbl* tbl, tgUInt4 i) override;
    using tgNamedTechCacheTbl::hasConflict;
    // A successor in the name or in the number chain.
    bool hasConflict(tgUInt4 e) const override;
    int hasConflictsAt(tgUInt4 e, tgTechData* tech, tgTechConflictObserverMgr& mgr) const override;
    tgUInt8 calcVMSize() const override;

    // The first entry of a stored number (the purpose number plus 20),
    // 0xFFFFFFFF when none.
    tgUInt4 findStored(tgUInt4 stored) const;

private:
    tgTechKeyChains numbers;
};

class __attribute__((visibility("default"))) tgPurposeCacheMgr : public tgNamedTechCacheMgr {
public:
    explicit tgPurposeCacheMgr(tgPurposeTbl& owner);
    ~tgPurposeCacheMgr() override;
    tgTechCacheTbl* allocCacheTbl() const override;
    tgPurposeCacheTbl& getPurposeCacheTbl() const { return static_cast<tgPurposeCacheTbl&>(getCacheTbl()); }
};

}  // namespace Tesselgrid_4
