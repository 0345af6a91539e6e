// Long index columns: one value of up to 64 bits per entry (all ones for
// none) in a long index table of 1-, 2-, 4- or 8-byte cells.
//
// Payload (after the state word, when it holds data): the long index table
// of the owner's count of entries (width word, cells, padding to 4).
#ifndef TG_LONGINDEXMEMTBL_H
#define TG_LONGINDEXMEMTBL_H

#include "tgGenericLongIndexTbl.h"
#include "tgMemberTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongIndexBaseMemTbl : public tgMemberTbl {
public:
    tgLongIndexBaseMemTbl() {}

    tgUInt4 getWidth() const override { return tbl.getWidth(); }
    void resize(tgUInt4 n) override { tbl.resize(n); }
    void read(tgLongMapMemoryLoc& loc) override;
    void write(tgLongMapMemoryLoc& loc) override;
    tgUInt8 calcDiskSize() const override;
    tgUInt8 calcVMSize() const override;
    // Stores the value of from at to; from keeps its value.
    void moveDown(tgUInt4 from, tgUInt4 to) override { tbl.set(to, tbl.get(from)); }

    tgUInt8 get(tgUInt4 i) const { return tbl.get(i); }
    void set(tgUInt4 i, tgUInt8 v) { tbl.set(i, v); }
    tgUInt8 operator[](tgUInt4 i) const { return tbl.get(i); }
    tgGenericLongIndexTbl<unsigned int>& getTbl() { return tbl; }
    const tgGenericLongIndexTbl<unsigned int>& getTbl() const { return tbl; }

protected:
    tgGenericLongIndexTbl<unsigned int> tbl;
};

class tgLongIndexMemTbl : public tgLongIndexBaseMemTbl {
public:
    tgLongIndexMemTbl() {}
};

}  // namespace Tesselgrid_4

#endif
