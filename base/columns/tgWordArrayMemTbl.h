// A variable-array column of records made of 32-bit fields (integer pairs,
// integer ranges, 4-byte numbers). The disk form is that of
// tgVarArrayMemTbl; a reader of the other byte order reverses each 32-bit
// field on its own, so that a record keeps its field order (reversing the
// whole record would also swap its fields).
#pragma once

#include "tgVarArrayMemTbl.h"

namespace Tesselgrid_4 {

template <class T>
class tgWordArrayMemTbl : public tgVarArrayMemTbl<T> {
public:
    static_assert(sizeof(T) % 4 == 0, "records of 32-bit fields");

    tgWordArrayMemTbl() {}

    void read(tgLongMapMemoryLoc& loc) override
    {
        tgMemberTbl::read(loc);
        if (this->holdsData()) {
            tgVarArrayMemIO::read(this->bytes, loc, this->getOwnerCount(), 4);
        }
    }
};

}  // namespace Tesselgrid_4
