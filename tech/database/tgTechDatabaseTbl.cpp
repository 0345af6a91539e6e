#include "tgTechDatabaseTbl.h"

#include "tgTechData.h"

namespace Tesselgrid_4 {

tgTechDatabaseTbl::tgTechDatabaseTbl(tgTechData* db, tgUInt4 slot) : tgDatabaseTbl(db, tgType(tgcTechType), slot) {}

tgTechDatabaseTbl::~tgTechDatabaseTbl() {}

void tgTechDatabaseTbl::linkConstraintGroup(tgUInt4, tgUInt4 group)
{
    static_cast<tgTechData*>(getDatabase())->linkConstraintGroup(group);
}

void tgTechDatabaseTbl::unlinkConstraintGroup(tgUInt4, tgUInt4 group)
{
    static_cast<tgTechData*>(getDatabase())->unlinkConstraintGroup(group);
}

}  // namespace Tesselgrid_4
