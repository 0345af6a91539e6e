// Properties: finding one by name on owners that carry 1, 10 and 100
// properties (every name in turn, and a name that is missing), and the
// create/destroy churn of 10^6 integer properties spread over 10^4 owners,
// destroyed newest first or oldest first. The churn reports the memory the
// database grows by per property ("bytesPerProp", from calcVMSize).
// Find and create are also measured beside the same structure written
// plainly (xAnchor).
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseObservers.h"
#include "tgBenchAnchor.h"
#include "tgBenchOwners.h"
#include "tgBenchPropDB.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgDatabaseTbl.h"
#include "tgIndexMemTbl.h"
#include "tgObject.h"
#include "tgProp.h"
#include "tgPropTbl.h"
#include "tgScalarProp.h"

using namespace Tesselgrid_4;

namespace {

using tgBench::OwnerTbl;
using tgBench::PropDB;

void startUp() { tgBench::startPropDB(); }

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
    tgIntProp::create(owners->create(), missing, 0);
    std::vector<tgObject*> os;
    for (int k = 0; k < 64; k++) {
        tgObject* o = owners->create();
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

// The properties written plainly: names interned in a hash map, each
// owner's first property in a hash map keyed by the owner, the chains,
// names and values in vectors, and a has-properties byte per owner.
class PlainProps {
public:
    static constexpr uint32_t none = 0xFFFFFFFF;
    explicit PlainProps(uint32_t owners) : hasProp(owners, 0) {}
    uint32_t find(uint32_t o, const std::string& n) const
    {
        if (!hasProp[o])
            return none;
        const auto ni = names.find(n);
        if (ni == names.end())
            return none;
        return findRef(o, ni->second);
    }
    // As the kit's create: the name is entered, a second property of that
    // name on the owner is refused, the new one goes behind the head.
    uint32_t create(uint32_t o, const std::string& n, int v)
    {
        const uint32_t ref = names.emplace(n, uint32_t(names.size())).first->second;
        if (hasProp[o] && findRef(o, ref) != none)
            throw std::runtime_error("duplicate property");
        const uint32_t p = uint32_t(owner.size());
        owner.push_back(o);
        name.push_back(ref);
        value.push_back(v);
        const auto h = heads.emplace(o, p);
        if (h.second) {
            next.push_back(none);
            hasProp[o] = 1;
        } else {
            next.push_back(next[h.first->second]);
            next[h.first->second] = p;
        }
        return p;
    }

private:
    uint32_t findRef(uint32_t o, uint32_t ref) const
    {
        const auto h = heads.find(o);
        if (h == heads.end())
            return none;
        for (uint32_t p = h->second; p != none; p = next[p])
            if (name[p] == ref)
                return p;
        return none;
    }
    std::unordered_map<std::string, uint32_t> names;
    std::unordered_map<uint32_t, uint32_t> heads;
    std::vector<uint32_t> owner, name, next;
    std::vector<int> value;
    std::vector<uint8_t> hasProp;
};

constexpr tgUInt4 anchoredOwners = 4096;

// Every name on each of 4096 owners of n properties, beside the plain
// structure holding the same properties.
void BM_PropFindVsPlain(benchmark::State& state)
{
    startUp();
    const tgUInt4 n = static_cast<tgUInt4>(state.range(0));
    PropDB db;
    db.props();
    OwnerTbl* owners = db.owners();
    const std::vector<tgString> names = makeNames(n);
    std::vector<std::string> plainNames;
    for (const tgString& name : names)
        plainNames.emplace_back(name.getData());
    std::vector<tgObject*> os;
    PlainProps plain(anchoredOwners);
    for (tgUInt4 k = 0; k < anchoredOwners; k++) {
        tgObject* o = owners->create();
        for (tgUInt4 p = 0; p < n; p++) {
            tgIntProp::create(o, names[p], static_cast<int>(p));
            plain.create(k, plainNames[p], static_cast<int>(p));
        }
        os.push_back(o);
    }
    tgBench::Anchored anchored(state);
    for (auto _ : state) {
        anchored.run(
            [&] {
                for (tgObject* o : os)
                    for (const tgString& name : names)
                        benchmark::DoNotOptimize(tgProp::find(o, name, 0));
            },
            [&] {
                for (tgUInt4 k = 0; k < anchoredOwners; k++)
                    for (const std::string& name : plainNames)
                        benchmark::DoNotOptimize(plain.find(k, name));
            });
    }
    state.SetItemsProcessed(state.iterations() * anchoredOwners * n);
}
BENCHMARK(BM_PropFindVsPlain)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

// n integer properties on each of 4096 fresh owners, beside the plain
// structure; the databases are made and dropped outside the timing.
void BM_PropCreateVsPlain(benchmark::State& state)
{
    startUp();
    const tgUInt4 n = static_cast<tgUInt4>(state.range(0));
    const std::vector<tgString> names = makeNames(n);
    std::vector<std::string> plainNames;
    for (const tgString& name : names)
        plainNames.emplace_back(name.getData());
    tgBench::Anchored anchored(state);
    for (auto _ : state) {
        std::unique_ptr<PropDB> db(new PropDB);
        db->props();
        OwnerTbl* owners = db->owners();
        std::vector<tgObject*> os;
        for (tgUInt4 k = 0; k < anchoredOwners; k++)
            os.push_back(owners->create());
        std::unique_ptr<PlainProps> plain(new PlainProps(anchoredOwners));
        const double a = tgBench::timed([&] {
            for (tgUInt4 p = 0; p < n; p++)
                for (tgUInt4 k = 0; k < anchoredOwners; k++)
                    benchmark::DoNotOptimize(plain->create(k, plainNames[p], static_cast<int>(k)));
        });
        const double w = tgBench::timed([&] {
            for (tgUInt4 p = 0; p < n; p++)
                for (tgUInt4 k = 0; k < anchoredOwners; k++)
                    benchmark::DoNotOptimize(tgIntProp::create(os[k], names[p], static_cast<int>(k)));
        });
        anchored.add(w, a);
    }
    state.SetItemsProcessed(state.iterations() * anchoredOwners * n);
}
BENCHMARK(BM_PropCreateVsPlain)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond);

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
            os.push_back(owners->create());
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
