#include "tgConstraintTestKind.h"

#include "tgConstraintDefDBTbl.h"
#include "tgConstraintGroup.h"
#include "tgConstraintGroupDef.h"
#include "tgConstraintGroupHeader.h"
#include "tgConstraintGroupMem.h"
#include "tgConstraintParamDef.h"
#include "tgFeatureTbl.h"

namespace tgConstraintTest {

const tgTestKind& constraintKind()
{
    static const tgTestKind kind = tgTestKind(tgcDesignDBType)
                                       .schemaRev(3)
                                       .slot(12, tgTable<ItemTbl>(tgSlot))
                                       .slot(13, tgTable<ItemTbl>(tgSlot))
                                       .slot(14, tgTable<ItemTbl>(tgSlot))
                                       .slot(15, tgTable<ItemTbl>(tgSlot))
                                       .slot(16, tgTable<tgValueTbl>())
                                       .slot(17, tgTable<tgConstraintParamDefDBTbl>())
                                       .slot(18, tgTable<tgConstraintParamTbl>())
                                       .slot(19, tgTable<tgConstraintDefDBTbl>())
                                       .slot(20, tgTable<tgConstraintTbl>())
                                       .slot(21, tgTable<tgConstraintGroupTbl>())
                                       .slot(22, tgTable<tgConstraintGroupMemTbl>())
                                       .slot(24, tgTable<tgConstraintGroupHeaderTbl>())
                                       .slot(60, tgTable<tgFeatureDBTbl>(tgSlot))
                                       .slot(39, tgTable<tgConstraintGroupDefDBTbl>(tgSlot))
                                       .otherSlots(tgTable<ItemTbl>(tgSlot))
                                       .purgeFirst({5, 7, groupDefSlot});
    return kind;
}

void ConstraintDB::pad(tgUInt4 n)
{
    ItemTbl* items = table<ItemTbl>(0);
    for (tgUInt4 k = 0; k < n; k++)
        items->create(0, tgInt4(k * 2654435761u));
}

}  // namespace tgConstraintTest
