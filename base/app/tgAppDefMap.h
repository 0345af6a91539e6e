// The map of an application data table between definitions and value-table
// slots: forward by the definition's map index (dense per data table) to
// the slot, backward by slot to the definition row. Entries never set read
// 0xFFFFFFFF.
#pragma once

#include "tgGenericIndexTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgAppDefMap {
public:
    tgAppDefMap() : size(0) {}

    void resize(tgUInt4 n);
    // Records the slot of a definition row (0xFFFFFFFF: the definition has
    // no slot any more); the definition's map index comes from the session.
    void setMemTblIndex(tgUInt4 defRow, tgUInt4 slot);
    // The slot of a map index; 0xFFFFFFFF beyond the map.
    tgUInt4 getSlotOfMapIndex(tgUInt4 mapIndex) const { return mapIndex < size ? forward.get(mapIndex) : tgNullIndex; }
    tgUInt4 getDefRow(tgUInt4 slot) const { return slot < reverse.getSize() ? reverse.get(slot) : tgNullIndex; }
    tgUInt4 getSize() const { return size; }
    tgUInt8 calcVMSize() const { return forward.calcVMSize() + reverse.calcVMSize() + 8; }

private:
    tgGenericIndexTbl<unsigned int> forward;
    tgGenericIndexTbl<unsigned int> reverse;
    tgUInt4 size;
};

}  // namespace Tesselgrid_4
