// Layer headers of a technology (slot 22): each stands for a layer number
// inside the technology, so that objects naming a layer refer to the
// header and the layer may live in a referenced technology, or not exist
// yet. A header is bound to the layer of its number that its technology's
// graph shows (none while the number is in conflict there), bound on demand
// and again when the graph changes; it counts its users and goes with the
// last.
//
// Columns: 0x300 the layer number (also the free list), 0x302 the user
// count; the binding (0x301, a layer row and its table) is not stored.
#pragma once
#include <unordered_map>
#include <vector>

#include "tgIndexMemTbl.h"
#include "tgVarMemTbl.h"
#include "tgTechTbl.h"

namespace Tesselgrid_4 {

class tgLayer;
class tgLayerTbl;
class tgTech;
class tgTechData;
class tgUndoMgr;

class tgTechLayerHeaderV : public tgTechObjectV {
public:
    tgType getType() const override { return tgType(tgcTechLayerHeaderType); }
};

class __attribute__((visibility("default"))) tgTechLayerHeader : public tgTechObject {
public:
    // The header of that number in the technology itself, or null (2054
    // for a database that is no technology).
    static tgTechLayerHeader* find(const tgTech* tech, unsigned layerNum);
    unsigned getLayerNum() const;
    // Binds an unbound header first; null while it stays unbound.
    tgLayer* getLayer() const;
    bool isBound() const;
};

class __attribute__((visibility("default"))) tgTechLayerHeaderTbl : public tgTechDataTbl {
public:
    static constexpr tgUInt4 dataType = 22;
    static constexpr tgUInt8 tableID = 0x10F;
    static constexpr tgUInt8 numberID = 0x300;
    static constexpr tgUInt8 countID = 0x302;

    explicit tgTechLayerHeaderTbl(tgTechData* db);
    ~tgTechLayerHeaderTbl() override;
    static tgDataTbl* make(tgTechData* db, tgUInt4 slot, bool isNew);
    // The technology's table when it has one (loaded now when in the file).
    static tgTechLayerHeaderTbl* find(tgTechData* db);
    // The ops the graph changes run on every header table.
    static void registerOps();

    // A header of the number (bound at once when it can be): its row.
    // Users find first and create only on a miss, then count themselves.
    tgUInt4 create(tgUInt4 layerNum);
    tgUInt4 find(tgUInt4 layerNum) const;
    void incrRefCount(tgUInt4 row);
    // At 0 the header goes.
    void decrRefCount(tgUInt4 row);
    void destroy(tgUInt4 row) override;

    tgUInt4 getLayerNum(tgUInt4 row) const { return numbers.get(row); }
    tgUInt4 getRefCount(tgUInt4 row) const { return counts.get(row); }
    bool isBound(tgUInt4 row) const { return boundRow.get(row) != tgNullIndex; }
    tgUInt4 getBoundRow(tgUInt4 row) const { return boundRow.get(row); }
    tgLayerTbl* getBoundTbl(tgUInt4 row) const { return boundTbl[row]; }

    // By the number in the technology's graph, unless it is in conflict.
    void bind(tgUInt4 row);
    void bind(tgUInt4 row, tgUInt4 layerRow, tgLayerTbl* layerTbl);
    void unbind(tgUInt4 row);
    void bindAll();
    // Headers bound to layers of other technologies.
    void unbindAllNonLocal();
    void updateBinding(tgUInt4 row);
    void updateBindings();
    bool hasUnbound() const;
    // A layer was renumbered: the headers of the old number in tech and in
    // every technology that uses it take the new one.
    static void updateNumber(tgTechData* tech, tgUInt4 oldNum, tgUInt4 newNum);
    void updateNumber(tgUInt4 oldNum, tgUInt4 newNum);

    // ---- undo: 0 create (not undone: the header stays), 1 destroy (a new
    // header of the number)
    void restoreUndo(tgUInt4 row, tgUInt4 kind, tgUndoMgr* mgr) override;

    tgUInt8 calcVMSize() const override;
    // Read headers start unbound (the binding is not stored); two live
    // headers of one number are a damaged file (base error 131).
    void postRead() override;

private:
    void saveUndo(tgUInt4 row, tgUInt4 kind);
    void buildIndex() const;

    tgIndexMemTbl numbers;
    tgIndexMemTbl boundRow;
    tgVarMemTbl<tgLayerTbl*> boundTbl;
    tgIndexMemTbl counts;
    mutable std::unordered_map<tgUInt4, tgUInt4> byNumber;
    mutable bool indexed = false;
};

}  // namespace Tesselgrid_4
