// Notification cost of one modify event through the installed dispatcher,
// with 0, 1 and 16 observers listening. With nobody listening the dispatcher
// returns after testing the list head, without making a handle.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tgDatabase.h"
#include "tgDatabaseTbl.h"
#include "tgDataTbl.h"
#include "tgIndexMemTbl.h"
#include "tgObserverDispatcher.h"
#include "tgTestKind.h"

using namespace Tesselgrid_4;
using tgTest::tgTable;
using tgTest::tgTestDB;
using tgTest::tgTestKind;

namespace {

class BenchThing;
enum BenchModTypeEnum : int { benchValueMod = 3 };

}  // namespace

namespace Tesselgrid_4 {
template <>
struct tgObserverTraits<BenchThing> {
    static constexpr tgObserverKindEnum kind = tgcObjectObserverKind;
    typedef BenchModTypeEnum modType;
};
}  // namespace Tesselgrid_4

namespace {

class BenchTbl : public tgDataTbl {
public:
    explicit BenchTbl(tgDatabase* db)
        : tgDataTbl(db, 0, tgType(static_cast<tgTypeEnum>(19)), 12, &freeList, 1, tgDomain(tgcBlockDomain), 1, 0)
    {
        addMemTbl(freeList, 770, tgColumn::stored);
    }
    tgUInt4 make()
    {
        tgUInt4 i = alloc();
        setSlotBytes(i, 1);
        postCreate(i, 1);
        return i;
    }
    tgIndexMemTbl freeList;
};

// One table of things.
const tgTestKind& benchKind()
{
    static const tgTestKind kind =
        tgTestKind(tgcWaferDBType).slot(12, tgTable<BenchTbl>()).otherSlots(tgTable<BenchTbl>());
    return kind;
}

class BenchDB : public tgTestDB {
public:
    BenchDB() : tgTestDB(benchKind()) {}
};

class Counter : public tgVersionedObserver<BenchThing, 0u> {
public:
    Counter() : tgVersionedObserver<BenchThing, 0u>(0, 1) {}
    void onPostModify(BenchThing*, BenchModTypeEnum) override { benchmark::DoNotOptimize(++calls); }
    long calls = 0;
};

void notifyModify(benchmark::State& state)
{
    tgObserverDispatcher<BenchThing>::init(506);
    BenchDB db;
    BenchTbl* tbl = static_cast<BenchTbl*>(db.createDataTbl(0, 0));
    tgUInt4 index = tbl->make();
    std::vector<std::unique_ptr<Counter>> observers;
    for (int k = 0; k < state.range(0); k++)
        observers.emplace_back(new Counter);
    for (auto _ : state) {
        tgObserverDispatcher<BenchThing>::ptr()->dispatchPostModifyObservers(tbl, index, benchValueMod, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["pageTableMade"] = tbl->findObjectPageTbl(0) != nullptr;
}

}  // namespace

BENCHMARK(notifyModify)->Arg(0)->Arg(1)->Arg(16);
