// The file-test kind with data-model features: a feature table, a policy
// table, a table whose data "uses" the features a test lists, and a table
// with a column of string-reference arrays, each in an extension slot.
#pragma once

#include <vector>

#include "tgFeatureTbl.h"
#include "tgStringMemTbl.h"
#include "tgTestDatabase.h"

namespace tgTest {

// A table whose data uses the features listed in its class member.
class DetectingTbl : public tgDataTbl {
public:
    DetectingTbl(tgDatabase* db, tgUInt4 slot, tgUInt8 dataID)
        : tgDataTbl(db, slot, tgType(tgcUnknownType), dataID, &freeList, 1, tgDomain(tgcNoDomain), 0, 0)
    {
        addMemTbl(freeList, 512, tgColumn::stored);
    }
    void detectFeatures() override
    {
        for (tgUInt4 f : uses)
            tgFeatureDBTbl::recordFeature(database, f);
    }
    static inline std::vector<tgUInt4> uses;
    tgIndexMemTbl freeList;
};

// A table with one column of string-reference arrays.
class StringRefsTbl : public tgDataTbl {
public:
    StringRefsTbl(tgDatabase* db, tgUInt4 slot, tgUInt8 dataID)
        : tgDataTbl(db, slot, tgType(tgcUnknownType), dataID, &freeList, 2, tgDomain(tgcNoDomain), 0, 0), refs(db)
    {
        addMemTbl(freeList, 512, tgColumn::stored);
        addMemTbl(refs, 513, tgColumn::stored);
    }
    tgIndexMemTbl freeList;
    tgVarArrayMemTbl<tgStringRef> refs;
};

constexpr tgInt4 featureKey = 100, policyKey = 101, detectingKey = 102, stringRefsKey = 103;

// The file-test kind with four more built-in slots: the feature table (6),
// its policies (7), a detecting table (8) and a string-reference table (9).
// The same tables can also be placed in extension slots of the given keys.
class FeatureFileDB : public FileDB {
public:
    static constexpr tgUInt4 featureSlot = 6, policySlot = 7, detectingSlot = 8, refsSlot = 9;
    static constexpr tgUInt8 builtInIDs[10] = {12, 13, 14, 15, 16, 17, 26, 27, 900, 901};

    explicit FeatureFileDB(char mode, tgUInt4 dbType) : FileDB(mode, dbType, 10, 2, builtInIDs) {}
    // Makes the kind's row of the base-table map name its feature and policy
    // slots.
    static void mapFeatureSlots(tgUInt4 dbType)
    {
        tgDatabase::dtIndexMap[dbType][12] = featureSlot;
        tgDatabase::dtIndexMap[dbType][13] = policySlot;
    }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        tgDataTbl* t = nullptr;
        const tgUInt8 id = getSlotDataID(slot);
        if (key == featureKey || (slot == featureSlot && key == slot))
            t = new tgFeatureDBTbl(this, slot);
        else if (key == policyKey || (slot == policySlot && key == slot))
            t = new tgFeaturePolicyTbl(this, slot, 1);
        else if (key == detectingKey || (slot == detectingSlot && key == slot))
            t = new DetectingTbl(this, slot, id);
        else if (key == stringRefsKey || (slot == refsSlot && key == slot))
            t = new StringRefsTbl(this, slot, id);
        else
            return FileDB::allocDataTbl(slot, key);
        setDataTblPtr(slot, t);
        return t;
    }
    // Files are read table by table on first use whatever their size.
    void setUpRead(const tgString& fileName, int& readWhole, int& useReadCache) override
    {
        FileDB::setUpRead(fileName, readWhole, useReadCache);
        if (lazy)
            readWhole = 0;
    }
    bool lazy = false;
};

inline tgUInt4 numLive(const tgDataTbl* t)
{
    tgUInt4 n = 0;
    for (tgUInt4 e = 0; t && e < t->getNumUsed(); e++)
        n += t->isDeleted(e) ? 0 : 1;
    return n;
}

}  // namespace tgTest
