#include "tgDesignDatabaseTbl.h"

#include "tgDesignData.h"

namespace Tesselgrid_4 {

tgDesignDatabaseTbl::tgDesignDatabaseTbl(tgDesignData* db, tgUInt4 slot) : tgDatabaseTbl(db, tgType(tgcDesignType), slot)
{
}

tgDesignDatabaseTbl::~tgDesignDatabaseTbl() {}

}  // namespace Tesselgrid_4
