// The layer table of a technology database (slot 12): the part every layer
// has (number and name, unique in every graph that can see them) and, per
// kind, a sub-table (0 physical layers; the derived and sized kinds come
// with their own tables). Creation, renaming, renumbering and destruction
// keep the layer caches of every technology that sees the layer up to date,
// record undo and are told to the technology's dependants.
//
// Columns: 768 number, 769 name (a string reference; also the free list),
// 770 a word written 0, 771-774 the current densities (value indexes,
// 0xFFFFFFFF for none). Flag field 768 (bits 0-1) the kind. Sub-tables
// are stored under 775 + kind.
#pragma once
#include "tgIndexMemTbl.h"
#include "tgLayerCacheTbl.h"
#include "tgStringMemTbl.h"
#include "tgTechTbl.h"

namespace Tesselgrid_4 {

class tgPhysicalLayerTbl;
class tgTechData;
class tgUndoData;
class tgUndoMgr;

enum tgLayerSubTypeEnum : tgUInt4 { tgcPhysicalLayerSubType = 0, tgcDerivedLayerSubType = 1, tgcSizedLayerSubType = 2 };

// The kinds of change of layers (10-15 those of physical layers).
enum tgLayerModTypeEnum : tgUInt4 {
    tgcCreateLayerModType = 0,
    tgcDestroyLayerModType = 1,
    tgcNumberLayerModType = 2,
    tgcNameLayerModType = 3,
    tgcPeakACCurrentDensityLayerModType = 4,
    tgcAvgACCurrentDensityLayerModType = 5,
    tgcRmsACCurrentDensityLayerModType = 6,
    tgcAvgDCCurrentDensityLayerModType = 7,
    tgcMaterialLayerModType = 10,
    tgcPrefRoutingDirLayerModType = 11,
    tgcMaskNumberLayerModType = 12,
    tgcManufacturingGridLayerModType = 13,
    tgcSetExcludedLayersModType = 14,
    tgcUnsetExcludedLayersModType = 15
};

class tgLayerV : public tgTechObjectV {
public:
    bool isLayer() const override { return true; }
};

class tgPhysicalLayerV : public tgLayerV {
public:
    tgType getType() const override { return tgType(tgcPhysicalLayerType); }
};

class __attribute__((visibility("default"))) tgLayerTbl : public tgNamedTechDataTbl {
public:
    static constexpr tgUInt4 dataType = 12;
    static constexpr tgUInt8 tableID = 0x104;
    static constexpr tgUInt8 numberID = 768;
    static constexpr tgUInt8 nameID = 769;
    static constexpr tgUInt8 reservedID = 770;
    static constexpr tgUInt8 firstDensityID = 771;
    static constexpr tgUInt8 subTypeFlagID = 768;
    static constexpr tgUInt8 firstSubID = 775;
    static constexpr tgUInt2 subTypeMask = 0x3;

    explicit tgLayerTbl(tgTechData* db);
    ~tgLayerTbl() override;
    static tgDataTbl* make(tgTechData* db, tgUInt4 slot, bool isNew);
    // The technology's layer table when it has one (loaded now when in the
    // file).
    static tgLayerTbl* find(tgTechData* db);

    tgUInt4 getNumber(tgUInt4 i) const { return numbers.get(i); }
    void getName(tgUInt4 i, tgString& name) const;
    tgUInt8 getNameRef(tgUInt4 i) const { return names.get(i); }
    tgLayerSubTypeEnum getSubType(tgUInt4 i) const
    {
        return static_cast<tgLayerSubTypeEnum>(getFlags(i) & subTypeMask);
    }
    tgPhysicalLayerTbl* getPhysicalTbl();
    tgLayerCacheMgr& getLayerCacheMgr() { return cache; }
    tgLayerCacheTbl& getLayerCacheTbl() const { return cache.getLayerCacheTbl(); }

    // ---- creation: a kind's create calls preCreate, makes its entry, then
    // postCreate.
    tgUInt4 preCreate(tgLayerSubTypeEnum subType, tgUInt4 number, tgStringRef name);
    void postCreate(tgUInt4 i);
    // ---- changes, bracketed by preModify / postModify (undo record first)
    void preModify(tgUInt4 i, tgLayerModTypeEnum kind);
    void postModify(tgUInt4 i, tgLayerModTypeEnum kind);
    void setNumber(tgUInt4 i, tgUInt4 number);
    void setName(tgUInt4 i, tgStringRef name);
    // The current densities: k 0 peak AC, 1 average AC, 2 RMS AC, 3 average
    // DC; a value index of the technology's value table, 0xFFFFFFFF for
    // none. Setting one owns the new value and destroys the old one (while
    // an undo or redo replays, the old one is only let go).
    static constexpr tgUInt4 numDensities = 4;
    tgUInt4 getDensity(tgUInt4 i, tgUInt4 k) const { return densities[k].get(i); }
    void setDensity(tgUInt4 i, tgUInt4 k, tgUInt4 value);
    void destroy(tgUInt4 i) override;

    // ---- look-ups and checks through the graph caches
    // 2014 when the name is shown by a technology that would see the layer,
    // 2117 when it is excluded there; else its reference in this
    // technology's string table.
    tgStringRef validateName(const tgString& name) const override;
    // Whether the number is free in every graph that would see the layer.
    bool validateNumber(tgUInt4 number) const;
    // The layer of a number in tech's graph (local: in tech itself).
    static void find(tgTechData* tech, tgUInt4 number, tgUInt4& index, tgLayerTbl*& tbl, int& conflict, int local);
    // The same answered by the cache of tbl (in: the table whose cache).
    static void findInCache(tgUInt4 number, tgUInt4& index, tgLayerTbl*& tbl, int& conflict);
    static bool hasConflict(tgTechData* tech, tgUInt4 number);
    static bool hasNameConflict(tgTechData* tech, const tgString& name);
    // 2090 when the layer lies outside tech's graph, 2122 when its name or
    // number is in conflict there.
    void validateForTech(tgUInt4 i, tgTechData* tech);

    bool hasExcludedLayers();
    // The layer headers of a number in the technologies that use this one
    // bind to layer i (0xFFFFFFFF: each binds afresh by its number in its
    // own graph).
    void bindLayerHeaders(tgUInt4 number, tgUInt4 i);
    // The headers bound to layer i, in this technology and in those that
    // use it, are unbound.
    void unbindLayerHeaders(tgUInt4 i);
    // The manufacturing grid of the physical layer of a number seen from
    // tech, 0 when none.
    static tgUInt4 getManufacturingGridOf(tgTechData* tech, tgUInt4 number, int flags);

    // ---- walks: besides the graph walks (kinds 0 and 1), the nearest
    // physical layers by mask number above (kind 2) or below (4) a start
    // layer, the collection's owner, in the graph of the technology given
    // as its second object, of the material given as its extra; kinds 3
    // and 5 only in the first table of the start layer's technology's
    // graph. Every layer of the nearest mask number is visited, in graph
    // order.
    static constexpr tgUInt4 aboveIterKind = 2;
    static constexpr tgUInt4 belowIterKind = 4;
    void getIterFirst(tgBaseIter& it) const override;
    void getIterNext(tgBaseIter& it) const override;

    // ---- undo: 0 create, 1 destroy, 2 number, 3 name; the kinds of a
    // sub-table go to it.
    void saveUndo(tgUInt4 i, tgUInt4 kind);
    void restoreUndo(tgUInt4 i, tgUInt4 kind, tgUndoMgr* mgr) override;
    // The part of a destroyed layer's record every kind shares: number,
    // name and the four densities.
    void saveUndoData(tgUInt4 i, tgUndoData* data) const;
    // Re-creates a layer with what saveUndoData recorded (the undo of a
    // destruction); the free list gives the index back.
    tgUInt4 preCreateForUndo(tgLayerSubTypeEnum subType, tgUndoMgr* mgr);

    // ---- tgDataTbl
    tgUInt4 getSubDataTblIndex(tgUInt4 i) const override { return getSubType(i); }
    tgUInt8 getSubDataID(tgUInt4 k) const override { return firstSubID + k; }
    void makeSubTbl(tgUInt4 k) override;
    void initObjectPageTbl(tgObjectPageTbl* pageTbl) override;
    using tgDataTbl::initObjectPageTbl;
    tgUInt8 calcVMSize() const override;
    // Checks what was read: every live layer is of a kind held here and
    // has its own sub-table entry pointing back at it, with a name that is
    // a string of the technology (base error 131 otherwise).
    void postRead() override;

private:
    // The densities' values are let go and, unless an undo or redo
    // replays, destroyed.
    void destroyDensity(tgUInt4 i);
    bool isReplaying() const;

    tgStringMemTbl names;
    tgIndexMemTbl numbers;
    tgIndexMemTbl reserved;
    tgIndexMemTbl densities[4];
    tgLayerCacheMgr cache;
};

}  // namespace Tesselgrid_4
