// A library's contents through library management and the file-system back
// end: opening libraries of 1,000, 5,000 and 20,000 cells (one cell view
// each, holding master.tag, layout.tg and data.dm), walking their cells and
// cell views the first time (everything reported to the tables) and again,
// 10,000 finds of random cell views cold (missing from the tables: storage
// is asked) and warm (held, every hit confirmed with storage, as the
// library does), the same warm finds answered from the tables alone (what a
// hit costs when it is confirmed only once), finds of a cell view's primary
// file, and saving a database of 1, 10 and 100 MB as the primary file of a
// cell view, with the library's write path the library itself or another
// directory.
//
// The program runs in private namespaces, as the tests of the back end do:
// the lock daemon it starts is its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tgBenchScratchDir.h"
#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMFileTbl.h"
#include "tgDMInit.h"
#include "tgFakeDMDatabase.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgNativeNS.h"
#include "tgViewTypeTbl.h"

using namespace Tesselgrid_4;

namespace {

const tgNativeNS& ns()
{
    static const tgNativeNS n;
    return n;
}

tgScalarName nameOf(const std::string& text) { return tgScalarName(ns(), text.c_str()); }

std::string cellName(int i) { return "c" + std::to_string(i); }

void startUp()
{
    static bool done = false;
    if (!done) {
        tgDMInit(5, 520);
        done = true;
    }
}

void put(const std::string& path, const char* text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        if (*text && ::write(fd, text, std::char_traits<char>::length(text)) < 0)
            perror(path.c_str());
        ::close(fd);
    }
}

// A library of n cells on disk, made once per size for the program's life.
const std::string& generated(int cells)
{
    static tgBench::ScratchDir dir("tgDMContentsBench");
    static std::map<int, std::string> made;
    std::string& path = made[cells];
    if (!path.empty())
        return path;
    path = dir.file("lib" + std::to_string(cells));
    ::mkdir(path.c_str(), 0777);
    for (int i = 0; i < cells; i++) {
        const std::string cell = path + "/" + cellName(i);
        const std::string view = cell + "/layout";
        ::mkdir(cell.c_str(), 0777);
        ::mkdir(view.c_str(), 0777);
        put(view + "/master.tag", "-- Master.tag File, Rev:1.0\nlayout.tg\n");
        put(view + "/layout.tg", "");
        put(view + "/data.dm", "");
    }
    return path;
}

// The library open for reading while the object lives.
struct Open {
    explicit Open(const std::string& path, const std::string& writePath = std::string(),
                  tgLibAccessEnum access = tgcReadLibAccess)
    {
        startUp();
        lib = tgLib::open(nameOf("lib"), tgString(path.c_str()), tgString(writePath.c_str()), tgcSharedLibMode);
        lib->getAccess(access);
    }
    ~Open() { lib->close(); }
    tgLib* lib;
};

void sizes(benchmark::internal::Benchmark* b)
{
    for (int cells : {1000, 5000, 20000})
        b->Arg(cells);
}

void BM_OpenLibrary(benchmark::State& state)
{
    const std::string& path = generated(static_cast<int>(state.range(0)));
    for (auto _ : state)
        Open open(path);
}
BENCHMARK(BM_OpenLibrary)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// Walks over every cell (cell view) of the library; second: the tables
// hold them all already.
template <bool cellViews, bool second>
void BM_Walk(benchmark::State& state)
{
    const std::string& path = generated(static_cast<int>(state.range(0)));
    auto walk = [](tgLib* lib) {
        size_t n = 0;
        if (cellViews) {
            tgIter<tgCellView> it(lib->getCellViews());
            while (it.getNext())
                n++;
        } else {
            tgIter<tgCell> it(lib->getCells());
            while (it.getNext())
                n++;
        }
        return n;
    };
    std::unique_ptr<Open> open;
    if (second) {
        open.reset(new Open(path));
        walk(open->lib);
    }
    for (auto _ : state) {
        if (!second) {
            state.PauseTiming();
            open.reset();
            open.reset(new Open(path));
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(walk(open->lib));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_TEMPLATE(BM_Walk, false, false)->Name("BM_GetCellsFirst")->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Walk, false, true)->Name("BM_GetCellsSecond")->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Walk, true, false)->Name("BM_GetCellViewsFirst")->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Walk, true, true)->Name("BM_GetCellViewsSecond")->Apply(sizes)->Unit(benchmark::kMillisecond);

// 10,000 finds of random cell views by names. Cold: a freshly opened
// library, every name asked of storage; warm: all held, every hit confirmed
// with storage; tables alone: the same hits answered from the tables.
enum Find { cold, warm, tablesAlone };

template <Find kind>
void BM_FindCellViews(benchmark::State& state)
{
    const int cells = static_cast<int>(state.range(0));
    const std::string& path = generated(cells);
    std::mt19937 random(7);
    std::vector<tgScalarName> names;
    for (int i = 0; i < 10000; i++)
        names.push_back(nameOf(cellName(static_cast<int>(random() % static_cast<unsigned>(cells)))));
    const tgScalarName layout = nameOf("layout");
    std::unique_ptr<Open> open;
    auto findAll = [&] {
        size_t found = 0;
        for (const tgScalarName& cell : names)
            found += tgCellView::find(open->lib, cell, layout) != nullptr;
        return found;
    };
    for (auto _ : state) {
        if (kind == cold || !open) {
            state.PauseTiming();
            open.reset();
            open.reset(new Open(path));
            if (kind != cold)
                findAll();
            state.ResumeTiming();
        }
        if (kind == tablesAlone) {
            tgLibData::CacheOnly quiet(tgLibData::find(nameOf("lib")));
            benchmark::DoNotOptimize(findAll());
        } else {
            benchmark::DoNotOptimize(findAll());
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK_TEMPLATE(BM_FindCellViews, cold)->Name("BM_FindCellViewsCold")->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FindCellViews, warm)->Name("BM_FindCellViewsWarm")->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FindCellViews, tablesAlone)
    ->Name("BM_FindCellViewsWarmTablesAlone")
    ->Apply(sizes)
    ->Unit(benchmark::kMillisecond);

// 10,000 finds of the primary file of random held cell views.
void BM_FindFiles(benchmark::State& state)
{
    const int cells = static_cast<int>(state.range(0));
    Open open(generated(cells));
    std::mt19937 random(11);
    std::vector<tgCellView*> cellViews;
    for (int i = 0; i < 10000; i++)
        cellViews.push_back(tgCellView::find(open.lib, nameOf(cellName(static_cast<int>(random() % cells))),
                                             nameOf("layout")));
    const tgString primary("maskLayout");
    for (auto _ : state)
        for (tgCellView* cv : cellViews)
            benchmark::DoNotOptimize(tgDMFile::find(cv, primary));
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FindFiles)->Apply(sizes)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ saving

// A database of mb MiB as the primary file of inv/layout; apart: the write
// path is a directory of its own.
void BM_Save(benchmark::State& state)
{
    const tgUInt4 mb = static_cast<tgUInt4>(state.range(0));
    const bool apart = state.range(1) != 0;
    tgBench::ScratchDir dir("tgDMContentsSave");
    const std::string path = dir.file("lib");
    const std::string writePath = apart ? dir.file("write") : std::string();
    startUp();
    {
        tgLib* lib = tgLib::create(nameOf("lib"), tgString(path.c_str()), tgcSharedLibMode, tgString("tgDMFileSys"));
        lib->getAccess(tgcWriteLibAccess);
        tgCellView::get(lib, nameOf("inv"), nameOf("layout"), tgViewType::find(tgString("maskLayout")));
        lib->close();
    }
    if (apart)
        ::mkdir(writePath.c_str(), 0777);
    Open open(path, writePath, tgcWriteLibAccess);
    tgLibData* db = tgLibData::find(nameOf("lib"));
    tgCellView* cv = tgCellView::find(open.lib, nameOf("inv"), nameOf("layout"));
    tgFake::BlobDB* data = new tgFake::BlobDB(db, tgString((path + "/inv/layout/layout.tg").c_str()),
                                              tgString("maskLayout"), 'w', cv->getIndex(), tgLibData::cellViewSlot);
    for (tgUInt4 e = 0; e < mb; e++)
        data->tbl(0)->add(1u << 18, e);
    tgUInt4 generation = 0;
    for (auto _ : state) {
        state.PauseTiming();
        data->tbl(1)->add(1, ++generation);  // something to save
        state.ResumeTiming();
        data->write();
    }
    data->purge();
    state.SetBytesProcessed(state.iterations() * int64_t(mb) << 20);
    state.SetLabel(apart ? "write path apart" : "write path = library");
}
BENCHMARK(BM_Save)
    ->ArgsProduct({{1, 10, 100}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
