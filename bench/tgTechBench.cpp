// Technology databases on the file-system back end.
//
// Save and read (BM-tech-save-read): a technology holding 100,000 objects of
// mixed kinds (string properties, values, constraint groups and groups)
// saved; read back whole (every table made); opened lazily (the file read,
// no table made); compacted (measured, not written).
//
// Graphs (BM-tech-graph): a top technology over levels of fan-out
// technologies, each referring to every technology of the next level, for
// depths 1 to 5 and fan-outs 1 to 8; each technology holds 50 properties.
// Measured: the first open of the top (every technology of the graph
// opened and bound), and a change of references of the top (one reference
// removed and added again, the technology it names held open), with the
// number of tables read from disk per change.
//
// The program runs in private namespaces, as the tests of the back end do:
// the lock daemon it starts is its own.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tgBenchScratchDir.h"
#include "tgConstraintGroup.h"
#include "tgGroup.h"
#include "tgLib.h"
#include "tgNativeNS.h"
#include "tgScalarProp.h"
#include "tgScalarValue.h"
#include "tgTech.h"
#include "tgTechCompress.h"
#include "tgTechData.h"
#include "tgTechHeader.h"
#include "tgTechInit.h"

using namespace Tesselgrid_4;

namespace {

tgScalarName nameOf(const std::string& text) { return tgScalarName(tgNativeNS(), text.c_str()); }

tgBench::ScratchDir& scratch()
{
    static tgBench::ScratchDir dir("tgTechBench");
    return dir;
}

void startUp()
{
    static bool done = false;
    if (!done) {
        tgTechInit(5, 520);
        done = true;
    }
}

tgLib* openLib(const std::string& lib)
{
    if (tgLib* l = tgLib::find(nameOf(lib)))
        return l;
    const std::string path = scratch().file(lib);
    return tgLib::exists(tgString(path.c_str()))
               ? tgLib::open(nameOf(lib), tgString(path.c_str()), tgString(""), tgcSharedLibMode)
               : tgLib::create(nameOf(lib), tgString(path.c_str()), tgcSharedLibMode, tgString("tgDMFileSys"));
}

void closeLibs()
{
    tgDatabaseCollection libs = tgLib::getOpenLibs();
    tgDatabaseIter it(libs);
    while (tgObject* o = it.getNext())
        static_cast<tgLib*>(o)->close();
}

// ---------------------------------------------------------------- save and read

constexpr int numObjects = 100000;

// The library "big" with its technology of numObjects objects, saved once.
tgTech* bigTech()
{
    tgLib* lib = openLib("big");
    if (tgTech* t = tgTech::find(lib))
        return t;
    if (tgTech::exists(lib, 0))
        return tgTech::open(lib, 'a');
    tgTech* t = tgTech::create(lib);
    for (int k = 0; k < numObjects / 2; k++)
        tgStringProp::create(t, tgString(("property" + std::to_string(k)).c_str()),
                             tgString(("value " + std::to_string(k % 977)).c_str()));
    for (int k = 0; k < numObjects * 3 / 10; k++)
        tgIntValue::create(t, k);
    for (int k = 0; k < numObjects / 10; k++)
        tgConstraintGroup::create(t, tgString(("rules" + std::to_string(k)).c_str()), 0);
    for (int k = 0; k < numObjects / 10; k++)
        tgGroup::create(t, tgString(("group" + std::to_string(k)).c_str()), tgcCollectionGroupType, 0, 0,
                        tgcNeverGroupDeleteWhen);
    t->save();
    return t;
}

void readEveryTable(tgTech* t)
{
    tgTechData* db = static_cast<tgTechData*>(t->getPageDatabase());
    for (tgUInt4 slot = 0; slot < tgTechData::numBuiltInSlots; slot++)
        if (tgTechData::hasSlotMaker(slot))
            db->findDataTbl(slot);
}

void BM_TechSave(benchmark::State& state)
{
    startUp();
    tgTech* t = bigTech();
    for (auto _ : state) {
        t->setDefaultManufacturingGrid(static_cast<unsigned>(state.iterations() % 7) + 1);
        t->save();
    }
    state.counters["objects"] = numObjects;
}

void BM_TechReadWhole(benchmark::State& state)
{
    startUp();
    bigTech()->purge();
    for (auto _ : state) {
        tgTech* t = tgTech::open(nameOf("big"), 'r');
        readEveryTable(t);
        t->purge();
    }
}

void BM_TechOpenLazily(benchmark::State& state)
{
    startUp();
    bigTech()->purge();
    for (auto _ : state)
        tgTech::open(nameOf("big"), 'r')->purge();
}

void BM_TechMinimize(benchmark::State& state)
{
    startUp();
    bigTech()->purge();
    tgUInt8 oldSize = 0, newSize = 0;
    for (auto _ : state)
        tgTechCompress::minimizeDisk(nameOf("big"), 0, oldSize, newSize);
    state.counters["oldBytes"] = double(oldSize);
    state.counters["newBytes"] = double(newSize);
}

// ---------------------------------------------------------------- graphs

std::string techName(int depth, int fan, int level, int k)
{
    return "g" + std::to_string(depth) + "x" + std::to_string(fan) + "_" + std::to_string(level) + "_" +
           std::to_string(k);
}

// The graph of a depth and fan-out, written once: level 0 holds the top,
// each further level fan technologies.
const std::string& graph(int depth, int fan)
{
    static std::vector<std::string> made(64);
    std::string& top = made[depth * 9 + fan];
    if (!top.empty())
        return top;
    for (int level = depth; level >= 0; level--) {
        const int count = level == 0 ? 1 : fan;
        for (int k = 0; k < count; k++) {
            tgTech* t = tgTech::create(openLib(techName(depth, fan, level, k)));
            for (int p = 0; p < 50; p++)
                tgStringProp::create(t, tgString(("p" + std::to_string(p)).c_str()), tgString("v"));
            if (level < depth) {
                tgTechArray refs;
                for (int n = 0; n < fan; n++)
                    refs.append(tgTech::find(nameOf(techName(depth, fan, level + 1, n))));
                t->setRefs(refs);
            }
            t->save();
        }
    }
    closeLibs();
    top = techName(depth, fan, 0, 0);
    return top;
}

void openGraphLibs(int depth, int fan)
{
    for (int level = 0; level <= depth; level++)
        for (int k = 0; k < (level == 0 ? 1 : fan); k++)
            openLib(techName(depth, fan, level, k));
}

// The tables of every open technology that are made (loaded or new).
tgUInt4 madeTables()
{
    tgUInt4 n = 0;
    tgDatabaseCollection techs = tgTech::getOpenTechs();
    tgDatabaseIter it(techs);
    while (tgObject* o = it.getNext()) {
        tgTechData* db = static_cast<tgTechData*>(o->getPageDatabase());
        for (tgUInt4 s = 0; s < db->getNumSlots(); s++)
            n += db->getDataTbl(s) != nullptr;
    }
    return n;
}

void BM_TechGraphFirstOpen(benchmark::State& state)
{
    startUp();
    const int depth = int(state.range(0)), fan = int(state.range(1));
    const std::string top = graph(depth, fan);
    openGraphLibs(depth, fan);
    tgUInt4 techs = 0;
    for (auto _ : state) {
        tgTech* t = tgTech::open(nameOf(top), 'r');
        state.PauseTiming();
        techs = tgTech::getOpenTechs().getCount();
        t->close();
        state.ResumeTiming();
    }
    state.counters["techs"] = techs;
    closeLibs();
}

void BM_TechGraphRefChange(benchmark::State& state)
{
    startUp();
    const int depth = int(state.range(0)), fan = int(state.range(1));
    const std::string top = graph(depth, fan);
    openGraphLibs(depth, fan);
    tgTech* t = tgTech::open(nameOf(top), 'a');
    // The technology whose reference goes and comes back is held open, so
    // that what is measured is the change of references itself (with its
    // rebinding and cache invalidation), not a purge and a new read.
    tgTech* last = tgTech::open(nameOf(techName(depth, fan, 1, fan - 1)), 'r');
    // The tables each change reads from disk: tables are only ever made
    // (nothing here is purged), so the growth of the made tables counts them.
    tgUInt8 read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const tgUInt4 before = madeTables();
        state.ResumeTiming();
        t->removeRef(tgTechHeader::find(t, last));
        t->addRef(last);
        state.PauseTiming();
        read += madeTables() - before;
        state.ResumeTiming();
    }
    last->close();
    state.counters["tablesReadPerChange"] = benchmark::Counter(double(read) / double(state.iterations()));
    t->purge();
    closeLibs();
}

}  // namespace

BENCHMARK(BM_TechSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TechReadWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TechOpenLazily)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TechMinimize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TechGraphFirstOpen)
    ->ArgsProduct({{1, 2, 3, 4, 5}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TechGraphRefChange)
    ->ArgsProduct({{1, 2, 3, 4, 5}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond);
