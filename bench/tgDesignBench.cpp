// Design databases on the file-system back end.
//
// Open (BM-design-open): designs holding 1,000, 10,000 and 100,000 objects
// (string properties on the design and integer values, half each), saved
// once. Measured: open 'r' cold (the library opened first, as by a new
// session), open 'r' warm (the library open), the first use of a table
// that stayed on disk, revert of a design open in 'a', and the open of a
// design that is open already.
//
// Save (BM-design-save): designs of about 10 MB and 100 MB of properties
// (10,240 and 102,400 properties of about 1 KiB),
// one property changed before each save. TG_STRING_COMPRESS decides
// whether a save in mode 'a' minimises the string table (read once per
// process): run the program once with it unset and once with
// TG_STRING_COMPRESS=false to compare.
//
// "--count-save MEGABYTES N" saves a design of that size N times after a
// one-property edit and nothing else; bench/design-syscalls.sh counts the
// system calls per save with it.
//
// The program runs in private namespaces, as the tests of the back end do:
// the lock daemon it starts is its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tgBenchScratchDir.h"
#include "tgDesign.h"
#include "tgDesignData.h"
#include "tgDesignInit.h"
#include "tgLib.h"
#include "tgNativeNS.h"
#include "tgScalarProp.h"
#include "tgScalarValue.h"
#include "tgViewTypeTbl.h"

using namespace Tesselgrid_4;

namespace {

tgScalarName nameOf(const std::string& text) { return tgScalarName(tgNativeNS(), text.c_str()); }

tgBench::ScratchDir& scratch()
{
    static tgBench::ScratchDir dir("tgDesignBench");
    return dir;
}

void startUp()
{
    static bool done = false;
    if (!done) {
        tgDesignInit(5, 520);
        done = true;
    }
}

tgLib* openLib()
{
    startUp();
    if (tgLib* l = tgLib::find(nameOf("lib")))
        return l;
    const std::string path = scratch().file("lib");
    return tgLib::exists(tgString(path.c_str()))
               ? tgLib::open(nameOf("lib"), tgString(path.c_str()), tgString(""), tgcSharedLibMode)
               : tgLib::create(nameOf("lib"), tgString(path.c_str()), tgcSharedLibMode, tgString("tgDMFileSys"));
}

tgDesign* openDesign(const std::string& cell, char mode)
{
    openLib();
    return tgDesign::open(nameOf("lib"), nameOf(cell), nameOf("layout"), tgViewType::find(tgString("maskLayout")),
                          mode);
}

// The design "o<n>" of n objects, saved once and closed.
std::string objectsDesign(int n)
{
    const std::string cell = "o" + std::to_string(n);
    if (tgDesign::exists(nameOf("lib"), nameOf(cell), nameOf("layout")))
        return cell;
    tgDesign* d = openDesign(cell, 'w');
    for (int k = 0; k < n / 2; k++) {
        tgStringProp::create(d, tgString(("p" + std::to_string(k)).c_str()),
                             tgString(("value of property " + std::to_string(k)).c_str()));
        tgIntValue::create(d, k);
    }
    d->save();
    d->purge();
    return cell;
}

// The design "m<megabytes>" of about that many megabytes of properties,
// saved once and closed.
std::string sizedDesign(int megabytes)
{
    const std::string cell = "m" + std::to_string(megabytes);
    if (tgDesign::exists(nameOf("lib"), nameOf(cell), nameOf("layout")))
        return cell;
    tgDesign* d = openDesign(cell, 'w');
    // Properties of about 1 KiB each.
    const std::string filler(1000, 'x');
    const long n = long(megabytes) * 1024;
    for (long k = 0; k < n; k++)
        tgStringProp::create(d, tgString(("p" + std::to_string(k)).c_str()),
                             tgString((filler + std::to_string(k)).c_str()));
    d->save();
    d->purge();
    return cell;
}

// ---------------------------------------------------------------- open

// Each iteration: untimed set-up, the timed step on the design opened 'r',
// the untimed purge.
template <class Before, class Step>
void eachOpen(benchmark::State& state, Before before, Step step)
{
    const std::string cell = objectsDesign(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        before(cell);
        state.ResumeTiming();
        tgDesign* d = step(cell);
        state.PauseTiming();
        d->purge();
        state.ResumeTiming();
    }
}

void BM_DesignOpenCold(benchmark::State& state)
{
    eachOpen(
        state, [](const std::string&) { tgLib::find(nameOf("lib"))->close(); },
        [](const std::string& cell) {
            openLib();
            return openDesign(cell, 'r');
        });
}
BENCHMARK(BM_DesignOpenCold)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_DesignOpenWarm(benchmark::State& state)
{
    eachOpen(state, [](const std::string&) {}, [](const std::string& cell) { return openDesign(cell, 'r'); });
}
BENCHMARK(BM_DesignOpenWarm)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_DesignFirstTableUse(benchmark::State& state)
{
    tgDesign* d = nullptr;
    eachOpen(
        state, [&](const std::string& cell) { d = openDesign(cell, 'r'); },
        [&](const std::string&) {
            benchmark::DoNotOptimize(static_cast<tgDesignData*>(d->getPageDatabase())->createDataTbl(tgcPropDataType));
            return d;
        });
}
BENCHMARK(BM_DesignFirstTableUse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_DesignRevert(benchmark::State& state)
{
    const std::string cell = objectsDesign(int(state.range(0)));
    tgDesign* d = openDesign(cell, 'a');
    for (auto _ : state) {
        state.PauseTiming();
        tgIntValue::create(d, -1);
        state.ResumeTiming();
        d->revert();
    }
    d->purge();
}
BENCHMARK(BM_DesignRevert)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_DesignReuseOpen(benchmark::State& state)
{
    const std::string cell = objectsDesign(1000);
    tgDesign* d = openDesign(cell, 'r');
    for (auto _ : state) {
        benchmark::DoNotOptimize(openDesign(cell, 'r'));
        d->close();
    }
    d->purge();
}
BENCHMARK(BM_DesignReuseOpen);

// ---------------------------------------------------------------- save

void BM_DesignSaveOneEdit(benchmark::State& state)
{
    const std::string cell = sizedDesign(int(state.range(0)));
    tgDesign* d = openDesign(cell, 'a');
    tgStringProp* p = tgStringProp::create(d, tgString("edited"), tgString("0"));
    long k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p->setValue(tgString(std::to_string(++k).c_str()));
        state.ResumeTiming();
        d->save();
    }
    state.counters["minimise"] = tgDesignData::stringCompressSetting() ? 1 : 0;
    d->purge();
}
BENCHMARK(BM_DesignSaveOneEdit)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

int countSaves(int megabytes, int n)
{
    const std::string cell = sizedDesign(megabytes);
    tgDesign* d = openDesign(cell, 'a');
    tgStringProp* p = tgStringProp::create(d, tgString("edited"), tgString("0"));
    d->save();
    for (int k = 0; k < n; k++) {
        p->setValue(tgString(std::to_string(k).c_str()));
        d->save();
    }
    d->purge();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--count-save") == 0)
        return countSaves(std::atoi(argv[2]), std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
