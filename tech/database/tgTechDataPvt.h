// What the sources of the technology database share and nobody else sees:
// library access of one step, the library's technology file, its name as
// messages show it, and the registrations of the tables of later
// subsystems.
#pragma once
#include <functional>
#include <vector>

#include "tgDMEnums.h"
#include "tgString.h"
#include "tgTechData.h"

namespace Tesselgrid_4 {

class tgDMFileTbl;
class tgLibData;

// Library access (2051, 2052, 2053 when refused), given back on every way
// out; release gives it back early.
class tgTechAccessScope {
public:
    tgTechAccessScope(tgLibData* lib, tgLibAccess access);
    ~tgTechAccessScope() { release(); }
    tgTechAccessScope(const tgTechAccessScope&) = delete;
    tgTechAccessScope& operator=(const tgTechAccessScope&) = delete;
    void release();

private:
    tgLibData* lib;
};

// The library's file table (made when missing) and its "techDB" entry
// (0xFFFFFFFF when none).
tgDMFileTbl* tgTechFilesOf(tgLibData* lib);
tgUInt4 tgTechFileOf(tgLibData* lib);
// The library's name in the native name space.
tgString tgTechLibText(const tgLibData* lib);

class tgTechAttrLocal;

// A change of local attributes as an ordinary modification: observers
// before and after (the undo record with them), and the presented values
// of the technology and of every technology that sees it made stale.
void tgTechChangeAttrs(tgTechData* db, tgTechModTypeEnum type, tgUInt4 argument,
                       const std::function<void(tgTechAttrLocal&)>& apply);

struct tgTechHeaderOpsRow {
    tgUInt4 slot;
    tgTechData::ObjectHeaderOps ops;
};
// In registration order.
std::vector<tgTechHeaderOpsRow>& tgTechHeaderOpsRows();
extern tgTechData::GraphCacheOps tgTechGraphCacheOps[tgTechData::numBuiltInSlots];

}  // namespace Tesselgrid_4
