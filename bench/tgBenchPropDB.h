// The database the property benchmarks work on: a wafer-kind database whose
// slot 0 is the property table and slot 1 a table of owners in the block
// domain; and the start-up that registers the owners' kind.
#pragma once

#include "tgBaseInit.h"
#include "tgBaseObservers.h"
#include "tgBenchOwners.h"
#include "tgDatabase.h"
#include "tgPropTbl.h"
#include "tgTestKind.h"

namespace tgBench {

constexpr tgUInt4 propOwnerType = 19;

// Slot 0 the property table, slot 1 (and every other) the owners.
inline const tgTest::tgTestKind& propKind()
{
    static const tgTest::tgTestKind kind =
        tgTest::tgTestKind(tgcWaferDBType)
            .slot(12, tgTest::tgTable<tgPropTbl>())
            .slot(13, tgTest::tgTable<OwnerTbl>(tgTest::tgSlot, tgTest::tgSlotID, propOwnerType))
            .otherSlots(tgTest::tgTable<OwnerTbl>(tgTest::tgSlot, tgTest::tgSlotID, propOwnerType));
    return kind;
}

class PropDB : public tgTest::tgTestDB {
public:
    explicit PropDB(char mode = 'w') : tgTestDB(propKind(), mode) {}
    tgPropTbl* props() { return table<tgPropTbl>(0); }
    OwnerTbl* owners() { return table<OwnerTbl>(1); }
};

// Base start-up and the owners' kind, once per process.
inline void startPropDB()
{
    static bool done = [] {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        tgObjectV::regObject(new OwnerV<propOwnerType>, propOwnerType, 1, tgNullIndex);
        return true;
    }();
    (void)done;
}

}  // namespace tgBench

