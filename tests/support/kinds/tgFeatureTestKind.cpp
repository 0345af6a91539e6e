#include "tgFeatureTestKind.h"

#include "tgFeatureTbl.h"

namespace tgTest {

DetectingTbl::DetectingTbl(tgDatabase* db, tgUInt4 slot, tgUInt8 dataID)
    : tgDataTbl(db, slot, tgType(tgcUnknownType), dataID, &freeList, 1, tgDomain(tgcNoDomain), 0, 0)
{
    addMemTbl(freeList, 512, tgColumn::stored);
}

void DetectingTbl::detectFeatures()
{
    for (tgUInt4 f : uses)
        tgFeatureDBTbl::recordFeature(database, f);
}

StringRefsTbl::StringRefsTbl(tgDatabase* db, tgUInt4 slot, tgUInt8 dataID)
    : tgDataTbl(db, slot, tgType(tgcUnknownType), dataID, &freeList, 2, tgDomain(tgcNoDomain), 0, 0), refs(db)
{
    addMemTbl(freeList, 512, tgColumn::stored);
    addMemTbl(refs, 513, tgColumn::stored);
}

const tgTestKind& featureFileKind()
{
    static const tgTestKind kind = [] {
        const tgTableMaker features = tgTable<tgFeatureDBTbl>(tgSlot);
        const tgTableMaker policies = tgTable<tgFeaturePolicyTbl>(tgSlot, 1);
        const tgTableMaker detecting = tgTable<DetectingTbl>(tgSlot, tgSlotID);
        const tgTableMaker refs = tgTable<StringRefsTbl>(tgSlot, tgSlotID);
        return tgTestKind(fileKind())
            .slot(26, features)
            .slot(27, policies)
            .slot(900, detecting)
            .slot(901, refs)
            .extension(featureKey, features)
            .extension(policyKey, policies)
            .extension(detectingKey, detecting)
            .extension(stringRefsKey, refs);
    }();
    return kind;
}

void FeatureFileDB::mapFeatureSlots(tgUInt4 dbType)
{
    tgDatabase::dtIndexMap[dbType][12] = featureSlot;
    tgDatabase::dtIndexMap[dbType][13] = policySlot;
}

tgUInt4 numLive(const tgDataTbl* t)
{
    tgUInt4 n = 0;
    for (tgUInt4 e = 0; t && e < t->getNumUsed(); e++)
        n += t->isDeleted(e) ? 0 : 1;
    return n;
}

}  // namespace tgTest
