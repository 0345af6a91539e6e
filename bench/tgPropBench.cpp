// Properties: finding one by name on owners that carry 1, 10 and 100
// properties (every name in turn, and a name that is missing), and the
// create/destroy churn of 10^6 integer properties spread over 10^4 owners,
// destroyed newest first or oldest first. The churn reports the memory the
// database grows by per property ("bytesPerProp", from calcVMSize).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseObservers.h"
#include "tgDatabase.h"
#include "tgDatabaseTbl.h"
#include "tgDataTbl.h"
#include "tgIndexMemTbl.h"
#include "tgObject.h"
#include "tgProp.h"
#include "tgPropTbl.h"
#include "tgScalarProp.h"
#include "tgTestKind.h"
#include "tgTestTables.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

constexpr tgUInt4 ownerType = 19;

// Slot 0 the property table, slot 1 the owners (one domain).
const tgTestKind& benchKind()
{
    static const tgTestKind kind = tgTestKind(tgcWaferDBType)
                                       .slot(12, tgTable<tgPropTbl>())
                                       .slot(13, tgTable<OwnerTbl>(tgSlot, tgSlotID, ownerType, 1u))
                                       .otherSlots(tgTable<OwnerTbl>(tgSlot, tgSlotID, ownerType, 1u));
    return kind;
}

class PropDB : public tgTestDB {
public:
    PropDB() : tgTestDB(benchKind()) {}
    tgPropTbl* props() { return table<tgPropTbl>(0); }
    OwnerTbl* owners() { return table<OwnerTbl>(1); }
};

// A new owner's object.
tgObject* newOwner(OwnerTbl* owners)
{
    return owners->getObject(owners->create(), 0);
}

void startUp()
{
    static bool done = [] {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        tgObjectV::regObject(new ItemV(ownerType, tgcBlockDomain), ownerType, 1, tgNullIndex);
        return true;
    }();
    (void)done;
}

std::vector<tgString> makeNames(tgUInt4 n)
{
    std::vector<tgString> names;
    for (tgUInt4 k = 0; k < n; k++)
        names.emplace_back(("prop" + std::to_string(k)).c_str());
    return names;
}

// 64 owners of n properties each; each round finds every name on every
// owner (a hit) or one name that is missing on every owner (a miss, the
// whole chain searched).
void findBench(benchmark::State& state, bool hit)
{
    startUp();
    const tgUInt4 n = static_cast<tgUInt4>(state.range(0));
    PropDB db;
    db.props();
    OwnerTbl* owners = db.owners();
    const std::vector<tgString> names = makeNames(n);
    const tgString missing("absent");
    // The missing name is in the string table (another owner uses it), so a
    // miss walks the whole chain rather than stopping at the name lookup.
    tgIntProp::create(newOwner(owners), missing, 0);
    std::vector<tgObject*> os;
    for (int k = 0; k < 64; k++) {
        tgObject* o = newOwner(owners);
        for (tgUInt4 p = 0; p < n; p++)
            tgIntProp::create(o, names[p], static_cast<int>(p));
        os.push_back(o);
    }
    tgUInt8 finds = 0;
    for (auto _ : state) {
        for (tgObject* o : os) {
            if (hit) {
                for (const tgString& name : names)
                    benchmark::DoNotOptimize(tgProp::find(o, name, 0));
                finds += n;
            } else {
                benchmark::DoNotOptimize(tgProp::find(o, missing, 0));
                finds++;
            }
        }
    }
    state.SetItemsProcessed(finds);
}

void BM_PropFindHit(benchmark::State& state) { findBench(state, true); }
void BM_PropFindMiss(benchmark::State& state) { findBench(state, false); }
BENCHMARK(BM_PropFindHit)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_PropFindMiss)->Arg(1)->Arg(10)->Arg(100);

constexpr tgUInt4 numOwners = 10000;
constexpr tgUInt4 perOwner = 100;
constexpr tgUInt4 numProps = numOwners * perOwner;

// Create 10^6 properties, destroy them all (argument 0: newest first, 1:
// oldest first), create them again into the freed entries and destroy them
// again. Items are creates plus destroys.
void BM_PropCreateDestroyChurn(benchmark::State& state)
{
    startUp();
    const bool oldestFirst = state.range(0) != 0;
    const std::vector<tgString> names = makeNames(perOwner);
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<PropDB> dbp(new PropDB);
        PropDB& db = *dbp;
        db.props();
        OwnerTbl* owners = db.owners();
        std::vector<tgObject*> os;
        for (tgUInt4 k = 0; k < numOwners; k++)
            os.push_back(newOwner(owners));
        std::vector<tgProp*> props(numProps);
        const tgUInt8 before = db.calcVMSize();
        state.ResumeTiming();
        for (int round = 0; round < 2; round++) {
            for (tgUInt4 p = 0; p < perOwner; p++)
                for (tgUInt4 k = 0; k < numOwners; k++)
                    props[p * numOwners + k] = tgIntProp::create(os[k], names[p], static_cast<int>(k));
            if (round == 0)
                bytes = double(db.calcVMSize() - before) / numProps;
            if (oldestFirst)
                for (tgUInt4 k = 0; k < numProps; k++)
                    props[k]->destroy();
            else
                for (tgUInt4 k = numProps; k-- > 0;)
                    props[k]->destroy();
        }
        state.PauseTiming();
        dbp.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * numProps * 4);
    state.counters["bytesPerProp"] = bytes;
}
BENCHMARK(BM_PropCreateDestroyChurn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
