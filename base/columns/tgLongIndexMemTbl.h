// Long index columns: one value of up to 64 bits per entry (all ones for
// none) in a long index table of 1-, 2-, 4- or 8-byte cells.
//
// Payload (after the state word, when it holds data): the long index table
// of the owner's count of entries (width word, cells, padding to 4).
#pragma once

#include "tgGenericLongIndexTbl.h"
#include "tgIndexColumnMemTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongIndexBaseMemTbl : public tgIndexColumnMemTbl<tgGenericLongIndexTbl<unsigned int>, tgUInt8> {
public:
    tgLongIndexBaseMemTbl() {}
};

class tgLongIndexMemTbl : public tgLongIndexBaseMemTbl {
public:
    tgLongIndexMemTbl() {}
};

}  // namespace Tesselgrid_4
