// Library-management data (data.dm) of the cells of a library of 10,000
// cells on the file-system back end, on tmpfs (/dev/shm, so that the flush
// of every save costs what the code costs, not the disk): saving the data
// of every cell (open for appending, set a property, save, close),
// reading it back (open read-only, read the property, close), and holding
// the data of every cell open at once (open all, then close all).
//
// The program runs in private namespaces, as the back end's tests do: the
// lock daemon the back end starts is its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tgBenchScratchDir.h"
#include "tgCellTbl.h"
#include "tgDMData.h"
#include "tgDMInit.h"
#include "tgLib.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgProp.h"
#include "tgScalarProp.h"

using namespace Tesselgrid_4;

namespace {

const tgNativeNS& ns()
{
    static const tgNativeNS n;
    return n;
}

// A library of n cells on tmpfs, opened for writing, kept for the
// program's life.
struct Library {
    explicit Library(int n)
    {
        const char* root = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string templ = std::string(root) + "/tgDMDataBench.XXXXXX";
        if (mkdtemp(templ.data()))
            dir = templ;
        tgDMInit(5, 520);
        lib = tgLib::create(tgScalarName(ns(), "bench"), tgString((dir + "/bench").c_str()), tgcSharedLibMode,
                            tgString("tgDMFileSys"));
        lib->getAccess(tgcWriteLibAccess);
        for (int i = 0; i < n; i++) {
            char cell[32];
            std::snprintf(cell, sizeof cell, "c%d", i);
            cells.push_back(tgScalarName(ns(), cell));
            tgCell::get(lib, cells.back());
        }
    }
    ~Library()
    {
        lib->releaseAccess();
        lib->close();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string dir;
    tgLib* lib;
    std::vector<tgScalarName> cells;
};

Library& library()
{
    static Library lib(10000);
    return lib;
}

const tgScalarName& libName()
{
    static const tgScalarName n(ns(), "bench");
    return n;
}

void BM_DMDataSave(benchmark::State& state)
{
    Library& l = library();
    int round = 0;
    for (auto _ : state) {
        round++;
        for (const tgScalarName& cell : l.cells) {
            tgCellDMData* data = tgCellDMData::open(libName(), cell, 'a');
            if (tgProp* p = tgProp::find(data, tgString("round"), 0))
                static_cast<tgIntProp*>(p)->setValue(round);
            else
                tgIntProp::create(data, "round", round);
            data->save();
            data->close();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(l.cells.size()));
}
BENCHMARK(BM_DMDataSave)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DMDataRead(benchmark::State& state)
{
    Library& l = library();
    long sum = 0;
    for (auto _ : state) {
        for (const tgScalarName& cell : l.cells) {
            tgCellDMData* data = tgCellDMData::open(libName(), cell, 'r');
            sum += static_cast<tgIntProp*>(tgProp::find(data, tgString("round"), 0))->getValue();
            data->close();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(l.cells.size()));
}
BENCHMARK(BM_DMDataRead)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DMDataHoldAllOpen(benchmark::State& state)
{
    Library& l = library();
    std::vector<tgCellDMData*> open;
    open.reserve(l.cells.size());
    for (auto _ : state) {
        for (const tgScalarName& cell : l.cells)
            open.push_back(tgCellDMData::open(libName(), cell, 'r'));
        for (const tgScalarName& cell : l.cells)
            benchmark::DoNotOptimize(tgCellDMData::find(libName(), cell));
        for (tgCellDMData* data : open)
            data->close();
        open.clear();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(l.cells.size()));
}
BENCHMARK(BM_DMDataHoldAllOpen)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
