// What the sources of the design database share and nobody else sees:
// library access of one step, the library's tables, the design's names as
// messages show them.
#pragma once
#include "tgDMEnums.h"
#include "tgString.h"

namespace Tesselgrid_4 {

class tgCellViewTbl;
class tgDMFileTbl;
class tgLibData;
class tgScalarName;
class tgDesignData;

// Library access (1458, 1459, 1460 when refused), given back on every way
// out; release gives it back early.
class tgDesignAccessScope {
public:
    tgDesignAccessScope(tgLibData* lib, tgLibAccess access);
    ~tgDesignAccessScope() { release(); }
    tgDesignAccessScope(const tgDesignAccessScope&) = delete;
    tgDesignAccessScope& operator=(const tgDesignAccessScope&) = delete;
    void release();

private:
    tgLibData* lib;
};

tgDMFileTbl* tgDesignFilesOf(tgLibData* lib);
tgCellViewTbl* tgDesignCellViewsOf(tgLibData* lib);
// The text of a name in the native name space.
tgString tgDesignNameText(const tgScalarName& name);
// The design observers' dispatcher calls, nothing before start-up.
void tgDesignNotifyBeginOpen(tgLibData* lib, tgUInt4 stamp);
void tgDesignNotifyEndOpen(tgDesignData* db, tgUInt4 stamp);

}  // namespace Tesselgrid_4
