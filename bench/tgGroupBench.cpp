// Groups: one set group of 10^5 members. Appending every member, finding
// each object's membership, removing 10^4 members from the middle of the
// list, and destroying the group with all its members. Items are the
// memberships touched. Also: destroying many groups of one definition, oldest
// first (each the last of its definition's list). Appending and membership
// are also measured beside the same structure written plainly (xAnchor).
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseObservers.h"
#include "tgBenchAnchor.h"
#include "tgBenchOwners.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgDatabaseTbl.h"
#include "tgGroup.h"
#include "tgGroupCollection.h"
#include "tgGroupDef.h"
#include "tgGroupMemTbl.h"
#include "tgGroupMember.h"
#include "tgGroupTbl.h"
#include "tgIndexMemTbl.h"
#include "tgObject.h"
#include "tgPropTbl.h"
#include "tgTestKind.h"

using namespace Tesselgrid_4;

namespace {

constexpr tgUInt4 objType = 19;
constexpr tgUInt4 objSlot = 3;
constexpr tgUInt4 numMembers = 100000;
constexpr tgUInt4 numRemoved = 10000;

typedef tgBench::OwnerV<objType> ObjV;
typedef tgBench::OwnerTbl ObjTbl;

// Properties, groups, members, the objects and the group definitions.
const tgTest::tgTestKind& benchKind()
{
    using namespace tgTest;
    static const tgTestKind kind = tgTestKind(tgcWaferDBType)
                                       .slot(12, tgTable<tgPropTbl>())
                                       .slot(13, tgTable<tgGroupTbl>())
                                       .slot(14, tgTable<tgGroupMemTbl>())
                                       .slot(90, tgTable<ObjTbl>(tgSlot, tgSlotID, objType))
                                       .slot(38, tgTable<tgGroupDefDBTbl>(tgSlot))
                                       .otherSlots(tgTable<tgGroupDefDBTbl>(tgSlot))
                                       .purgeFirst({4});
    return kind;
}

class GroupDB : public tgTest::tgTestDB {
public:
    GroupDB() : tgTestDB(benchKind()) {}
    // Dropped without a purge: the definitions hand their references back.
    ~GroupDB() override { prePurge(); }
    ObjTbl* objs() { return table<ObjTbl>(objSlot); }
};

void startUp()
{
    static bool done = [] {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        tgObjectV::regObject(new ObjV, objType, objSlot, tgNullIndex);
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
        ObjTbl* t = db->objs();
        for (tgUInt4 k = 0; k < numMembers; k++)
            objs.push_back(t->create());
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

// Memberships written plainly: per membership its object, group and the
// links of the group's list and of the object's chain; per group its first
// and last member; per object its first membership in a hash map keyed by
// the object; and, as for set groups, a hash set of (object, group) that
// refuses a second membership.
class PlainGroups {
public:
    static constexpr uint32_t none = 0xFFFFFFFF;
    explicit PlainGroups(uint32_t groups) : groupFirst(groups, none), groupLast(groups, none) {}
    uint32_t append(uint32_t g, uint32_t o)
    {
        if (!setIndex.insert(uint64_t(o) << 32 | g).second)
            throw std::runtime_error("already a member");
        const uint32_t m = uint32_t(object.size());
        object.push_back(o);
        group.push_back(g);
        nextInGroup.push_back(none);
        const auto first = objFirst.emplace(o, m);
        nextOfObject.push_back(first.second ? none : first.first->second);
        first.first->second = m;
        if (groupLast[g] == none)
            groupFirst[g] = m;
        else
            nextInGroup[groupLast[g]] = m;
        groupLast[g] = m;
        return m;
    }
    bool inGroup(uint32_t o) const { return objFirst.find(o) != objFirst.end(); }
    bool includes(uint32_t o, uint32_t g) const
    {
        const auto first = objFirst.find(o);
        for (uint32_t m = first == objFirst.end() ? none : first->second; m != none; m = nextOfObject[m])
            if (group[m] == g)
                return true;
        return false;
    }

private:
    std::vector<uint32_t> object, group, nextInGroup, nextOfObject;
    std::vector<uint32_t> groupFirst, groupLast;
    std::unordered_map<uint32_t, uint32_t> objFirst;
    std::unordered_set<uint64_t> setIndex;
};

void BM_GroupAddVsPlain(benchmark::State& state)
{
    startUp();
    tgBench::Anchored anchored(state);
    for (auto _ : state) {
        Setup s;
        std::unique_ptr<PlainGroups> plain(new PlainGroups(1));
        const double a = tgBench::timed([&] {
            for (tgUInt4 k = 0; k < numMembers; k++)
                benchmark::DoNotOptimize(plain->append(0, k));
        });
        const double w = tgBench::timed([&] {
            for (tgObject* o : s.objs)
                benchmark::DoNotOptimize(tgGroupMember::create(s.group, o, 0));
        });
        anchored.add(w, a);
    }
    state.SetItemsProcessed(state.iterations() * numMembers);
}
BENCHMARK(BM_GroupAddVsPlain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_GroupMembershipVsPlain(benchmark::State& state)
{
    startUp();
    Setup s;
    s.fill();
    PlainGroups plain(1);
    for (tgUInt4 k = 0; k < numMembers; k++)
        plain.append(0, k);
    tgBench::Anchored anchored(state);
    for (auto _ : state)
        anchored.run(
            [&] {
                for (tgObject* o : s.objs) {
                    benchmark::DoNotOptimize(o->inGroup());
                    benchmark::DoNotOptimize(o->getGroupsOwnedBy().includes(s.group));
                }
            },
            [&] {
                for (tgUInt4 k = 0; k < numMembers; k++) {
                    benchmark::DoNotOptimize(plain.inGroup(k));
                    benchmark::DoNotOptimize(plain.includes(k, 0));
                }
            });
    state.SetItemsProcessed(state.iterations() * numMembers);
}
BENCHMARK(BM_GroupMembershipVsPlain)->UseManualTime()->Unit(benchmark::kMillisecond);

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
