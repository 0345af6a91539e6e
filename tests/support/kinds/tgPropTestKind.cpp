#include "tgPropTestKind.h"

namespace tgPropTest {

const tgTestKind& propKind()
{
    static const tgTestKind kind = tgTestKind(tgcWaferDBType)
                                       .schemaRev(1)
                                       .slot(12, tgTable<tgPropTbl>())
                                       .slot(13, tgTable<OwnerTbl>(tgSlot, tgSlotID))
                                       .slot(14, tgTable<NoPropTbl>(tgSlot))
                                       .otherSlots(tgTable<NoPropTbl>(tgSlot));
    return kind;
}

}  // namespace tgPropTest
