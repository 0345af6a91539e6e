// The database the property benchmarks work on: a wafer-kind database whose
// slot 0 is the property table and slot 1 a table of owners in the block
// domain; and the start-up that registers the owners' kind.
#pragma once

#include "tgBaseInit.h"
#include "tgBaseObservers.h"
#include "tgBenchOwners.h"
#include "tgDatabase.h"
#include "tgDatabaseTbl.h"
#include "tgPropTbl.h"

namespace tgBench {

constexpr tgUInt4 propOwnerType = 19;

class PropDB : public tgDatabase {
public:
    explicit PropDB(char mode = 'w') : tgDatabase(2, 0, ids(), tgcWaferDBType, mode) {}
    tgUInt2 getSchemaRev() const override { return 1; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        tgDataTbl* t;
        if (key == tgNullIndex)
            t = new tgDatabaseTbl(this, tgType(static_cast<tgTypeEnum>(4)), slot);
        else if (slot == 0)
            t = new tgPropTbl(this);
        else
            t = new OwnerTbl(this, 1, 13, propOwnerType);
        setDataTblPtr(slot, t);
        return t;
    }
    tgPropTbl* props() { return static_cast<tgPropTbl*>(createDataTbl(0, 0)); }
    OwnerTbl* owners() { return static_cast<OwnerTbl*>(createDataTbl(1, 1)); }

private:
    static const tgUInt8* ids()
    {
        static const tgUInt8 values[2] = {12, 13};
        return values;
    }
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

