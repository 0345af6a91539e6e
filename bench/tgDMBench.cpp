// Library management: opening and closing libraries (1 and 1,000 in one
// pass), finding an open library by name among 1,000, and the cost of one
// notification through the installed dispatchers with 0, 1 and 100
// observers (a library modification and a cell-view modification). The
// libraries are served by the tests' in-memory storage plug-in, so the
// figures are those of the library side.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tgBenchScratchDir.h"
#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMInit.h"
#include "tgDMObservers.h"
#include "tgFakeDMSystem.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgNativeNS.h"
#include "tgViewTbl.h"
#include "tgViewTypeTbl.h"

using namespace Tesselgrid_4;

namespace {

const tgNativeNS& ns()
{
    static const tgNativeNS n;
    return n;
}

void startUp()
{
    static bool done = false;
    if (!done) {
        tgFake::registerSystems();
        tgFake::recordCalls = false;
        tgDMInit(5, 520);
        done = true;
    }
}

// n library directories, each with a description file naming the fake
// storage system.
struct Libraries {
    explicit Libraries(int n) : dir("tgDMBench")
    {
        for (int i = 0; i < n; i++) {
            const std::string name = "lib" + std::to_string(i);
            const std::string path = dir.file(name);
            std::filesystem::create_directory(path);
            std::ofstream(path + "/.tglib") << "<Library DMSystem=\"tgFakeDMSystem\">\n"
                                               "    <tgFakeDMSystem libReadOnly=\"No\"/>\n</Library>\n";
            names.push_back(tgScalarName(ns(), name.c_str()));
            paths.push_back(tgString(path.c_str()));
        }
    }
    void openAll()
    {
        for (size_t i = 0; i < names.size(); i++)
            tgLib::open(names[i], paths[i], tgString(""), tgcSharedLibMode);
    }
    void closeAll()
    {
        for (const tgScalarName& n : names)
            tgLib::find(n)->close();
    }
    tgBench::ScratchDir dir;
    std::vector<tgScalarName> names;
    std::vector<tgString> paths;
};

void BM_OpenClose(benchmark::State& state)
{
    startUp();
    Libraries libs(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        libs.openAll();
        libs.closeAll();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenClose)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FindAmong1000(benchmark::State& state)
{
    startUp();
    Libraries libs(1000);
    libs.openAll();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tgLib::find(libs.names[i]));
        i = (i + 7) % libs.names.size();
    }
    state.SetItemsProcessed(state.iterations());
    libs.closeAll();
}
BENCHMARK(BM_FindAmong1000);

struct LibObs : tgVersionedObserver<tgLib, 0u> {
    void onPostModify(tgLib*, tgDMLibModTypeEnum) override { n++; }
    long n = 0;
};

struct CellViewObs : tgVersionedObserver<tgCellView, 0u> {
    void onPostModify(tgCellView*, tgCellViewModTypeEnum) override { n++; }
    long n = 0;
};

void BM_LibModifyDispatch(benchmark::State& state)
{
    startUp();
    Libraries libs(1);
    libs.openAll();
    tgLib* lib = tgLib::find(libs.names[0]);
    std::vector<std::unique_ptr<LibObs>> observers;
    for (int i = 0; i < state.range(0); i++)
        observers.push_back(std::make_unique<LibObs>());
    tgObserverDispatcher<tgLib>* d = tgObserverDispatcher<tgLib>::ptr();
    for (auto _ : state)
        d->dispatchPostModifyObservers(lib, tgcSetAttributesDMLibModType);
    state.SetItemsProcessed(state.iterations());
    observers.clear();
    libs.closeAll();
}
BENCHMARK(BM_LibModifyDispatch)->Arg(0)->Arg(1)->Arg(100);

void BM_CellViewModifyDispatch(benchmark::State& state)
{
    startUp();
    Libraries libs(1);
    libs.openAll();
    tgLibData* db = tgLibData::find(libs.names[0]);
    tgLib* lib = db->getLib();
    lib->getAccess(tgcReadLibAccess);
    auto* cells = static_cast<tgCellTbl*>(db->createDataTbl(tgLibData::cellSlot));
    auto* views = static_cast<tgViewTbl*>(db->createDataTbl(tgLibData::viewSlot));
    auto* cellViews = static_cast<tgCellViewTbl*>(db->createDataTbl(tgLibData::cellViewSlot));
    const tgUInt4 cv = cellViews->add(cells->add(cells->createName(tgScalarName(ns(), "inv"))),
                                      views->add(tgScalarName(ns(), "layout"), 0));
    std::vector<std::unique_ptr<CellViewObs>> observers;
    for (int i = 0; i < state.range(0); i++)
        observers.push_back(std::make_unique<CellViewObs>());
    tgObserverDispatcher<tgCellView>* d = tgObserverDispatcher<tgCellView>::ptr();
    for (auto _ : state)
        d->dispatchPostModifyObservers(cellViews, cv, tgcSetViewCellViewModType, 0);
    state.SetItemsProcessed(state.iterations());
    observers.clear();
    lib->releaseAccess();
    libs.closeAll();
}
BENCHMARK(BM_CellViewModifyDispatch)->Arg(0)->Arg(1)->Arg(100);

}  // namespace
