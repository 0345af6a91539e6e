// Constraints: one design with 10^4 simple constraints over 50 definitions
// (every tenth with two parameters), all of them members of one constraint
// group. Finding by definition in the group (the first of each definition,
// and a hard-only search that walks the whole group), walking the group's
// constraints of one definition, walking the whole group and the whole
// table, and saving the design and opening it again (read whole, then the
// group walked). Items are the constraints visited.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseObservers.h"
#include "tgBenchLocks.h"
#include "tgConstraintColl.h"
#include "tgConstraintDef.h"
#include "tgConstraintDefDBTbl.h"
#include "tgConstraintGroup.h"
#include "tgConstraintParamDef.h"
#include "tgConstraintTestKind.h"
#include "tgSimpleConstraint.h"

using namespace Tesselgrid_4;
using namespace tgConstraintTest;

namespace {

constexpr tgUInt4 numConstraints = 10000;
constexpr tgUInt4 numDefs = 50;

std::vector<tgSimpleConstraintDef*> defs;

void init()
{
    static bool done = false;
    if (done)
        return;
    tgBenchStageLocks(reinterpret_cast<void*>(&tgInitBaseDB), "/tmp/tgConstraintBenchLocksXXXXXX");
    tgInitBaseObservers(30);
    tgInitBaseDB();
    registerTestTypes();
    tgDatabase::dtIndexMap[tgcDesignDBType][12] = featureSlot;
    tgDatabase::dtIndexMap[tgcDesignDBType][17] = groupDefSlot;
    tgSubset<tgType> ints;
    ints.add(tgType(tgcIntValueType));
    tgSubset<tgType> anyObject;
    tgSubset<tgDBType> anyDB;
    for (tgUInt4 k = 0; k < numDefs; k++)
        defs.push_back(tgSimpleConstraintDef::create(tgString(("benchRule" + std::to_string(k)).c_str()), ints,
                                                     anyObject, anyDB));
    done = true;
}

// The design: constraint k has definition k % 50, is hard only when it is
// the last one, and is a member of the group "all".
tgConstraintGroup* fill(ConstraintDB& db)
{
    tgObject* top = db.getObject();
    tgConstraintGroup* all = tgConstraintGroup::create(top, tgString("all"), 0);
    tgConstraintParamDef* width = tgConstraintParamDef::get(tgcWidthConstraintParamType);
    tgConstraintParamDef* length = tgConstraintParamDef::get(tgcLengthConstraintParamType);
    for (tgUInt4 k = 0; k < numConstraints; k++) {
        tgConstraintParamArray params;
        if (k % 10 == 0) {
            params.append(tgConstraintParam::create(width, tgIntValue::create(top, int(k))));
            params.append(tgConstraintParam::create(length, tgIntValue::create(top, int(k) + 1)));
        }
        tgSimpleConstraint* c = tgSimpleConstraint::create(defs[k % numDefs], tgIntValue::create(top, int(k)),
                                                           k + 1 == numConstraints, &params);
        tgConstraintGroupMem::create(all, c, 0);
    }
    return all;
}

struct Design {
    std::unique_ptr<ConstraintDB> db{new ConstraintDB};
    tgConstraintGroup* all = fill(*db);
};

Design& design()
{
    static Design* d = new Design;
    return *d;
}

void BM_FindFirstOfEachDefinition(benchmark::State& state)
{
    init();
    Design& d = design();
    for (auto _ : state)
        for (tgSimpleConstraintDef* def : defs)
            benchmark::DoNotOptimize(tgSimpleConstraint::find(d.all, def, 0));
    state.SetItemsProcessed(state.iterations() * numDefs);
}
BENCHMARK(BM_FindFirstOfEachDefinition)->Unit(benchmark::kMicrosecond);

// Only the last constraint is hard: the search visits the whole group.
void BM_FindHardWalksTheGroup(benchmark::State& state)
{
    init();
    Design& d = design();
    tgSimpleConstraintDef* last = defs[(numConstraints - 1) % numDefs];
    for (auto _ : state)
        benchmark::DoNotOptimize(tgSimpleConstraint::find(d.all, last, 1));
    state.SetItemsProcessed(state.iterations() * numConstraints);
}
BENCHMARK(BM_FindHardWalksTheGroup)->Unit(benchmark::kMicrosecond);

void BM_IterateGroupByDefinition(benchmark::State& state)
{
    init();
    Design& d = design();
    for (auto _ : state) {
        tgUInt4 n = 0;
        tgIter<tgSimpleConstraint> it(tgSimpleConstraint::getConstraints(d.all, defs[7]));
        while (it.getNext())
            n++;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * numConstraints);
}
BENCHMARK(BM_IterateGroupByDefinition)->Unit(benchmark::kMicrosecond);

void BM_IterateGroup(benchmark::State& state)
{
    init();
    Design& d = design();
    for (auto _ : state) {
        tgUInt4 n = 0;
        tgIter<tgConstraint> it(d.all->getConstraints(nullptr));
        while (it.getNext())
            n++;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * numConstraints);
}
BENCHMARK(BM_IterateGroup)->Unit(benchmark::kMicrosecond);

void BM_CountGroup(benchmark::State& state)
{
    init();
    Design& d = design();
    for (auto _ : state)
        benchmark::DoNotOptimize(d.all->getConstraints(nullptr).getCount());
    state.SetItemsProcessed(state.iterations() * numConstraints);
}
BENCHMARK(BM_CountGroup)->Unit(benchmark::kMicrosecond);

void BM_IterateTable(benchmark::State& state)
{
    init();
    Design& d = design();
    for (auto _ : state) {
        tgUInt4 n = 0;
        tgIter<tgConstraint> it{tgConstraintCollection(d.db->getObject())};
        while (it.getNext())
            n++;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * numConstraints);
}
BENCHMARK(BM_IterateTable)->Unit(benchmark::kMicrosecond);

// The table walk of one definition scans the table.
void BM_IterateTableByDefinition(benchmark::State& state)
{
    init();
    Design& d = design();
    const tgUInt4 e = tgConstraintDefDBTbl::get(d.db.get(), 0)->findDefIndex(defs[7]->getIndex());
    for (auto _ : state) {
        tgUInt4 n = 0;
        tgIter<tgConstraint> it{tgConstraintCollection(d.db->getObject(), e)};
        while (it.getNext())
            n++;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * numConstraints);
}
BENCHMARK(BM_IterateTableByDefinition)->Unit(benchmark::kMicrosecond);

void BM_SaveAndReopen(benchmark::State& state)
{
    init();
    Design& d = design();
    char dir[] = "/tmp/tgConstraintBenchXXXXXX";
    if (!mkdtemp(dir))
        return;
    const std::string path = std::string(dir) + "/constraints.db";
    for (auto _ : state) {
        d.db->save(tgString(path.c_str()));
        ConstraintDB* back = new ConstraintDB('r');
        back->open(tgString(path.c_str()));
        tgConstraintGroup* all = tgConstraintGroup::find(back->getObject(), tgString("all"));
        tgUInt4 n = 0;
        tgIter<tgConstraint> it(all->getConstraints(nullptr));
        while (it.getNext())
            n++;
        back->purge();
        if (n != numConstraints)
            state.SkipWithError("the group did not come back whole");
    }
    std::remove(path.c_str());
    rmdir(dir);
    state.SetItemsProcessed(state.iterations() * numConstraints);
}
BENCHMARK(BM_SaveAndReopen)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
