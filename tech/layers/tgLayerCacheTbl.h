// The graph cache of layers: by name (the named cache), by number, and the
// names that physical layers of the graph exclude. Layers of one name or
// one number are chained and reported as conflicts (LayerName,
// LayerNumber); a layer whose name some physical layer excludes is
// reported to the excluded-layer observers.
//
// Exclusions are kept per name, apart from the entries: a name stays
// excluded while a physical layer excludes it, whether or not a layer of
// that name exists, and a physical layer's exclusions leave every cache
// that holds them when it gives them up or goes.
#pragma once
#include "tgTechCacheTbl.h"

namespace Tesselgrid_4 {

class tgLayerTbl;

class __attribute__((visibility("default"))) tgLayerCacheTbl : public tgNamedTechCacheTbl {
public:
    struct Excluding {
        const tgDataTbl* tbl;
        tgUInt4 index;
        bool operator==(const Excluding& o) const { return tbl == o.tbl && index == o.index; }
    };

    explicit tgLayerCacheTbl(const tgLayerTbl& owner);
    ~tgLayerCacheTbl() override;

    void clear() override;
    // The layers of the graph, then the exclusions of its physical layers.
    void build() override;
    tgUInt4 add(const tgDataTbl* tbl, tgUInt4 i) override;
    void remove(const tgDataTbl* tbl, tgUInt4 i) override;
    using tgNamedTechCacheTbl::hasConflict;
    // A successor of the name or number, or an exclusion of the name.
    bool hasConflict(tgUInt4 e) const override;
    int hasConflictsAt(tgUInt4 e, tgTechData* tech, tgTechConflictObserverMgr& mgr) const override;
    tgUInt8 calcVMSize() const override;

    // The first entry of a layer number, 0xFFFFFFFF when none.
    tgUInt4 findNumber(tgUInt4 number) const { return numbers.find(number); }
    // The physical layers (their table and index) excluding name, in the
    // order they excluded it; null when none does.
    const std::vector<Excluding>* getExcluding(std::string_view name) const;
    void addExcludedToLocal(const tgDataTbl* tbl, tgUInt4 index, std::string_view name);
    void removeExcludedFromLocal(const tgDataTbl* tbl, tgUInt4 index, std::string_view name);
    // 2014 when a layer of the name is in the cache, 2117 when the name is
    // excluded.
    void validateNameInLocal(const tgString& name) const;

private:
    tgTechKeyChains numbers;
    std::unordered_map<std::string, std::vector<Excluding>, Hash, std::equal_to<>> excluded;
};

class __attribute__((visibility("default"))) tgLayerCacheMgr : public tgNamedTechCacheMgr {
public:
    explicit tgLayerCacheMgr(tgLayerTbl& owner);
    ~tgLayerCacheMgr() override;
    tgTechCacheTbl* allocCacheTbl() const override;
    tgLayerCacheTbl& getLayerCacheTbl() const { return static_cast<tgLayerCacheTbl&>(getCacheTbl()); }
    // The exclusions of a physical layer of the owner enter (leave) this
    // cache and the caches of every technology that uses the owner's.
    void addExcluded(tgUInt4 index, std::string_view name);
    void removeExcluded(tgUInt4 index, std::string_view name);
};

}  // namespace Tesselgrid_4
