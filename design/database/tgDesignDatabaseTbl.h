// The table of a design database's own object: its one row is the design
// (object type 4), whose handle is tgDesign. It is never stored. Attribute
// questions and the constraint groups linked to or unlinked from the
// design object go to the design database.
#pragma once
#include "tgDatabaseTbl.h"

namespace Tesselgrid_4 {

class tgDesignData;

class __attribute__((visibility("default"))) tgDesignDatabaseTbl : public tgDatabaseTbl {
public:
    tgDesignDatabaseTbl(tgDesignData* db, tgUInt4 slot);
    ~tgDesignDatabaseTbl() override;

    // The row is ignored: the design's attribute attrType.
    void getAttrInfo(tgUInt4 row, tgUInt4 attrType, tgString& name, tgString& value,
                     const tgNameSpace* ns) const override;
    void linkConstraintGroup(tgUInt4 object, tgUInt4 group) override;
    void unlinkConstraintGroup(tgUInt4 object, tgUInt4 group) override;
};

}  // namespace Tesselgrid_4
