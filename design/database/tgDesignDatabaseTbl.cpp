#include "tgDesignDatabaseTbl.h"

#include "tgDesignData.h"

namespace Tesselgrid_4 {

tgDesignDatabaseTbl::tgDesignDatabaseTbl(tgDesignData* db, tgUInt4 slot) : tgDatabaseTbl(db, tgType(tgcDesignType), slot)
{
}

tgDesignDatabaseTbl::~tgDesignDatabaseTbl() {}

void tgDesignDatabaseTbl::getAttrInfo(tgUInt4, tgUInt4 attrType, tgString& name, tgString& value,
                                      const tgNameSpace* ns) const
{
    static_cast<tgDesignData*>(getDatabase())->getAttrInfo(attrType, name, value, ns);
}

void tgDesignDatabaseTbl::linkConstraintGroup(tgUInt4, tgUInt4 group)
{
    static_cast<tgDesignData*>(getDatabase())->linkConstraintGroup(group);
}

void tgDesignDatabaseTbl::unlinkConstraintGroup(tgUInt4, tgUInt4 group)
{
    static_cast<tgDesignData*>(getDatabase())->unlinkConstraintGroup(group);
}

}  // namespace Tesselgrid_4
