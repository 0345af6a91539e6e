// Notification cost of design object kinds through their installed
// dispatchers: 10^6 events per run, with 0, 1 and 10 observers of the kind
// (generations 0 and 1 mixed, one disabled), for a kind whose handles come
// from the table's first page table (tgShape) and one whose handles come
// from the module domain of a table serving three domains (tgModInst); and
// the same with the slot switched to a mixed dispatcher (a second,
// recording dispatcher installed). Nobody listening must cost a few
// nanoseconds and make no handle.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgDatabaseTbl.h"
#include "tgDesignObservers.h"
#include "tgIndexMemTbl.h"

using namespace Tesselgrid_4;

namespace {

class BenchTbl : public tgDataTbl {
public:
    BenchTbl(tgDatabase* db, tgUInt4 numPageTbls)
        : tgDataTbl(db, 0, tgType(static_cast<tgTypeEnum>(19)), 12, &freeList, 1, tgDomain(tgcBlockDomain),
                    numPageTbls, 0)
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

class BenchDB : public tgDatabase {
public:
    static constexpr tgUInt8 ids[1] = {12};
    BenchDB() : tgDatabase(1, 0, ids, tgcDesignDBType, 'w') {}
    tgUInt2 getSchemaRev() const override { return 1; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        tgDataTbl* t = key == tgNullIndex
                           ? static_cast<tgDataTbl*>(new tgDatabaseTbl(this, tgType(static_cast<tgTypeEnum>(4)), slot))
                           : new BenchTbl(this, 3);
        setDataTblPtr(slot, t);
        return t;
    }
};

template <class T>
class Counter0 : public tgVersionedObserver<T, 0u> {
public:
    explicit Counter0(tgUInt4 priority, int enabled) : tgVersionedObserver<T, 0u>(priority, enabled) {}
    void onPostModify(T*, typename tgObserverTraits<T>::modType) override { benchmark::DoNotOptimize(++calls); }
    long calls = 0;
};

template <class T>
class Counter1 : public tgVersionedObserver<T, 1u> {
public:
    explicit Counter1(tgUInt4 priority) : tgVersionedObserver<T, 1u>(priority, 1) {}
    void onPostModify(T*, typename tgObserverTraits<T>::modType) override { benchmark::DoNotOptimize(++calls); }
    long calls = 0;
};

// A second component's dispatcher, which forwards nothing.
template <class T>
class Foreign : public tgObserverDispatcher<T> {
public:
    typedef typename tgObserverTraits<T>::modType M;
    static void installIt() { tgObserverDispatcher<T>::install(tgObserverDispatcherInstance<T, Foreign>()); }
    void dispatchPostCreateObservers(tgDataTbl*, unsigned) override {}
    void dispatchPreDestroyObservers(tgDataTbl*, unsigned) override {}
    void dispatchPreModifyObservers(tgDataTbl*, unsigned, M, unsigned) override {}
    void dispatchPostModifyObservers(tgDataTbl*, unsigned, M, unsigned) override { benchmark::ClobberMemory(); }
    void dispatchBeginCreateObservers(tgDataTbl*, unsigned, unsigned) override {}
    void dispatchEndCreateObservers(tgDataTbl*, unsigned, unsigned) override {}
    void dispatchBeginDestroyObservers(tgDataTbl*, unsigned, unsigned) override {}
    void dispatchEndDestroyObservers(tgDataTbl*, unsigned, unsigned) override {}
};

// Arguments: number of observers; 1 for a mixed slot.
template <class T>
void postModify(benchmark::State& state)
{
    typedef typename tgObserverTraits<T>::modType M;
    tgInitDesignObservers(520);
    if (state.range(1))
        Foreign<T>::installIt();
    BenchDB db;
    BenchTbl* tbl = static_cast<BenchTbl*>(db.createDataTbl(0, 0));
    tgUInt4 index = tbl->make();
    std::vector<std::unique_ptr<tgBaseObserver>> observers;
    for (int k = 0; k < state.range(0); k++) {
        if (k % 2)
            observers.emplace_back(new Counter1<T>(k));
        else
            observers.emplace_back(new Counter0<T>(k, k != 4));
    }
    for (auto _ : state) {
        tgObserverDispatcher<T>::ptr()->dispatchPostModifyObservers(tbl, index, static_cast<M>(2), 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["pageTablesMade"] = (tbl->findObjectPageTbl(0) != nullptr) + (tbl->findObjectPageTbl(1) != nullptr) +
                                       (tbl->findObjectPageTbl(2) != nullptr);
}

// A design-level modification, which marks the database as notifying for
// the walk, with 0 and 1 observers.
void designModify(benchmark::State& state)
{
    tgInitDesignObservers(520);
    BenchDB db;
    tgDesign* design = reinterpret_cast<tgDesign*>(db.getObject());
    std::vector<std::unique_ptr<tgVersionedObserver<tgDesign, 0u>>> observers;
    for (int k = 0; k < state.range(0); k++)
        observers.emplace_back(new tgVersionedObserver<tgDesign, 0u>(k));
    for (auto _ : state) {
        tgObserverDispatcher<tgDesign>::ptr()->dispatchPostModifyObservers(design, static_cast<tgDesignModTypeEnum>(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void observerArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"observers", "mixed"});
    for (int mixed : {0, 1})
        for (int n : {0, 1, 10})
            b->Args({n, mixed});
    b->Iterations(1000000);
}

}  // namespace

BENCHMARK_TEMPLATE(postModify, tgShape)->Apply(observerArgs);
BENCHMARK_TEMPLATE(postModify, tgModInst)->Apply(observerArgs);
BENCHMARK(designModify)->Arg(0)->Arg(1)->Iterations(1000000);
