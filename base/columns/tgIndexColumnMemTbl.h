// The shape shared by the index columns: one value per entry in an index
// table (Tbl, values of type V) that keeps the narrowest cell width holding
// its values.
//
// Payload (after the state word, when it holds data): the index table of the
// owner's count of entries (width word, cells, padding to 4).
#pragma once

#include "tgMemberTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapMemoryLoc;

// Instantiated for tgGenericIndexTbl<unsigned int> (tgUInt4 values) and
// tgGenericLongIndexTbl<unsigned int> (tgUInt8 values) in its source file.
template <class Tbl, class V>
class tgIndexColumnMemTbl : public tgMemberTbl {
public:
    tgUInt4 getWidth() const override { return tbl.getWidth(); }
    void resize(tgUInt4 n) override { tbl.resize(n); }
    void read(tgLongMapMemoryLoc& loc) override;
    void write(tgLongMapMemoryLoc& loc) override;
    tgUInt8 calcDiskSize() const override;
    tgUInt8 calcVMSize() const override;
    // Stores the value of from at to; from keeps its value.
    void moveDown(tgUInt4 from, tgUInt4 to) override { tbl.set(to, tbl.get(from)); }

    V get(tgUInt4 i) const { return tbl.get(i); }
    void set(tgUInt4 i, V v) { tbl.set(i, v); }
    V operator[](tgUInt4 i) const { return tbl.get(i); }
    Tbl& getTbl() { return tbl; }
    const Tbl& getTbl() const { return tbl; }

protected:
    tgIndexColumnMemTbl() {}

    Tbl tbl;
};

}  // namespace Tesselgrid_4
