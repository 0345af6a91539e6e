// Application values: one definition of each kind on 10^6 objects, given a
// value on 1, 10 or 100 percent of them. Set gives every chosen object its
// value; Get reads the value of every object; Save writes the database
// (item 258 of the objects' table); Reopen reads it back and touches the
// values. Pointers point at objects of the same table (intra) or of a
// second table (inter). The objects' table reports the bytes per object its
// application values take ("bytesPerObject", from calcVMSize). Saves of
// pointer values are also measured beside the save of integer values on as
// many objects (xAnchor).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "tgAppDataTbl.h"
#include "tgAppDef.h"
#include "tgAppDefTbl.h"
#include "tgAppPointerTbl.h"
#include "tgBaseInit.h"
#include "tgBaseObservers.h"
#include "tgBenchAnchor.h"
#include "tgBenchScratchDir.h"
#include "tgSparseBitTbl.h"
#include "tgSparseByteTbl.h"
#include "tgSparseIndexTbl.h"
#include "tgSparseVarArrayTbl.h"
#include "tgSparseVarTbl.h"
#include "tgTestKinds.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

constexpr tgUInt4 numObjects = 1000000;

const tgBench::ScratchDir scratch("tgAppDataBench");

// Objects in slots 0 and 5.
const tgTestKind& benchKind()
{
    static const tgTestKind kind = tgTestKind(fileKind()).table(5, tgTable<ItemTbl>(tgSlot));
    return kind;
}

class AppDB : public FileDB {
public:
    explicit AppDB(char mode = 'w') : FileDB(benchKind(), mode, tgcWaferDBType) {}
    ItemTbl* objects(tgUInt4 slot = 0) { return table<ItemTbl>(slot); }
};

const char* const kindNames[tgcNumAppDefKinds] = {"int",  "float", "string", "intra",  "inter", "data",
                                                   "var",  "time",  "double", "void",   "bool"};
const unsigned char dataDefault[8] = {0, 0, 0, 0, 0, 0, 0, 0};

tgAppDef* define(tgUInt4 kind)
{
    static tgAppDef* defs[tgcNumAppDefKinds] = {};
    if (defs[kind])
        return defs[kind];
    const tgString name((std::string("bench_") + kindNames[kind]).c_str());
    const tgDomain none(tgcNoDomain);
    const tgUInt4 db = tgcWaferDBType;
    tgAppDef* d = nullptr;
    switch (kind) {
    case tgcIntAppDefKind: d = tgAppDef::getInt(name, db, 0, none, 1, 0); break;
    case tgcFloatAppDefKind: d = tgAppDef::getFloat(name, db, 0, none, 1, 0.0f); break;
    case tgcStringAppDefKind: d = tgAppDef::getString(name, db, 0, none, 1, tgString("")); break;
    case tgcIntraPointerAppDefKind: d = tgAppDef::getIntra(name, db, 0, none, 1); break;
    case tgcInterPointerAppDefKind: d = tgAppDef::getInter(name, db, 0, none, 1); break;
    case tgcDataAppDefKind: d = tgAppDef::getData(name, db, 0, none, 1, 8, dataDefault); break;
    case tgcVarDataAppDefKind: d = tgAppDef::getVarData(name, db, 0, none, 1, 0, nullptr); break;
    case tgcTimeAppDefKind: d = tgAppDef::getTime(name, db, 0, none, 1, 0L); break;
    case tgcDoubleAppDefKind: d = tgAppDef::getDouble(name, db, 0, none, 1, 0.0); break;
    case tgcVoidPointerAppDefKind: d = tgAppDef::getVoid(name, db, 0, none); break;
    default: d = tgAppDef::getBoolean(name, db, 0, none, 1, 0); break;
    }
    defs[kind] = d;
    return d;
}

void startUp()
{
    static bool done = [] {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
        return true;
    }();
    (void)done;
}

const tgString strings[4] = {tgString("alpha"), tgString("beta"), tgString("gamma"), tgString("delta")};

// The value of object i (never the default).
void setValue(tgUInt4 kind, tgSparseMemTbl* t, tgUInt4 i)
{
    switch (kind) {
    case tgcIntAppDefKind: static_cast<tgSparseIndexTbl*>(t)->set(i, i + 1); break;
    case tgcFloatAppDefKind: static_cast<tgSparseVarTbl<float>*>(t)->set(i, float(i) + 1.0f); break;
    case tgcStringAppDefKind: static_cast<tgSparseStringTbl*>(t)->setString(i, strings[i & 3]); break;
    case tgcIntraPointerAppDefKind:
        static_cast<tgAppIntraPointerTbl*>(t)->set(i, (i * 7919u + 1) % numObjects);
        break;
    case tgcInterPointerAppDefKind:
        static_cast<tgAppInterPointerTbl*>(t)->set(i, (i * 7919u + 1) % numObjects, 5, tgDomain(tgcNoDomain));
        break;
    case tgcDataAppDefKind: {
        unsigned char rec[8] = {1, 2, 3, 4, 5, 6, 7, static_cast<unsigned char>(i)};
        static_cast<tgSparseByteTbl*>(t)->set(i, rec);
        break;
    }
    case tgcVarDataAppDefKind: {
        unsigned char rec[12] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, static_cast<unsigned char>(i)};
        static_cast<tgSparseVarArrayTbl<unsigned char>*>(t)->set(i, 1 + i % 12, rec);
        break;
    }
    case tgcTimeAppDefKind: static_cast<tgSparseVarTbl<unsigned long long>*>(t)->set(i, i + 1); break;
    case tgcDoubleAppDefKind: static_cast<tgSparseVarTbl<double>*>(t)->set(i, double(i) + 0.5); break;
    case tgcVoidPointerAppDefKind: static_cast<tgSparseVarTbl<unsigned long long>*>(t)->set(i, i + 1); break;
    default: static_cast<tgSparseBitTbl*>(t)->set(i, 1); break;
    }
}

tgUInt8 getValue(tgUInt4 kind, tgSparseMemTbl* t, tgUInt4 i)
{
    switch (kind) {
    case tgcIntAppDefKind: return static_cast<tgSparseIndexTbl*>(t)->get(i);
    case tgcFloatAppDefKind: return tgUInt8(static_cast<tgSparseVarTbl<float>*>(t)->get(i));
    case tgcStringAppDefKind: return tgUInt8(static_cast<tgSparseStringTbl*>(t)->get(i));
    case tgcIntraPointerAppDefKind: return static_cast<tgAppIntraPointerTbl*>(t)->get(i);
    case tgcInterPointerAppDefKind: return static_cast<tgAppInterPointerTbl*>(t)->getTarget(i);
    case tgcDataAppDefKind: return static_cast<tgSparseByteTbl*>(t)->get(i)[7];
    case tgcVarDataAppDefKind: return static_cast<tgSparseVarArrayTbl<unsigned char>*>(t)->get(i).length;
    case tgcTimeAppDefKind:
    case tgcVoidPointerAppDefKind: return static_cast<tgSparseVarTbl<unsigned long long>*>(t)->get(i);
    case tgcDoubleAppDefKind: return tgUInt8(static_cast<tgSparseVarTbl<double>*>(t)->get(i));
    default: return tgUInt8(static_cast<tgSparseBitTbl*>(t)->get(i));
    }
}

// Whether object i gets a value at a density in percent.
bool chosen(tgUInt4 i, tgUInt4 percent) { return (i * 2654435761u) % 100 < percent; }

// A database with the objects (and the inter-pointer targets).
std::unique_ptr<AppDB> makeDB(tgUInt4 kind)
{
    std::unique_ptr<AppDB> db(new AppDB);
    ItemTbl* objects = db->objects();
    objects->preAllocate(numObjects);
    for (tgUInt4 i = 0; i < numObjects; i++)
        objects->create(0, 0);
    if (kind == tgcInterPointerAppDefKind) {
        ItemTbl* targets = db->objects(5);
        targets->preAllocate(numObjects);
        for (tgUInt4 i = 0; i < numObjects; i++)
            targets->create(0, 0);
    }
    return db;
}

tgSparseMemTbl* valueTbl(AppDB& db, tgUInt4 kind)
{
    tgAppDataTbl* a = db.objects()->createAppDataTbl();
    const tgUInt4 row = define(kind)->getRow();
    tgSparseMemTbl* t = a->getMemTbl(row);
    return t ? t : a->addMemTbl(row);
}

void setAll(AppDB& db, tgUInt4 kind, tgUInt4 percent)
{
    tgSparseMemTbl* t = valueTbl(db, kind);
    for (tgUInt4 i = 0; i < numObjects; i++)
        if (chosen(i, percent))
            setValue(kind, t, i);
}

void label(benchmark::State& state, tgUInt4 kind, tgUInt4 percent)
{
    state.SetLabel(std::string(kindNames[kind]) + " " + std::to_string(percent) + "%");
}

void BM_AppDataSet(benchmark::State& state)
{
    startUp();
    const tgUInt4 kind = tgUInt4(state.range(0));
    const tgUInt4 percent = tgUInt4(state.range(1));
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<AppDB> db = makeDB(kind);
        const tgUInt8 before = db->objects()->calcVMSize();
        state.ResumeTiming();
        setAll(*db, kind, percent);
        state.PauseTiming();
        bytes = double(db->objects()->calcVMSize() - before) / numObjects;
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * tgUInt8(numObjects) * percent / 100);
    state.counters["bytesPerObject"] = bytes;
    label(state, kind, percent);
}

void BM_AppDataGet(benchmark::State& state)
{
    startUp();
    const tgUInt4 kind = tgUInt4(state.range(0));
    const tgUInt4 percent = tgUInt4(state.range(1));
    std::unique_ptr<AppDB> db = makeDB(kind);
    setAll(*db, kind, percent);
    tgSparseMemTbl* t = valueTbl(*db, kind);
    for (auto _ : state) {
        tgUInt8 sum = 0;
        for (tgUInt4 i = 0; i < numObjects; i++)
            sum += getValue(kind, t, i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * tgUInt8(numObjects));
    label(state, kind, percent);
}

// Argument 2: 0 saves, 1 reopens (and reads every value back).
void BM_AppDataSaveReopen(benchmark::State& state)
{
    startUp();
    const tgUInt4 kind = tgUInt4(state.range(0));
    const tgUInt4 percent = tgUInt4(state.range(1));
    const bool reopen = state.range(2) != 0;
    const std::string path = scratch.file(std::string(kindNames[kind]) + std::to_string(percent));
    std::unique_ptr<AppDB> db = makeDB(kind);
    setAll(*db, kind, percent);
    if (reopen)
        db->save(tgString(path.c_str()));
    for (auto _ : state) {
        if (!reopen) {
            db->save(tgString(path.c_str()));
            continue;
        }
        AppDB back('r');
        back.open(tgString(path.c_str()));
        tgSparseMemTbl* t = back.objects()->getAppDataTbl()
                                ? back.objects()->getAppDataTbl()->getMemTbl(define(kind)->getRow())
                                : nullptr;
        tgUInt8 sum = 0;
        for (tgUInt4 i = 0; t && i < numObjects; i++)
            sum += getValue(kind, t, i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * tgUInt8(numObjects));
    label(state, kind, percent);
}

// Argument 0: the pointer kind; argument 1: the density.
void BM_AppPointerSaveVsInt(benchmark::State& state)
{
    startUp();
    const tgUInt4 kind = tgUInt4(state.range(0));
    const tgUInt4 percent = tgUInt4(state.range(1));
    const std::string path = scratch.file(std::string("save-") + kindNames[kind]);
    const std::string intPath = scratch.file("save-int");
    std::unique_ptr<AppDB> db = makeDB(kind);
    setAll(*db, kind, percent);
    // The same tables (an inter-pointer database has the targets' table
    // too), holding integer values.
    std::unique_ptr<AppDB> ints = makeDB(kind);
    setAll(*ints, tgcIntAppDefKind, percent);
    tgBench::Anchored anchored(state);
    for (auto _ : state)
        anchored.run([&] { db->save(tgString(path.c_str())); }, [&] { ints->save(tgString(intPath.c_str())); });
    state.SetItemsProcessed(state.iterations() * tgUInt8(numObjects) * percent / 100);
    label(state, kind, percent);
}
BENCHMARK(BM_AppPointerSaveVsInt)
    ->Args({tgcIntraPointerAppDefKind, 10})
    ->Args({tgcIntraPointerAppDefKind, 100})
    ->Args({tgcInterPointerAppDefKind, 10})
    ->Args({tgcInterPointerAppDefKind, 100})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void kindsAndDensities(benchmark::internal::Benchmark* b)
{
    for (int kind = 0; kind < int(tgcNumAppDefKinds); kind++)
        for (int percent : {1, 10, 100})
            b->Args({kind, percent});
}

// Around the densities at which a column changes form.
void densitySweep(benchmark::internal::Benchmark* b)
{
    for (int kind : {int(tgcIntAppDefKind), int(tgcDoubleAppDefKind)})
        for (int percent : {1, 2, 4, 6, 8, 10, 11, 15, 30, 100})
            b->Args({kind, percent});
}

void densitySweepReopen(benchmark::internal::Benchmark* b)
{
    for (int kind : {int(tgcIntAppDefKind), int(tgcDoubleAppDefKind)})
        for (int percent : {1, 2, 4, 6, 8, 10, 11, 15, 30, 100})
            b->Args({kind, percent, 1});
}

void kindsDensitiesAndPhase(benchmark::internal::Benchmark* b)
{
    for (int phase : {0, 1})
        for (int kind = 0; kind < int(tgcNumAppDefKinds); kind++)
            for (int percent : {1, 10, 100})
                b->Args({kind, percent, phase});
}

BENCHMARK(BM_AppDataSet)->Apply(kindsAndDensities)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AppDataGet)->Apply(kindsAndDensities)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppDataSaveReopen)->Apply(kindsDensitiesAndPhase)->Unit(benchmark::kMillisecond)->Iterations(2);
// Get and reopen never slower as the density falls.
BENCHMARK(BM_AppDataGet)->Name("BM_AppDataGetByDensity")->Apply(densitySweep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppDataSaveReopen)
    ->Name("BM_AppDataReopenByDensity")
    ->Apply(densitySweepReopen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
