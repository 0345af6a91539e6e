#include "tgCGroupTestKind.h"

#include "tgFeatureTbl.h"

namespace tgCGroupTest {

ConstraintTbl::ConstraintTbl(tgDatabase* db)
    : tgDataTbl(db, 8, tgType(static_cast<tgTypeEnum>(constraintType)), 20, &freeList, 3, tgDomain(tgcNoDomain), 1, 0)
{
    addMemTbl(freeList, 770, tgColumn::stored);
    addMemTbl(def, 771, tgColumn::stored);
    addMemTbl(hard, 772, tgColumn::stored);
}

tgUInt4 ConstraintTbl::create(tgUInt4 sessionDef, bool isHard)
{
    tgUInt4 i = alloc();
    def.set(i, sessionDef);
    hard.set(i, isHard ? 1 : 0);
    setSlotBytes(i, 1);
    postCreate(i, 1);
    return i;
}

void ConstraintTbl::destroy(tgUInt4 i)
{
    tgConstraintGroupMemTbl::destroyMembersOf(database, i, 8);
    preDestroy(i, 1);
    free(i);
}

void HeaderTbl::bind(tgUInt4 h)
{
    binds++;
    tgString name;
    getName(h, name);
    for (GroupDB* db : static_cast<GroupDB*>(database)->refs) {
        tgUInt4 index;
        tgConstraintGroupTbl* table;
        tgConstraintGroupTbl::find(db, name, index, table, 1);
        if (index != tgNullIndex) {
            bindRaw(h, index, table);
            return;
        }
    }
}

const tgTestKind& cgroupKind()
{
    static const tgTestKind kind = tgTestKind(tgcWaferDBType)
                                       .schemaRev(1)
                                       .slot(100, tgTable<LinkOwnerTbl>(tgSlot, tgSlotID))
                                       .slot(101, tgTable<NoGroupTbl>(tgSlot))
                                       .slot(102, tgTable<ItemTbl>(tgSlot))
                                       .slot(103, tgTable<ItemTbl>(tgSlot))
                                       .slot(104, tgTable<ItemTbl>(tgSlot))
                                       .slot(105, tgTable<ItemTbl>(tgSlot))
                                       .slot(106, tgTable<ItemTbl>(tgSlot))
                                       .slot(107, tgTable<ItemTbl>(tgSlot))
                                       .slot(20, tgTable<ConstraintTbl>())
                                       .slot(21, tgTable<tgConstraintGroupTbl>())
                                       .slot(22, tgTable<tgConstraintGroupMemTbl>())
                                       .slot(24, tgTable<HeaderTbl>())
                                       .slot(39, tgTable<tgConstraintGroupDefDBTbl>(tgSlot))
                                       .slot(26, tgTable<tgFeatureDBTbl>(tgSlot))
                                       .otherSlots(tgTable<ItemTbl>(tgSlot))
                                       .baseSlot(17, defSlot)
                                       .baseSlot(12, featureSlot)
                                       .purgeFirst({defSlot});
    return kind;
}

}  // namespace tgCGroupTest
