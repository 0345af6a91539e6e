// The table of a technology database's own object: its one row is the
// technology (object type 3), whose handle is tgTech. Constraint groups
// linked to or unlinked from the technology object are passed on to the
// database, which keeps its default and foundry groups through them.
#pragma once
#include "tgDatabaseTbl.h"

namespace Tesselgrid_4 {

class tgTechData;

class __attribute__((visibility("default"))) tgTechDatabaseTbl : public tgDatabaseTbl {
public:
    tgTechDatabaseTbl(tgTechData* db, tgUInt4 slot);
    ~tgTechDatabaseTbl() override;

    void linkConstraintGroup(tgUInt4 object, tgUInt4 group) override;
    void unlinkConstraintGroup(tgUInt4 object, tgUInt4 group) override;
};

}  // namespace Tesselgrid_4
