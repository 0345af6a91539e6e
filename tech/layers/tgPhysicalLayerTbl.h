// The physical layers of a layer table (sub-table 0): material, mask
// number, preferred routing direction, own manufacturing grid and excluded
// layer names. The order of the layers by mask number is built when first
// asked for after a change.
//
// Columns (stored under 775 in the layer table's item): 514 mask number
// (0xFFFFFFFF none; also the free list), 515 manufacturing grid
// (0xFFFFFFFF: the technology's default), 518 material (a byte), 519 the
// layer's index in the layer table, 520 the excluded names (string
// references). The preferred routing direction is a field (512, bits 0-2)
// of the byte flags column 513 of a flags table of the sub-table's own,
// written after the columns under item 512 of the sub-table's section and
// sized and moved with the sub-table.
#pragma once
#include <vector>

#include "tgArray.h"
#include "tgFlagsDataTbl.h"
#include "tgFlagsMemTbl.h"
#include "tgIndexMemTbl.h"
#include "tgNameRef.h"
#include "tgStringMemTbl.h"
#include "tgSubDataTbl.h"
#include "tgVarMemTbl.h"

namespace Tesselgrid_4 {

class tgLayerTbl;
class tgString;
class tgStringTbl;
class tgUndoData;
class tgUndoMgr;

class __attribute__((visibility("default"))) tgPhysicalLayerTbl : public tgSubDataTbl {
public:
    static constexpr tgUInt8 maskID = 514;
    static constexpr tgUInt8 gridID = 515;
    static constexpr tgUInt8 materialID = 518;
    static constexpr tgUInt8 layerID = 519;
    static constexpr tgUInt8 excludedID = 520;
    static constexpr tgUInt8 routingID = 513;
    static constexpr tgUInt8 routingFieldID = 512;
    static constexpr tgUInt8 routingFlagsItemID = 512;

    explicit tgPhysicalLayerTbl(tgDatabase* db);
    ~tgPhysicalLayerTbl() override;

    tgLayerTbl* getLayerTbl() const;
    // The sub-table entry of layer i.
    tgUInt4 subOf(tgUInt4 i) const;

    // A new physical layer (observers, undo, caches): its layer index.
    tgUInt4 create(tgUInt4 number, tgStringRef name, tgUInt4 material, tgUInt4 maskNumber);

    tgUInt4 getMaterial(tgUInt4 i) const { return materials[subOf(i)]; }
    tgUInt4 getPrefRoutingDir(tgUInt4 i) const { return routing.getField(subOf(i), 0); }
    tgUInt4 getMaskNumber(tgUInt4 i) const { return masks.get(subOf(i)); }
    tgUInt4 getManufacturingGrid(tgUInt4 i) const { return grids.get(subOf(i)); }
    void setMaterial(tgUInt4 i, tgUInt4 material);
    void setPrefRoutingDir(tgUInt4 i, tgUInt4 dir);
    void setMaskNumber(tgUInt4 i, tgUInt4 mask);
    void setManufacturingGrid(tgUInt4 i, tgUInt4 grid);

    void getExcludedRefs(tgUInt4 i, tgArray<tgStringRef>& refs) const;
    bool hasExcludedLayers(tgUInt4 i) const;
    // 2119 when a name is shown by a layer of a graph that would see the
    // exclusion; the references of the names (added to the string table).
    void validateExcludedLayers(tgUInt4 i, const tgArray<tgString>& names, tgArray<tgStringRef>& refs) const;
    void setExcludedLayers(tgUInt4 i, const tgArray<tgStringRef>& refs);
    void unsetExcludedLayers(tgUInt4 i);

    // The nearest physical layer of a material above (below) layer i in
    // mask-number order in this table, skipping equal mask numbers;
    // 0xFFFFFFFF when none or when i has no mask number.
    tgUInt4 getLayerAbove(tgUInt4 i, tgUInt4 material);
    tgUInt4 getLayerBelow(tgUInt4 i, tgUInt4 material);

    // The layer index of sub-table entry s.
    tgUInt4 getLayerOf(tgUInt4 s) const { return layers.get(s); }
    // Every excluded name of entry s names a string of strings.
    bool hasValidExcluded(tgUInt4 s, const tgStringTbl& strings) const;

    // ---- undo (kind 1 and 10-15), appended to the layer table's record
    void saveUndo(tgUInt4 i, tgUInt4 kind, tgUndoData* data);
    void restoreUndo(tgUInt4 i, tgUInt4 kind, tgUndoMgr* mgr);

    // ---- tgSubDataTbl
    void destroy(tgUInt4 i) override;
    void detectFeatures() override;
    // ---- tgBaseTbl: the routing flags table goes along
    void resize(tgUInt4 n) override;
    void moveDown(tgUInt4 from, tgUInt4 to) override;
    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override;
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart) override;
    tgUInt8 calcDiskSize() const override;
    tgUInt8 calcVMSize() const override;
    tgUInt4 getNumDataItems() const override { return tgSubDataTbl::getNumDataItems() + 1; }

protected:
    bool isOwnItem(tgUInt8 id) const override { return id == routingFlagsItemID; }

private:
    void setExcludedRaw(tgUInt4 i, const tgArray<tgStringRef>& refs);
    // Sorts the live entries with a mask number by (mask number, entry).
    void buildMaskOrder();
    tgUInt4 nearest(tgUInt4 i, tgUInt4 material, bool above);

    tgIndexMemTbl masks;
    tgIndexMemTbl grids;
    tgVarMemTbl<tgUInt1> materials;
    tgIndexMemTbl layers;
    tgVarArrayMemTbl<tgStringRef> excluded;
    tgFlagsMemTbl<tgUInt1> routing;
    tgFlagsDataTbl routingFlags;
    // Transient: the entries by (mask number, entry), and each entry's
    // place in it.
    std::vector<tgUInt4> maskOrder;
    std::vector<tgUInt4> placeInOrder;
    bool maskOrderBuilt = false;
};

}  // namespace Tesselgrid_4
