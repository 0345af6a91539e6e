// The client/server library back end against its own library server:
//   access    getAccess/releaseAccess when the client is current, when it gets
//             the whole library (libraries of 1k and 10k cells x 3 cell views
//             x 3 files), and when it replays 10 or 100 chunks of another
//             client; sending 10k actions; two processes taking write access
//             in turn (every data-file number stays unique);
//   open      opening a library whose server runs, one whose server must be
//             started, one with 100 cache files of a dead process, one with
//             10 cache files naming a host whose lock daemon cannot be asked;
//   locks     lock, lock status and unlock round trips; the destroy checks
//             over a cell with 100 cell views x 5 files.
// Run it in a private network namespace, as the tests do:
//   unshare -rn sh -c 'ip link set lo up && exec bench-bin/tgDMTurboBench'
// Counters: bytes of the access reply, objects announced, actions replayed.
// Wall-clock times: most of the work is the server's, in its own process.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "tgBenchScratchDir.h"
#include "tgDMTurboLibServer.h"
#include "tgDMTurboLibraryTestUtil.h"

using namespace tgDMTurbo;
using tgCommon::SPtr;

namespace {

const tgBench::ScratchDir scratch("tgDMTurboBench");

// prefix followed by the decimal digits of n.
std::string named(const char* prefix, long long n)
{
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

// An access object that only counts what it is told.
class CountingAccess : public tgCommon::PlugInBase<tgPlugIn::IDMAccess> {
public:
    CountingAccess() : m_lib(new tgPlugIn::DMLib("lib")) {}
    void add(tgPlugIn::IDMObject*, bool) override { ++calls; }
    void addLeader(tgPlugIn::IDMFile*) override { ++calls; }
    void create(tgPlugIn::IDMObject*) override {}
    void destroy(tgPlugIn::IDMObject*) override { ++calls; }
    void getMappedName(uint32_t, const char*, uint32_t, tgCommon::IString*& out) override { out = nullptr; }
    SPtr<tgPlugIn::IDMLib> getDMLib() override { return m_lib; }
    uint64_t calls = 0;

private:
    SPtr<tgPlugIn::IDMLib> m_lib;
};

tgDMTurboTest::QuietLockDaemon quietDaemon;
const bool daemonSet = (LockDaemon::set(&quietDaemon), true);

// A library as the management layer would drive it, with a counting access
// object.
typedef tgDMTurboTest::BasicLibrary<CountingAccess> Lib;

SPtr<tgPlugIn::ICellView> cellView(const std::string& cell, const std::string& view)
{
    SPtr<tgPlugIn::ICell> c(new tgPlugIn::Cell(cell.c_str(), nullptr));
    SPtr<tgPlugIn::IView> v(new tgPlugIn::View(view.c_str(), "maskLayout", nullptr));
    return new tgPlugIn::CellView(c.get(), v.get());
}

void fill(PlugIn* p, int first, int cells)
{
    static const char* views[] = {"layout", "abstract", "route"};
    for (int i = first; i < first + cells; ++i) {
        std::string cell = named("cell", i);
        p->cellCreate(cell.c_str());
        for (const char* view : views) {
            if (i == first)
                p->viewCreate(view, "maskLayout");
            p->cellViewCreate(cell.c_str(), view, "maskLayout");
            auto cv = cellView(cell, view);
            p->fileCreate("maskLayout", cv.get(), true);
            p->fileCreate("notes", cv.get(), false);
            p->fileCreate("pins", cv.get(), false);
        }
    }
}

// A library of cells x 3 cell views x 3 files, made once.
std::string library(int cells)
{
    static std::map<int, std::string> made;
    auto it = made.find(cells);
    if (it != made.end())
        return it->second;
    std::string path = scratch.file(named("lib", cells));
    Lib l(path);
    l.p->libPreCreate();
    l.p->libPostCreate();
    l.p->getAccess(tgPlugIn::cWriteAccess, 0);
    fill(l.p, 0, cells);
    l.p->releaseAccess();
    l.close();
    return made[cells] = path;
}

// An empty library of that name, made once (a benchmark's body runs more
// than once).
std::string emptyLibrary(const std::string& name)
{
    static std::set<std::string> made;
    std::string path = scratch.file(name);
    if (made.insert(name).second) {
        Lib l(path);
        l.p->libPreCreate();
        l.p->libPostCreate();
        l.close();
    }
    return path;
}

// A second client in a process of its own that makes changes on request,
// each under an access of its own (one log chunk each).
class Writer {
public:
    explicit Writer(const std::string& path)
    {
        if (pipe(m_ask) != 0 || pipe(m_done) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(m_ask[1]);
            close(m_done[0]);
            LibServerMgr::get().clear();
            Lib l(path);
            l.open();
            int count = 0, made = 0;
            while (read(m_ask[0], &count, sizeof count) == sizeof count && count > 0) {
                for (int i = 0; i < count; ++i, ++made) {
                    l.p->getAccess(tgPlugIn::cWriteAccess, 30);
                    l.p->fileCreate((named("w", made)).c_str(), l.access->getDMLib().get(), false);
                    l.p->releaseAccess();
                }
                if (write(m_done[1], &count, sizeof count) != sizeof count)
                    break;
            }
            _exit(0);
        }
        close(m_ask[0]);
        close(m_done[1]);
    }
    ~Writer()
    {
        int stop = 0;
        if (write(m_ask[1], &stop, sizeof stop) == sizeof stop)
            waitpid(m_pid, nullptr, 0);
    }
    void changes(int count)
    {
        if (write(m_ask[1], &count, sizeof count) == sizeof count && read(m_done[0], &count, sizeof count) == sizeof count)
            return;
    }

private:
    int m_ask[2] = {-1, -1}, m_done[2] = {-1, -1};
    pid_t m_pid = -1;
};

void BM_TurboAccessCurrent(benchmark::State& state)
{
    Lib l(library(static_cast<int>(state.range(0))));
    l.open();
    l.p->getAccess(tgPlugIn::cReadAccess, 0);
    l.p->releaseAccess();
    for (auto _ : state) {
        l.p->getAccess(tgPlugIn::cReadAccess, 0);
        l.p->releaseAccess();
    }
    state.counters["reply_bytes"] = l.p->getMsg().getSize();
    l.close();
}
BENCHMARK(BM_TurboAccessCurrent)->UseRealTime()->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TurboAccessImage(benchmark::State& state)
{
    std::string path = library(static_cast<int>(state.range(0)));
    uint64_t bytes = 0, objects = 0;
    for (auto _ : state) {
        Lib l(path);
        l.open();
        l.p->getAccess(tgPlugIn::cReadAccess, 0);
        bytes = l.p->getMsg().getSize();
        objects = l.access->calls;
        l.p->releaseAccess();
        l.close();
    }
    state.counters["reply_bytes"] = static_cast<double>(bytes);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["bytes_per_object"] = static_cast<double>(bytes) / static_cast<double>(objects ? objects : 1);
}
BENCHMARK(BM_TurboAccessImage)->UseRealTime()->Iterations(5)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TurboAccessChunks(benchmark::State& state)
{
    std::string path = library(1000);
    Writer writer(path);
    Lib l(path);
    l.open();
    l.p->getAccess(tgPlugIn::cReadAccess, 0);
    l.p->releaseAccess();
    const int chunks = static_cast<int>(state.range(0));
    uint64_t replayed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        writer.changes(chunks);
        uint64_t before = l.access->calls;
        state.ResumeTiming();
        l.p->getAccess(tgPlugIn::cReadAccess, 0);
        l.p->releaseAccess();
        replayed += l.access->calls - before;
    }
    state.counters["actions_replayed"] = benchmark::Counter(static_cast<double>(replayed), benchmark::Counter::kIsRate);
    l.close();
}
BENCHMARK(BM_TurboAccessChunks)->UseRealTime()->Iterations(20)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_TurboSendData(benchmark::State& state)
{
    Lib l(emptyLibrary("send"));
    l.open();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        l.p->getAccess(tgPlugIn::cWriteAccess, 0);
        // 10k actions: cells made in one round and removed in the next.
        for (int i = 0; i < 10000; ++i) {
            std::string cell = named("c", i);
            if (round % 2 == 0) {
                l.p->cellCreate(cell.c_str());
            } else {
                SPtr<tgPlugIn::ICell> c(new tgPlugIn::Cell(cell.c_str(), nullptr));
                l.p->cellDestroy(c.get());
            }
        }
        ++round;
        state.ResumeTiming();
        l.p->releaseAccess();
    }
    state.counters["actions"] = benchmark::Counter(10000.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    l.close();
}
BENCHMARK(BM_TurboSendData)->UseRealTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_TurboAlternatingWriters(benchmark::State& state)
{
    std::string path = emptyLibrary("alternate");
    // The files of the library, as a new client is told of them.
    auto libraryFiles = [&]() {
        Lib reader(path);
        reader.open();
        reader.p->getAccess(tgPlugIn::cReadAccess, 0);
        size_t files = reader.access->calls;
        reader.p->releaseAccess();
        reader.close();
        return files;
    };
    size_t before = libraryFiles();
    const int rounds = 200;
    static int run = 0;
    // One client's rounds: each takes write access and makes a file.
    auto writeRounds = [&](const std::string& prefix) {
        Lib l(path);
        l.open();
        for (int i = 0; i < rounds; ++i) {
            l.p->getAccess(tgPlugIn::cWriteAccess, 30);
            l.p->fileCreate((prefix + "_" + std::to_string(i)).c_str(), l.access->getDMLib().get(), false);
            l.p->releaseAccess();
        }
        l.close();
    };
    for (auto _ : state) {
        ++run;
        pid_t child = fork();
        if (child == 0) {
            LibServerMgr::get().clear();
            writeRounds(named("b", run));
            _exit(0);
        }
        writeRounds(named("a", run));
        waitpid(child, nullptr, 0);
    }
    // Every change arrived (the server refuses a data-file number that
    // another file owns, so none was shared).
    if (libraryFiles() != before + static_cast<size_t>(2 * rounds * state.iterations()))
        state.SkipWithError("changes lost");
    state.counters["writes"] = benchmark::Counter(2.0 * rounds * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TurboAlternatingWriters)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TurboOpenServerRunning(benchmark::State& state)
{
    std::string path = library(100);
    for (auto _ : state) {
        Lib l(path);
        l.open();
        l.p->getAccess(tgPlugIn::cReadAccess, 0);
        l.p->releaseAccess();
        l.close();
    }
}
BENCHMARK(BM_TurboOpenServerRunning)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_TurboOpenStartingServer(benchmark::State& state)
{
    std::string path = library(100);
    for (auto _ : state) {
        state.PauseTiming();
        if (LibServer* own = LibServerMgr::get().getPrivateServer())
            own->requestStop();
        LibServerMgr::get().clear();
        state.ResumeTiming();
        Lib l(path);
        l.open();
        l.p->getAccess(tgPlugIn::cReadAccess, 0);
        l.p->releaseAccess();
        l.close();
    }
}
BENCHMARK(BM_TurboOpenStartingServer)->UseRealTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_TurboOpenWithStaleCaches(benchmark::State& state)
{
    std::string path = library(100);
    pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    tgCommon::ProcInfo self;
    self.setThisProcess();
    bool foreign = state.range(0) == 1;
    const int count = foreign ? 10 : 100;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < count; ++i) {
            char data[32];
            snprintf(data, sizeof data, "/f%09d", i);
            std::string host = foreign ? "127.0.0.2" : self.getHostName();
            std::string cache = path + data + "." + host + "." + std::to_string(foreign ? 77 : gone) + ".tgcache";
            link((path + data).c_str(), cache.c_str());
        }
        state.ResumeTiming();
        Lib l(path);
        // Caches of another host are asked of that host's lock daemon.
        LockDaemon* previous = foreign ? LockDaemon::set(nullptr) : nullptr;
        l.open();
        if (foreign)
            LockDaemon::set(previous);
        l.close();
    }
}
BENCHMARK(BM_TurboOpenWithStaleCaches)->UseRealTime()->Arg(0)->Arg(1)->ArgNames({"foreign"})->Unit(benchmark::kMillisecond);

void BM_TurboLocks(benchmark::State& state)
{
    std::string path = library(100);
    Lib l(path);
    l.open();
    l.p->getAccess(tgPlugIn::cReadAccess, 0);
    l.p->releaseAccess();
    auto cv = cellView("cell7", "layout");
    SPtr<tgPlugIn::IDMFile> file(new tgPlugIn::DMFile(cv.get(), "maskLayout", nullptr, true, false, nullptr, false, false));
    for (auto _ : state) {
        l.p->lock(file.get());
        l.p->getLockStatus(file.get());
        l.p->unlock(file.get());
    }
    state.SetItemsProcessed(3 * state.iterations());
    l.close();
}
BENCHMARK(BM_TurboLocks)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_TurboDestroyChecks(benchmark::State& state)
{
    std::string path = emptyLibrary("checks");
    Lib l(path);
    l.open();
    l.p->getAccess(tgPlugIn::cWriteAccess, 0);
    typedef tgCommon::ArrayIter<tgPlugIn::ICellViewIter, SPtr<tgPlugIn::ICellView>> CellViews;
    typedef tgCommon::ArrayIter<tgPlugIn::IDMFileIter, SPtr<tgPlugIn::IDMFile>> Files;
    auto* cellViews = new CellViews(100);
    SPtr<tgPlugIn::ICellViewIter> cellViewsHeld(cellViews);
    l.p->cellCreate("big");
    for (int v = 0; v < 100; ++v) {
        std::string view = named("v", v);
        l.p->viewCreate(view.c_str(), "maskLayout");
        l.p->cellViewCreate("big", view.c_str(), "maskLayout");
        auto owner = cellView("big", view);
        auto* files = new Files(5);
        SPtr<tgPlugIn::IDMFileIter> filesHeld(files);
        for (int f = 0; f < 5; ++f) {
            std::string name = named("file", f);
            l.p->fileCreate(name.c_str(), owner.get(), f == 0);
            tgCommon::IString* p = nullptr;
            SPtr<tgPlugIn::IDMFile> file(new tgPlugIn::DMFile(owner.get(), name.c_str(), nullptr, f == 0, false,
                                                              nullptr, false, false));
            l.p->getPath(file.get(), p);
            tgDMTurboTest::ScratchDir::write(path + "/" + p->str(), "x");
            p->release();
            files->add(file.get());
        }
        SPtr<tgPlugIn::ICell> c(new tgPlugIn::Cell("big", nullptr));
        SPtr<tgPlugIn::IView> vw(new tgPlugIn::View(view.c_str(), "maskLayout", nullptr));
        cellViews->add(SPtr<tgPlugIn::ICellView>(new tgPlugIn::CellView(c.get(), vw.get(), files)).get());
    }
    l.p->releaseAccess();
    SPtr<tgPlugIn::ICell> cell(new tgPlugIn::Cell("big", nullptr, cellViews));
    bool locked = state.range(0) == 1;
    for (auto _ : state) {
        bool found = locked ? l.p->hasLockedFiles(cell.get(), true) : l.p->hasCacheFiles(cell.get(), true);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(500 * state.iterations());
    l.close();
}
BENCHMARK(BM_TurboDestroyChecks)->UseRealTime()->Arg(0)->Arg(1)->ArgNames({"locks"})->Unit(benchmark::kMillisecond);

// The private server ends with the program.
struct StopAtExit {
    ~StopAtExit()
    {
        if (LibServer* own = LibServerMgr::get().getPrivateServer())
            own->requestStop();
    }
} stopAtExit;

}  // namespace
