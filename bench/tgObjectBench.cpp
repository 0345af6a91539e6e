// Handles over one million entries spread across many object blocks: the
// cost of decoding a handle (index and type), of asking its type through the
// behaviour object, and of validating it against the block registry. Also
// the page churn of building and dropping page tables. Decoding and
// iteration are also measured beside plain objects in an array (xAnchor).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "tgBenchAnchor.h"
#include "tgCollection.h"
#include "tgDatabase.h"
#include "tgDatabaseTbl.h"
#include "tgDataTbl.h"
#include "tgIndexMemTbl.h"
#include "tgObject.h"
#include "tgObjectPage.h"
#include "tgTestKind.h"
#include "tgVarMemTbl.h"

using namespace Tesselgrid_4;
using tgTest::tgTable;
using tgTest::tgTestDB;
using tgTest::tgTestKind;

namespace {

constexpr tgUInt4 numHandles = 1000000;

class BenchV : public tgObjectV {
public:
    tgType getType() const override { return tgType(static_cast<tgTypeEnum>(166)); }
    bool isProp() const override { return true; }
};

// Page tables of 64 tables interleaved, so that one table's pages spread
// over many blocks, and the handles visited in a random order.
struct Handles {
    Handles()
    {
        tgObjectV::regObject(new BenchV, 166, 0, 0);
        for (int t = 0; t < 64; t++)
            tables.emplace_back(new tgObjectPageTbl(nullptr, nullptr, tgType(static_cast<tgTypeEnum>(166))));
        const tgUInt4 perTable = numHandles / 64 + 1;
        for (tgUInt4 i = 0; i < perTable; i += 102)
            for (auto& t : tables)
                t->addPages(i / 102 + 1);
        for (tgUInt4 i = 0; i < numHandles; i++) {
            tgObjectPageTbl& t = *tables[i % 64];
            t.setSlot(i / 64, 1);
            handles.push_back(t.getObject(i / 64));
        }
        std::shuffle(handles.begin(), handles.end(), std::mt19937(7));
    }
    std::vector<std::unique_ptr<tgObjectPageTbl>> tables;
    std::vector<const tgObject*> handles;
};

Handles& handles()
{
    static Handles h;
    return h;
}

// What a handle stands for, as a plain object.
struct PlainObject {
    tgUInt4 index;
    tgUInt2 type;
};

// As many plain objects, reached through pointers in a shuffled order.
struct PlainObjects {
    PlainObjects() : objects(numHandles)
    {
        for (tgUInt4 i = 0; i < numHandles; i++) {
            objects[i] = PlainObject{i / 64, 166};
            pointers.push_back(&objects[i]);
        }
        std::shuffle(pointers.begin(), pointers.end(), std::mt19937(7));
    }
    std::vector<PlainObject> objects;
    std::vector<const PlainObject*> pointers;
};

void BM_HandleDecodeVsPlain(benchmark::State& state)
{
    const std::vector<const tgObject*>& hs = handles().handles;
    const PlainObjects plain;
    tgBench::Anchored anchored(state);
    for (auto _ : state)
        anchored.run(
            [&] {
                tgUInt8 sum = 0;
                for (const tgObject* h : hs)
                    sum += h->getIndex() + h->getTypeNumber();
                benchmark::DoNotOptimize(sum);
            },
            [&] {
                tgUInt8 sum = 0;
                for (const PlainObject* p : plain.pointers)
                    sum += p->index + p->type;
                benchmark::DoNotOptimize(sum);
            });
    state.SetItemsProcessed(state.iterations() * hs.size());
}
BENCHMARK(BM_HandleDecodeVsPlain)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HandleDecode(benchmark::State& state)
{
    const std::vector<const tgObject*>& hs = handles().handles;
    for (auto _ : state) {
        tgUInt8 sum = 0;
        for (const tgObject* h : hs)
            sum += h->getIndex() + h->getTypeNumber();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * hs.size());
}
BENCHMARK(BM_HandleDecode)->Unit(benchmark::kMillisecond);

void BM_HandleGetType(benchmark::State& state)
{
    const std::vector<const tgObject*>& hs = handles().handles;
    for (auto _ : state) {
        tgUInt8 sum = 0;
        for (const tgObject* h : hs)
            sum += static_cast<tgTypeEnum>(h->getType());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * hs.size());
}
BENCHMARK(BM_HandleGetType)->Unit(benchmark::kMillisecond);

void BM_HandleIsValid(benchmark::State& state)
{
    const std::vector<const tgObject*>& hs = handles().handles;
    for (auto _ : state) {
        tgUInt8 n = 0;
        for (const tgObject* h : hs)
            n += h->isValid();
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * hs.size());
}
BENCHMARK(BM_HandleIsValid)->Unit(benchmark::kMillisecond);

// A table of six columns (free list, two index columns, two 32-bit values,
// one 64-bit value) in a one-table database.
class BenchTbl : public tgDataTbl {
public:
    explicit BenchTbl(tgDatabase* db)
        : tgDataTbl(db, 0, tgType(static_cast<tgTypeEnum>(166)), 12, &freeList, 6, tgDomain(tgcNoDomain), 1, 0)
    {
        addMemTbl(freeList, 1, tgColumn::stored);
        addMemTbl(a, 2, tgColumn::stored);
        addMemTbl(b, 3, tgColumn::stored);
        addMemTbl(c, 4, tgColumn::stored);
        addMemTbl(d, 5, tgColumn::stored);
        addMemTbl(e, 6, tgColumn::stored);
    }
    tgUInt4 create(tgUInt4 v)
    {
        tgUInt4 i = alloc();
        a.set(i, v & 0xFF);
        b.set(i, v);
        c[i] = static_cast<tgInt4>(v);
        d[i] = static_cast<tgInt4>(v * 3);
        e[i] = v;
        setSlotBytes(i, 1);
        postCreate(i, 1);
        return i;
    }
    void destroy(tgUInt4 i) override
    {
        preDestroy(i, 1);
        free(i);
    }
    tgIndexMemTbl freeList, a, b;
    tgVarMemTbl<tgInt4> c, d;
    tgVarMemTbl<tgUInt8> e;
};

// One table of six columns; the database object is a wafer.
const tgTestKind& benchKind()
{
    static const tgTestKind kind = tgTestKind(tgcWaferDBType)
                                       .slot(12, tgTable<BenchTbl>())
                                       .otherSlots(tgTable<BenchTbl>())
                                       .databaseObjectType(tgcWaferType);
    return kind;
}

class BenchDB : public tgTestDB {
public:
    BenchDB() : tgTestDB(benchKind()) {}
    BenchTbl* tbl() { return table<BenchTbl>(0); }
};

// Create 10^6 entries (with their handles), then destroy them all and
// create them again, reusing the freed entries.
void BM_CreateDestroyChurn(benchmark::State& state)
{
    double bytes = 0;
    for (auto _ : state) {
        BenchDB db;
        BenchTbl* t = db.tbl();
        t->getObjectPageTbl(0);
        for (tgUInt4 i = 0; i < numHandles; i++)
            t->create(i);
        bytes = double(t->calcVMSize()) / numHandles;
        for (tgUInt4 i = 0; i < numHandles; i++)
            t->destroy(i);
        for (tgUInt4 i = 0; i < numHandles; i++)
            t->create(i);
    }
    state.SetItemsProcessed(state.iterations() * numHandles * 3);
    state.counters["bytesPerObject"] = bytes;
}
BENCHMARK(BM_CreateDestroyChurn)->Unit(benchmark::kMillisecond);

// A table collection over 10^6 entries with 0, 10 and 50 percent deleted.
void BM_Iterate(benchmark::State& state)
{
    BenchDB db;
    BenchTbl* t = db.tbl();
    for (tgUInt4 i = 0; i < numHandles; i++)
        t->create(i);
    std::mt19937 rng(11);
    tgUInt4 toDelete = static_cast<tgUInt4>(numHandles * state.range(0) / 100);
    std::vector<tgUInt4> order(numHandles);
    for (tgUInt4 i = 0; i < numHandles; i++)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    for (tgUInt4 k = 0; k < toDelete; k++)
        t->destroy(order[k]);
    tgBaseCollection c(db.getObject(), 0);
    for (auto _ : state) {
        tgBaseIter it(c);
        tgUInt8 n = 0;
        while (tgObject* o = it.getNext())
            n += reinterpret_cast<uintptr_t>(o) & 1;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * numHandles);
}
BENCHMARK(BM_Iterate)->Arg(0)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// The same walk beside plain objects in an array with a flag word each,
// the same entries marked deleted.
void BM_IterateVsPlain(benchmark::State& state)
{
    BenchDB db;
    BenchTbl* t = db.tbl();
    for (tgUInt4 i = 0; i < numHandles; i++)
        t->create(i);
    std::vector<PlainObject> objects(numHandles);
    std::vector<tgUInt2> flags(numHandles, 0);
    std::vector<tgUInt4> order(numHandles);
    for (tgUInt4 i = 0; i < numHandles; i++)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    const tgUInt4 toDelete = static_cast<tgUInt4>(numHandles * state.range(0) / 100);
    for (tgUInt4 k = 0; k < toDelete; k++) {
        t->destroy(order[k]);
        flags[order[k]] = tgDataTbl::deletedFlag;
    }
    tgBaseCollection c(db.getObject(), 0);
    tgBench::Anchored anchored(state);
    for (auto _ : state)
        anchored.run(
            [&] {
                tgBaseIter it(c);
                while (tgObject* o = it.getNext())
                    benchmark::DoNotOptimize(o);
            },
            [&] {
                for (tgUInt4 i = 0; i < numHandles; i++)
                    if (!(flags[i] & tgDataTbl::deletedFlag))
                        benchmark::DoNotOptimize(&objects[i]);
            });
    state.SetItemsProcessed(state.iterations() * numHandles);
}
BENCHMARK(BM_IterateVsPlain)->Arg(0)->Arg(10)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// One page table of 10^6 entries built and dropped: 9804 pages taken from
// and given back to the free page list (blocks kept on the empty list).
void BM_PageTableChurn(benchmark::State& state)
{
    for (auto _ : state) {
        tgObjectPageTbl t(nullptr, nullptr, tgType(static_cast<tgTypeEnum>(166)));
        t.preAllocate(numHandles);
        benchmark::DoNotOptimize(t.getNumPages());
    }
    state.SetItemsProcessed(state.iterations() * numHandles);
    state.counters["pageBytesPerEntry"] = double(128) / 102;
}
BENCHMARK(BM_PageTableChurn)->Unit(benchmark::kMillisecond);

}  // namespace
