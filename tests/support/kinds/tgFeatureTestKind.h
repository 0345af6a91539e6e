// The file kind with data-model features: four more built-in slots, the
// feature table (6), its policies (7), a table whose data "uses" the
// features a test lists (8) and a table with a column of string-reference
// arrays (9), the last two listed apart. The same tables can also be placed
// in extension slots under the keys below.
#pragma once

#include <vector>

#include "tgStringMemTbl.h"
#include "tgTestKinds.h"

namespace tgTest {

// A table whose data uses the features listed in its class member.
class DetectingTbl : public tgDataTbl {
public:
    DetectingTbl(tgDatabase* db, tgUInt4 slot, tgUInt8 dataID);
    void detectFeatures() override;
    static inline std::vector<tgUInt4> uses;
    tgIndexMemTbl freeList;
};

// A table with one column of string-reference arrays.
class StringRefsTbl : public tgDataTbl {
public:
    StringRefsTbl(tgDatabase* db, tgUInt4 slot, tgUInt8 dataID);
    tgIndexMemTbl freeList;
    tgVarArrayMemTbl<tgStringRef> refs;
};

constexpr tgInt4 featureKey = 100, policyKey = 101, detectingKey = 102, stringRefsKey = 103;

const tgTestKind& featureFileKind();

class FeatureFileDB : public FileDB {
public:
    static constexpr tgUInt4 featureSlot = 6, policySlot = 7, detectingSlot = 8, refsSlot = 9;

    FeatureFileDB(char mode, tgUInt4 dbType) : FileDB(featureFileKind(), mode, dbType) {}
    // Makes the kind's row of the base-table map name its feature and policy
    // slots.
    static void mapFeatureSlots(tgUInt4 dbType);
};

// The live entries of a table (0 for none).
tgUInt4 numLive(const tgDataTbl* t);

}  // namespace tgTest
