// Layers and purposes of technology graphs.
//
// Look-ups (BM-tech-graph): a chain T -> A -> B -> C of depth 3 holding
// 1,000 layers and 200 purposes in all (a quarter in each technology);
// layers found from the top by name and by number through the graph cache
// (hot: the cache is built before the loop), purposes by name and number.
//
// Creation: a physical layer made in T per iteration, each new name and
// number checked against the graph first (validateName, validateNumber).
//
// Undo (BM-undo): 100,000 attribute changes after one checkpoint, then one
// undo reverses them all; the time is per change undone.
//
// The program runs in private namespaces, as the tests of the back end do.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tgBenchScratchDir.h"
#include "tgLayer.h"
#include "tgLib.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgPurpose.h"
#include "tgTech.h"
#include "tgTechInit.h"

using namespace Tesselgrid_4;

namespace {

tgScalarName nameOf(const std::string& text) { return tgScalarName(tgNativeNS(), text.c_str()); }

tgBench::ScratchDir& scratch()
{
    static tgBench::ScratchDir dir("tgTechLayerBench");
    return dir;
}

tgTech* makeTech(const std::string& lib)
{
    static bool started = false;
    if (!started) {
        tgTechInit(5, 520);
        started = true;
    }
    tgLib* l = tgLib::find(nameOf(lib));
    if (!l)
        l = tgLib::create(nameOf(lib), tgString(scratch().file(lib).c_str()), tgcSharedLibMode,
                          tgString("tgDMFileSys"));
    if (tgTech* t = tgTech::find(l))
        return t;
    return tgTech::create(l);
}

constexpr unsigned numLayers = 1000;
constexpr unsigned numPurposes = 200;
const char* const graph[] = {"T", "A", "B", "C"};

// The chain, filled once from the bottom up.
tgTech* top()
{
    static tgTech* t = nullptr;
    if (t)
        return t;
    tgTech* below = nullptr;
    unsigned layer = 0, purpose = 0;
    for (int k = 3; k >= 0; k--) {
        tgTech* tech = makeTech(graph[k]);
        if (below) {
            tgTechArray refs;
            refs.append(below);
            tech->setRefs(refs);
        }
        for (unsigned n = 0; n < numLayers / 4; n++, layer++)
            tgPhysicalLayer::create(tech, tgString(("L" + std::to_string(layer)).c_str()), layer, tgcMetalMaterial,
                                    layer);
        for (unsigned n = 0; n < numPurposes / 4; n++, purpose++)
            tgPurpose::create(tech, tgString(("P" + std::to_string(purpose)).c_str()), purpose);
        below = tech;
    }
    t = below;
    return t;
}

void BM_LayerFindByName(benchmark::State& state)
{
    tgTech* t = top();
    std::vector<tgString> names;
    for (unsigned k = 0; k < numLayers; k++)
        names.push_back(tgString(("L" + std::to_string(k)).c_str()));
    tgLayer::find(t, names[0]);
    unsigned k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tgLayer::find(t, names[k]));
        k = (k + 7) % numLayers;
    }
}

void BM_LayerFindByNumber(benchmark::State& state)
{
    tgTech* t = top();
    tgLayer::find(t, 0u);
    unsigned k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tgLayer::find(t, k));
        k = (k + 7) % numLayers;
    }
}

void BM_PurposeFindByName(benchmark::State& state)
{
    tgTech* t = top();
    std::vector<tgString> names;
    for (unsigned k = 0; k < numPurposes; k++)
        names.push_back(tgString(("P" + std::to_string(k)).c_str()));
    unsigned k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tgPurpose::find(t, names[k]));
        k = (k + 7) % numPurposes;
    }
}

void BM_PurposeFindByNumber(benchmark::State& state)
{
    tgTech* t = top();
    unsigned k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tgPurpose::find(t, k));
        k = (k + 7) % numPurposes;
    }
}

// Each new layer is validated against the graph first. Made in the
// bottom technology C, the names and numbers are checked against the graph
// of the top that sees it.
void BM_LayerCreateValidated(benchmark::State& state)
{
    top();
    tgTech* c = tgTech::find(nameOf("C"));
    static unsigned next = 1000000;
    for (auto _ : state) {
        const unsigned n = next++;
        benchmark::DoNotOptimize(
            tgPhysicalLayer::create(c, tgString(("N" + std::to_string(n)).c_str()), n, tgcPolyMaterial));
    }
}

void BM_UndoAttributeChanges(benchmark::State& state)
{
    const unsigned changes = static_cast<unsigned>(state.range(0));
    tgTech* t = makeTech("U");
    t->enableUndo(1, tgcUndoModelPreCheckpoint);
    unsigned cp = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t->setCp(++cp);
        for (unsigned k = 0; k < changes; k++)
            t->setDefaultManufacturingGrid(1 + k % 100);
        state.ResumeTiming();
        t->undo();
    }
    state.counters["perChange"] =
        benchmark::Counter(double(state.iterations()) * changes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_LayerFindByName);
BENCHMARK(BM_LayerFindByNumber);
BENCHMARK(BM_PurposeFindByName);
BENCHMARK(BM_PurposeFindByNumber);
BENCHMARK(BM_LayerCreateValidated);
BENCHMARK(BM_UndoAttributeChanges)->Arg(100000)->Unit(benchmark::kMillisecond);
