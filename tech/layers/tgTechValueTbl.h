// The value table of a technology database: the generic value table that
// also makes the sub-tables of the value kinds the technology library holds
// (purpose values so far) and records feature 24 while one of them holds a
// live value.
#pragma once
#include "tgValueTbl.h"

namespace Tesselgrid_4 {

class tgTechData;

class __attribute__((visibility("default"))) tgTechValueTbl : public tgValueTbl {
public:
    explicit tgTechValueTbl(tgTechData* db);
    ~tgTechValueTbl() override;

    void makeSubTbl(tgUInt4 subtype) override;
    void detectFeatures() override;
};

}  // namespace Tesselgrid_4
