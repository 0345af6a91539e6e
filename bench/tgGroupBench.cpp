// Groups: one set group of 10^5 members. Appending every member, finding
// each object's membership, removing 10^4 members from the middle of the
// list, and destroying the group with all its members. Items are the
// memberships touched. Also: destroying many groups of one definition, oldest
// first (each the last of its definition's list).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseObservers.h"
#include "tgDatabase.h"
#include "tgDatabaseTbl.h"
#include "tgDataTbl.h"
#include "tgGroup.h"
#include "tgGroupCollection.h"
#include "tgGroupDef.h"
#include "tgGroupMember.h"
#include "tgGroupMemTbl.h"
#include "tgGroupTbl.h"
#include "tgIndexMemTbl.h"
#include "tgObject.h"
#include "tgPropTbl.h"
#include "tgTestKind.h"
#include "tgTestTables.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

constexpr tgUInt4 objType = 19;
constexpr tgUInt4 objSlot = 3;
constexpr tgUInt4 numMembers = 100000;
constexpr tgUInt4 numRemoved = 10000;

// Properties, groups, members, the objects (one domain) and the group
// definitions.
const tgTestKind& benchKind()
{
    static const tgTestKind kind = tgTestKind(tgcWaferDBType)
                                       .slot(12, tgTable<tgPropTbl>())
                                       .slot(13, tgTable<tgGroupTbl>())
                                       .slot(14, tgTable<tgGroupMemTbl>())
                                       .slot(90, tgTable<OwnerTbl>(tgSlot, tgSlotID, objType, 1u))
                                       .slot(38, tgTable<tgGroupDefDBTbl>(tgSlot))
                                       .otherSlots(tgTable<tgGroupDefDBTbl>(tgSlot))
                                       .purgeFirst({4});
    return kind;
}

class GroupDB : public tgTestDB {
public:
    GroupDB() : tgTestDB(benchKind()) {}
    // Dropped without a purge: the definitions hand their references back.
    ~GroupDB() override { prePurge(); }
    OwnerTbl* objs() { return table<OwnerTbl>(objSlot); }
};

void startUp()
{
    static bool done = [] {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        tgObjectV::regObject(new ItemV(objType, tgcBlockDomain), objType, objSlot, tgNullIndex);
        tgDatabase::dtIndexMap[tgcWaferDBType][16] = 4;
        return true;
    }();
    (void)done;
}

// A database with numMembers objects and one empty ordered set group.
struct Setup {
    std::unique_ptr<GroupDB> db{new GroupDB};
    std::vector<tgObject*> objs;
    tgGroup* group = nullptr;
    Setup()
    {
        OwnerTbl* t = db->objs();
        for (tgUInt4 k = 0; k < numMembers; k++)
            objs.push_back(t->getObject(t->create(), 0));
        group = tgGroup::create(db->getObject(), "g", tgcSetGroupType, 0, 1, tgcNeverGroupDeleteWhen);
    }
    std::vector<tgGroupMember*> fill()
    {
        std::vector<tgGroupMember*> mems;
        mems.reserve(numMembers);
        for (tgObject* o : objs)
            mems.push_back(tgGroupMember::create(group, o, 0));
        return mems;
    }
};

void BM_GroupAddMembers(benchmark::State& state)
{
    startUp();
    for (auto _ : state) {
        state.PauseTiming();
        Setup s;
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.fill());
        state.PauseTiming();
        s.db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * numMembers);
}
BENCHMARK(BM_GroupAddMembers)->Unit(benchmark::kMillisecond)->Iterations(5);

// Whether each object is in a group and whether the group holds it.
void BM_GroupFindMembership(benchmark::State& state)
{
    startUp();
    Setup s;
    s.fill();
    for (auto _ : state)
        for (tgObject* o : s.objs) {
            benchmark::DoNotOptimize(o->inGroup());
            benchmark::DoNotOptimize(o->getGroupsOwnedBy().includes(s.group));
        }
    state.SetItemsProcessed(state.iterations() * numMembers);
}
BENCHMARK(BM_GroupFindMembership)->Unit(benchmark::kMillisecond);

// Removes numRemoved members around the middle of the list.
void BM_GroupRemoveFromMiddle(benchmark::State& state)
{
    startUp();
    for (auto _ : state) {
        state.PauseTiming();
        Setup s;
        std::vector<tgGroupMember*> mems = s.fill();
        state.ResumeTiming();
        for (tgUInt4 k = 0; k < numRemoved; k++)
            mems[(numMembers - numRemoved) / 2 + k]->destroy();
        state.PauseTiming();
        s.db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * numRemoved);
}
BENCHMARK(BM_GroupRemoveFromMiddle)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GroupDestroy(benchmark::State& state)
{
    startUp();
    for (auto _ : state) {
        state.PauseTiming();
        Setup s;
        s.fill();
        state.ResumeTiming();
        s.group->destroy();
        state.PauseTiming();
        s.db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * numMembers);
}
BENCHMARK(BM_GroupDestroy)->Unit(benchmark::kMillisecond)->Iterations(5);

// Makes numGroups groups of the default definition and destroys them in the
// order they were made.
void BM_GroupDestroyManyOfOneDefinition(benchmark::State& state)
{
    startUp();
    const tgUInt4 numGroups = tgUInt4(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Setup s;
        std::vector<tgGroup*> groups;
        for (tgUInt4 k = 0; k < numGroups; k++)
            groups.push_back(tgGroup::create(s.db->getObject(), ("d" + std::to_string(k)).c_str(),
                                             tgcCollectionGroupType, 0, 0, tgcNeverGroupDeleteWhen));
        state.ResumeTiming();
        for (tgGroup* g : groups)
            g->destroy();
        state.PauseTiming();
        s.db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GroupDestroyManyOfOneDefinition)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
