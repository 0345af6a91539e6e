// The table of a design database's own object: its one row is the design
// (object type 4), whose handle is tgDesign. It is never stored.
#pragma once
#include "tgDatabaseTbl.h"

namespace Tesselgrid_4 {

class tgDesignData;

class __attribute__((visibility("default"))) tgDesignDatabaseTbl : public tgDatabaseTbl {
public:
    tgDesignDatabaseTbl(tgDesignData* db, tgUInt4 slot);
    ~tgDesignDatabaseTbl() override;
};

}  // namespace Tesselgrid_4
