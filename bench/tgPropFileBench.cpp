// Property databases read back: 10^5, 10^6 and 10^7 objects with one
// integer and one string property each, saved plainly. Each figure is taken
// beside an anchor measured in the same iteration (xAnchor):
//   FullRead       open and read everything, beside read() of the whole file
//                  into memory already in place;
//   FullReadScale  the same, beside the full read of the 10^5-object file
//                  scaled to the object count (time per object against time
//                  per object of the small file);
//   FirstLookup    lazy open and one property look-up, beside the full read.
// Databases are dropped outside the timing, and the memory they free stays
// with the process (tgBench::keepFreedMemory).
// Every file is in the page cache: the figures are of the reader's work.
// Files go to a fresh directory under /tmp that is removed at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "tgBaseInit.h"
#include "tgBaseObservers.h"
#include "tgBenchAnchor.h"
#include "tgBenchOwners.h"
#include "tgBenchPropDB.h"
#include "tgBenchScratchDir.h"
#include "tgDatabase.h"
#include "tgDatabaseTbl.h"
#include "tgProp.h"
#include "tgPropTbl.h"
#include "tgScalarProp.h"

using namespace Tesselgrid_4;

namespace {

using tgBench::OwnerTbl;
using tgBench::PropDB;

void startUp() { tgBench::startPropDB(); }

const tgBench::ScratchDir scratch("tgPropFileBench");
const bool keptFreedMemory = (tgBench::keepFreedMemory(), true);

const tgString countName("count");
const tgString labelName("label");

// The file of n objects, written on first use.
const std::string& dbFile(tgUInt4 n)
{
    static std::map<tgUInt4, std::string> files;
    std::string& path = files[n];
    if (path.empty()) {
        startUp();
        path = scratch.file("props-" + std::to_string(n));
        PropDB db;
        db.props();
        OwnerTbl* owners = db.owners();
        owners->preAllocate(n);
        tgString labels[4096];
        for (tgUInt4 k = 0; k < 4096; k++)
            labels[k] = ("label " + std::to_string(k)).c_str();
        for (tgUInt4 i = 0; i < n; i++) {
            tgObject* o = owners->create();
            tgIntProp::create(o, countName, int(i));
            tgStringProp::create(o, labelName, labels[i % 4096]);
        }
        db.save(tgString(path.c_str()));
    }
    return path;
}

// Seconds to open and read the whole database (its destruction is not
// timed); n receives the object count read.
double fullRead(const std::string& path, tgUInt4& n)
{
    std::unique_ptr<PropDB> db(new PropDB('r'));
    const double t = tgBench::timed([&] {
        db->open(tgString(path.c_str()));
        db->fullRead();
    });
    n = db->props()->getNumUsed() / 2;
    return t;
}

double fullRead(const std::string& path)
{
    tgUInt4 n;
    return fullRead(path, n);
}

void setCounters(benchmark::State& state, const std::string& path, tgUInt4 n)
{
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

void BM_FullRead(benchmark::State& state)
{
    const tgUInt4 n = tgUInt4(state.range(0));
    const std::string& path = dbFile(n);
    tgBench::FileReader plain(path);
    tgBench::Anchored anchored(state);
    for (auto _ : state) {
        const double a = plain.timedRead(state);
        tgUInt4 got = 0;
        anchored.add(fullRead(path, got), a);
        if (got != n)
            state.SkipWithError("the database was not read fully");
    }
    setCounters(state, path, n);
}

void BM_FullReadScale(benchmark::State& state)
{
    const tgUInt4 n = tgUInt4(state.range(0));
    const tgUInt4 small = 100000;
    const std::string& path = dbFile(n);
    const std::string& smallPath = dbFile(small);
    tgBench::Anchored anchored(state);
    for (auto _ : state) {
        const double a = fullRead(smallPath) * (double(n) / small);
        anchored.add(fullRead(path), a);
    }
    setCounters(state, path, n);
}

void BM_FirstLookup(benchmark::State& state)
{
    const tgUInt4 n = tgUInt4(state.range(0));
    const std::string& path = dbFile(n);
    tgBench::Anchored anchored(state);
    for (auto _ : state) {
        const double a = fullRead(path);
        std::unique_ptr<PropDB> db(new PropDB('r'));
        tgProp* p = nullptr;
        const double w = tgBench::timed([&] {
            db->open(tgString(path.c_str()));
            p = tgProp::find(db->owners()->getObject(n / 2), labelName, 0);
        });
        if (!p)
            state.SkipWithError("the property was not found");
        if (!db->isPartiallyLoaded())
            state.SkipWithError("the database was not opened lazily");
        anchored.add(w, a);
    }
    setCounters(state, path, 1);
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->ArgName("objects");
    for (int n : {100000, 1000000, 10000000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->UseManualTime();
}

}  // namespace

BENCHMARK(BM_FullRead)->Apply(sizes);
BENCHMARK(BM_FullReadScale)->Apply(sizes);
BENCHMARK(BM_FirstLookup)->Apply(sizes);
