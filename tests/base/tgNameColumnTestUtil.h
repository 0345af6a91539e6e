// Test support for the name and string columns: a string and name table
// pair, an owner table holding one column under test, round trips of the
// owner's section through a real file, and error expectations.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgColumnTestUtil.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNameTbl.h"
#include "tgNativeNS.h"
#include "tgStringTbl.h"

namespace tgNameColumnTest {

using namespace Tesselgrid_4;
using namespace tgColumnTest;

inline const tgNativeNS& native()
{
    static const tgNativeNS ns;
    return ns;
}

inline tgScalarName scalar(const char* text) { return tgScalarName(native(), text); }

// A one-member scalar name with the given case flag.
inline tgScalarName member(const char* text, int caseFlag)
{
    tgScalarName s;
    s.append(tgNameMem(text, caseFlag));
    return s;
}

struct Tables {
    tgStringTbl strings;
    tgNameTbl names{strings};
};

// An owner with n entries and the column registered under key 500.
template <class Column>
struct Owned {
    Owner owner;
    Column& col;

    Owned(Column& column, tgUInt4 n) : owner(0), col(column)
    {
        owner.tbl.addMemTbl(col, 500, tgColumn::stored);
        for (tgUInt4 i = 0; i < n; i++) {
            owner.tbl.alloc();
        }
    }
};

// Writes owner's section to path at the level; returns the stored size of
// the column's item.
inline tgUInt8 writeSection(tgBaseTbl& owner, const std::string& path, int level)
{
    withWriteLoc(path, level, 0, [&](tgLongMapMemoryLoc& loc) {
        owner.write(loc);
        // A trailing word, so that padding at the end of the last item is
        // part of the file, as in a database file where more follows.
        loc.writeUInt4(0);
    });
    tgDiskTOC toc;
    withReadLoc(path, level, 0, 0, [&](tgLongMapMemoryLoc& loc) {
        tgBaseTbl probe(static_cast<tgIndexBaseMemTbl*>(nullptr), 1, 0);
        probe.readDiskTOC(loc, toc);
    });
    const tgUInt4 pos = toc.find(500);
    return pos == tgNullIndex ? 0 : toc.getSize(pos);
}

inline void readSection(tgBaseTbl& owner, const std::string& path, int level, int swap = 0)
{
    withReadLoc(path, level, 0, swap, [&](tgLongMapMemoryLoc& loc) { owner.read(loc); });
}

}  // namespace tgNameColumnTest
