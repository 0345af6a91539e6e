#include "tgGroupTestKind.h"

#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgGroupDef.h"
#include "tgPropTbl.h"

namespace tgGroupTest {

void ObjTbl::destroy(tgUInt4 i)
{
    if (i == failAt)
        throw tgError(tgcInvalidObject, "refused");
    destroyed.push_back(i);
    OwnerTbl::destroy(i);
}

void LegacyGroupTbl::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart)
{
    std::vector<tgUInt4> defs, nexts;
    for (tgUInt4 g = 0; g < numUsed; g++) {
        defs.push_back(defCol.get(g));
        nexts.push_back(nextDefCol.get(g));
        defCol.set(g, tgNullIndex);
        nextDefCol.set(g, tgNullIndex);
    }
    tgDataTbl::writeData(loc, toc, sectionStart);
    for (tgUInt4 g = 0; g < numUsed; g++) {
        defCol.set(g, defs[g]);
        nextDefCol.set(g, nexts[g]);
    }
}

void BrokenGroupTbl::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart)
{
    const tgUInt4 keep = nextNameCol.get(0);
    nextNameCol.set(0, numUsed + 5);
    tgGroupTbl::writeData(loc, toc, sectionStart);
    nextNameCol.set(0, keep);
}

const tgTestKind& groupKind()
{
    static const tgTestKind kind = tgTestKind(tgcWaferDBType)
                                       .schemaRev(1)
                                       .slot(12, tgTable<tgPropTbl>())
                                       .slot(13, tgTable<tgGroupTbl>())
                                       .slot(14, tgTable<tgGroupMemTbl>())
                                       .slot(90, tgTable<ObjTbl>(tgSlot, tgSlotID))
                                       .slot(16, tgTable<NoPropTbl>(tgSlot))
                                       .slot(38, tgTable<tgGroupDefDBTbl>(tgSlot))
                                       .slot(26, tgTable<tgFeatureDBTbl>(tgSlot))
                                       .slot(27, tgTable<tgFeaturePolicyTbl>(tgSlot, 1))
                                       .otherSlots(tgTable<tgGroupDefDBTbl>(tgSlot))
                                       .purgeFirst({5});
    return kind;
}

}  // namespace tgGroupTest
