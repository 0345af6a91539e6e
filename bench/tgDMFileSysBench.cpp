// The file-system library back end on libraries of 1,000, 5,000 and 20,000
// cells (one cell view each, holding master.tag, layout.tg and data.dm), on
// tmpfs (/dev/shm) and on the default disk (/tmp): opening a library, the
// first listing of cells and cell views (everything reported to the library
// side) and the second (everything known already), 10,000 cell-view finds,
// edit-lock latencies with free, held, live, dead and remote owners, 16
// processes racing for 1,000 files, and saving a database of 1, 10 and 100
// MB through a temporary file and a rename.
//
// The program runs in private namespaces, as the tests do: the lock daemon
// it starts and asks is its own. "--count OP CELLS N" runs one operation N
// times and nothing else, for counting its system calls (see
// dmfilesys-syscalls.sh).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FileLocking.h"
#include "tgDMFileSysComp.h"
#include "tgFSTestSupport.h"
#include "tgStakeFile.h"

using namespace tgFSTest;
using namespace tgPlugIn;
using tgDMFileSys::FileLocking;

namespace {

const char* const roots[] = {"/dev/shm", "/tmp"};
const char* const rootNames[] = {"tmpfs", "disk"};

// A generated library, kept for the program's life.
struct Generated {
    std::string root;
    std::string path;
    int cells = 0;

    ~Generated()
    {
        std::error_code ignored;
        if (!root.empty())
            std::filesystem::remove_all(root, ignored);
    }
};

std::string cellName(int i)
{
    std::string name = "c";
    name += std::to_string(i);
    return name;
}

void writeFile(const std::string& path, const std::string& text)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        if (!text.empty() && write(fd, text.data(), text.size()) < 0)
            perror(path.c_str());
        close(fd);
    }
}

const Generated& library(int fs, int cells)
{
    static std::map<std::pair<int, int>, std::unique_ptr<Generated>> made;
    std::unique_ptr<Generated>& entry = made[{fs, cells}];
    if (entry)
        return *entry;
    entry.reset(new Generated);
    std::string templ = std::string(roots[fs]) + "/tgDMFileSysBench.XXXXXX";
    entry->root = mkdtemp(templ.data());
    entry->path = entry->root + "/lib";
    entry->cells = cells;
    mkdir(entry->path.c_str(), 0777);
    writeFile(entry->path + "/.tglib", "<?xml version=\"1.0\"?>\n\n<Library DMSystem=\"tgDMFileSys\">\n</Library>\n");
    for (int i = 0; i < cells; ++i) {
        std::string cell = entry->path + "/" + cellName(i);
        mkdir(cell.c_str(), 0777);
        std::string view = cell + "/layout";
        mkdir(view.c_str(), 0777);
        writeFile(view + "/master.tag", "-- Master.tag File, Rev:1.0\nlayout.tg\n");
        writeFile(view + "/layout.tg", "");
        writeFile(view + "/data.dm", "");
    }
    return *entry;
}

void libraryArgs(benchmark::internal::Benchmark* b)
{
    for (int fs : {0, 1})
        for (int cells : {1000, 5000, 20000})
            b->Args({fs, cells});
}

void label(benchmark::State& state)
{
    state.SetLabel(std::string(rootNames[state.range(0)]) + " " + std::to_string(state.range(1)) + " cells");
}

void BM_Open(benchmark::State& state)
{
    const Generated& lib = library(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        Library open(lib.path);
        open.lib->libPreOpen();
        open.lib->libPostOpen();
        open.lib->libPreClose();
    }
    label(state);
}
BENCHMARK(BM_Open)->Apply(libraryArgs);

// Listing with the library side knowing nothing (first) or everything
// (second).
template <bool second, bool cellViews>
void BM_List(benchmark::State& state)
{
    const Generated& lib = library(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Library open(lib.path);
    open.lib->libPreOpen();
    auto list = [&] {
        if (cellViews)
            open.lib->cellViewPreFind();
        else
            open.lib->cellPreFind();
    };
    if (second)
        list();
    for (auto _ : state) {
        if (!second) {
            state.PauseTiming();
            open.access->cells.clear();
            open.access->cellViews.clear();
            open.access->log.clear();
            state.ResumeTiming();
        }
        list();
    }
    open.access->log.clear();
    state.SetItemsProcessed(state.iterations() * state.range(1));
    label(state);
}
BENCHMARK_TEMPLATE(BM_List, false, false)->Name("BM_ListCellsFirst")->Apply(libraryArgs);
BENCHMARK_TEMPLATE(BM_List, true, false)->Name("BM_ListCellsSecond")->Apply(libraryArgs);
BENCHMARK_TEMPLATE(BM_List, false, true)->Name("BM_ListCellViewsFirst")->Apply(libraryArgs);
BENCHMARK_TEMPLATE(BM_List, true, true)->Name("BM_ListCellViewsSecond")->Apply(libraryArgs);

// 10,000 finds of random cell views: cold is the first pass of a freshly
// opened library asking by cell and view alone (what a miss in the library
// side's table costs), warm the same cell views validated again.
template <bool warm>
void BM_FindCellViews(benchmark::State& state)
{
    const Generated& lib = library(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::mt19937 random(7);
    std::vector<std::string> names;
    for (int i = 0; i < 10000; ++i)
        names.push_back(cellName(static_cast<int>(random() % static_cast<unsigned>(lib.cells))));
    for (auto _ : state) {
        state.PauseTiming();
        Library open(lib.path);
        open.lib->libPreOpen();
        char buffer[ILib::viewTypeBufferSize];
        if (warm)
            for (const std::string& cell : names)
                open.lib->cellViewFindViewType(cell.c_str(), "layout", buffer);
        state.ResumeTiming();
        for (const std::string& cell : names) {
            bool found = warm ? open.lib->cellViewValidate(cell.c_str(), "layout", "maskLayout")
                              : open.lib->cellViewFindViewType(cell.c_str(), "layout", buffer);
            benchmark::DoNotOptimize(found);
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    label(state);
}
BENCHMARK_TEMPLATE(BM_FindCellViews, false)->Name("BM_FindCellViewsCold")->Apply(libraryArgs);
BENCHMARK_TEMPLATE(BM_FindCellViews, true)->Name("BM_FindCellViewsWarm")->Apply(libraryArgs);

// ------------------------------------------------------------ locks

struct LockScene {
    Scratch scratch;
    std::string file;
    FileLocking* locking = FileLocking::get();
    LockScene()
    {
        file = scratch.path("layout.tg");
        writeFile(file, "");
    }
    void stake(const std::string& host, uint32_t pid)
    {
        writeFile(file + ".zellck", tgDMFileSys::tgStakeFile::compose("bob", host, pid, time(nullptr), "/x",
                                                                      time(nullptr)));
    }
};

pid_t deadPid()
{
    static pid_t dead = [] {
        pid_t pid = runChild([] { return 0; });
        waitChild(pid);
        return pid;
    }();
    return dead;
}

pid_t livePid()
{
    static int hold[2];
    static pid_t live = [] {
        if (pipe(hold) != 0)
            return pid_t(-1);
        return runChild([] {
            close(hold[1]);
            char c;
            return read(hold[0], &c, 1) >= 0 ? 0 : 1;
        });
    }();
    return live;
}

void BM_LockUnlock(benchmark::State& state)
{
    LockScene scene;
    for (auto _ : state) {
        scene.locking->lock(scene.file);
        scene.locking->unlock(scene.file);
    }
}
BENCHMARK(BM_LockUnlock);

// The status of a held lock, or lock asked again by its holder.
template <bool lockAgain>
void BM_Held(benchmark::State& state)
{
    LockScene scene;
    scene.locking->lock(scene.file);
    for (auto _ : state)
        benchmark::DoNotOptimize(lockAgain ? scene.locking->lock(scene.file)
                                           : scene.locking->getLockStatus(scene.file) != 0);
    scene.locking->unlock(scene.file);
}
BENCHMARK_TEMPLATE(BM_Held, false)->Name("BM_LockStatus");
BENCHMARK_TEMPLATE(BM_Held, true)->Name("BM_LockHeldAlready");

// A foreign stake: a live or dead local owner, an owner on another host
// answered by its daemon (Alive or NotAlive), or an unreachable host.
void BM_LockForeign(benchmark::State& state)
{
    LockScene scene;
    const char* const kinds[] = {"live local owner", "dead local owner", "remote owner alive",
                                 "remote owner dead", "refused host"};
    int kind = static_cast<int>(state.range(0));
    std::string host = scene.locking->getOwnProc().getHostName();
    uint32_t pid = static_cast<uint32_t>(kind == 0 || kind == 2 ? livePid() : deadPid());
    if (kind >= 2)
        host = kind == 4 ? "127.0.0.2" : "localhost";
    for (auto _ : state) {
        state.PauseTiming();
        scene.stake(host, pid);
        state.ResumeTiming();
        bool got = scene.locking->lock(scene.file);
        benchmark::DoNotOptimize(got);
        if (got) {
            state.PauseTiming();
            scene.locking->unlock(scene.file);
            state.ResumeTiming();
        }
    }
    state.SetLabel(kinds[kind]);
}
BENCHMARK(BM_LockForeign)->DenseRange(0, 4);

// 16 processes race for 1,000 free files; one iteration is the whole race,
// from the moment the processes are let go until the last has ended.
void BM_Contention16x1000(benchmark::State& state)
{
    for (auto _ : state) {
        Scratch scratch;
        int go[2];
        if (pipe(go) != 0)
            return;
        std::vector<pid_t> pids;
        for (int p = 0; p < 16; ++p) {
            pids.push_back(runChild([&, p] {
                close(go[1]);
                char c;
                if (read(go[0], &c, 1) < 0)
                    return 1;
                FileLocking* locking = FileLocking::get();
                int won = 0;
                for (int k = 0; k < 1000; ++k)
                    won += locking->lock(scratch.path(cellName((k + p * 62) % 1000))) ? 1 : 0;
                return won > 255 ? 255 : won;
            }));
        }
        close(go[0]);
        auto start = std::chrono::steady_clock::now();
        close(go[1]);
        for (pid_t pid : pids)
            waitChild(pid);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * 16000);
}
BENCHMARK(BM_Contention16x1000)->Unit(benchmark::kMillisecond)->UseManualTime();

// ------------------------------------------------------------ saving

// A database of the given size written into the temporary file the back
// end gives, flushed, and renamed over the target; the write path is the
// library (0) or a directory of its own (1).
void BM_Save(benchmark::State& state)
{
    int fs = static_cast<int>(state.range(0));
    size_t bytes = static_cast<size_t>(state.range(1)) << 20;
    bool ownWritePath = state.range(2) != 0;
    std::string templ = std::string(roots[fs]) + "/tgDMFileSysSave.XXXXXX";
    std::string root = mkdtemp(templ.data());
    std::string writePath = ownWritePath ? root + "/wp" : root + "/lib";
    Library open(root + "/lib", cSharedMode, {}, writePath);
    open.lib->libPreCreate();
    open.lib->libPostCreate();
    open.lib->cellCreate("inv");
    open.lib->cellViewCreate("inv", "layout", "maskLayout");
    SPtr<ICellView> cellView = makeCellView("inv", "layout", "maskLayout");
    open.lib->fileCreate("maskLayout", cellView.get(), true);
    SPtr<IDMFile> file = makeFile(cellView.get(), "maskLayout", true);
    std::string target = root + "/lib/inv/layout/layout.tg";
    std::vector<char> data(bytes, 'x');
    for (auto _ : state) {
        tgCommon::IString* out = nullptr;
        open.lib->getTempFile(file.get(), true, out);
        std::string temp = take(out);
        int fd = ::open(temp.c_str(), O_WRONLY);
        for (size_t done = 0; done < bytes;) {
            ssize_t n = write(fd, data.data() + done, bytes - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        fsync(fd);
        close(fd);
        if (rename(temp.c_str(), target.c_str()) != 0)
            unlink(temp.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetLabel(std::string(rootNames[fs]) + (ownWritePath ? " own write path" : " write path = library"));
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_Save)
    ->ArgsProduct({{0, 1}, {1, 10, 100}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ------------------------------------------------------------ counting

// Runs one operation n times on a library of the given size in tmpfs.
int countMode(const std::string& op, int cells, int n)
{
    const Generated& lib = library(0, cells);
    Library open(lib.path);
    open.lib->libPreOpen();
    LockScene scene;
    char buffer[ILib::viewTypeBufferSize];
    std::map<std::string, std::function<void()>> ops = {
        {"open", [&] {
             Library again(lib.path);
             again.lib->libPreOpen();
             again.lib->libPreClose();
         }},
        {"listCellsFirst", [&] {
             open.access->cells.clear();
             open.lib->cellPreFind();
         }},
        {"listCellsSecond", [&] { open.lib->cellPreFind(); }},
        {"listCellViewsFirst", [&] {
             open.access->cellViews.clear();
             open.lib->cellViewPreFind();
         }},
        {"listCellViewsSecond", [&] { open.lib->cellViewPreFind(); }},
        {"findCellView", [&] { open.lib->cellViewFindViewType("c1", "layout", buffer); }},
        {"validateCellView", [&] { open.lib->cellViewValidate("c1", "layout", "maskLayout"); }},
        {"lockUnlock", [&] {
             scene.locking->lock(scene.file);
             scene.locking->unlock(scene.file);
         }},
        {"lockStatus", [&] { scene.locking->getLockStatus(scene.file); }},
    };
    // The second listing starts from a library side that knows everything.
    open.lib->cellPreFind();
    open.lib->cellViewPreFind();
    auto found = ops.find(op);
    if (found == ops.end()) {
        fprintf(stderr, "unknown operation %s\n", op.c_str());
        return 2;
    }
    for (int i = 0; i < n; ++i)
        found->second();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && strcmp(argv[1], "--count") == 0)
        return countMode(argv[2], atoi(argv[3]), atoi(argv[4]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
