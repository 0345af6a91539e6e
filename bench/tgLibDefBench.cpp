// Library definition files: reading a lib.defs of 100 and 1,000 DEFINEs
// (each with a write path, an attribute and a comment), reading a chain of
// 10 files each including the next, writing a list of 1,000 back, and
// opening the libraries of 100 and 1,000 DEFINEs that name libraries of
// the file-system back end, counting the resolver calls (getaddrinfo) per
// library.
//
// The program runs in private namespaces, as the back end's tests do: the
// lock daemon the back end starts is its own.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <netdb.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ILibDef.h"
#include "tgBenchScratchDir.h"
#include "tgDMInit.h"
#include "tgDatabase.h"
#include "tgLib.h"
#include "tgLibDefLink.h"
#include "tgLibDefList.h"
#include "tgName.h"
#include "tgNativeNS.h"

using namespace Tesselgrid_4;

namespace {

std::atomic<long> resolverCalls{0};

void startUp()
{
    static bool done = false;
    if (!done) {
        tgDMInit(5, 520);
        done = true;
    }
}

tgPlugIn::ILibDef* plugIn()
{
    startUp();
    return tgLibDefLink::get();
}

// A lib.defs of n DEFINEs under dir, each library at dir/libs/lib<i>.
std::string writeDefs(const tgBench::ScratchDir& dir, const std::string& leaf, int n, int first = 0,
                      const std::string& include = std::string())
{
    const std::string path = dir.file(leaf);
    std::ofstream out(path);
    out << "# generated definitions\n";
    for (int i = first; i < first + n; i++) {
        const std::string name = "lib" + std::to_string(i);
        out << "DEFINE " << name << " ./libs/" << name << " # library " << i << "\n";
        out << "ASSIGN " << name << " writePath ./scratch/" << name << "\n";
        out << "ASSIGN " << name << " owner cad\n";
    }
    if (!include.empty())
        out << "INCLUDE " << include << "\n";
    return path;
}

void closeAll()
{
    tgDatabaseCollection libs = tgLib::getOpenLibs();
    tgDatabaseIter it(libs);
    while (tgObject* o = it.getNext())
        static_cast<tgLib*>(o)->close();
}

void BM_LibDefRead(benchmark::State& state)
{
    tgBench::ScratchDir dir("tgLibDefBench");
    const tgString path(writeDefs(dir, "lib.defs", static_cast<int>(state.range(0))).c_str());
    tgPlugIn::ILibDef* p = plugIn();
    for (auto _ : state)
        benchmark::DoNotOptimize(p->open(path, 0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LibDefRead)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LibDefIncludeChain(benchmark::State& state)
{
    tgBench::ScratchDir dir("tgLibDefBench");
    const int depth = static_cast<int>(state.range(0));
    for (int i = depth - 1; i >= 0; i--) {
        char leaf[32], next[32];
        std::snprintf(leaf, sizeof leaf, "f%d.defs", i);
        std::snprintf(next, sizeof next, "f%d.defs", i + 1);
        writeDefs(dir, leaf, 100, 100 * i, i + 1 < depth ? next : "");
    }
    const tgString top(dir.file("f0.defs").c_str());
    tgPlugIn::ILibDef* p = plugIn();
    for (auto _ : state)
        benchmark::DoNotOptimize(p->open(top, 1));
    state.SetItemsProcessed(state.iterations() * depth * 100);
}
BENCHMARK(BM_LibDefIncludeChain)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_LibDefSave(benchmark::State& state)
{
    tgBench::ScratchDir dir("tgLibDefBench");
    const tgString path(writeDefs(dir, "lib.defs", static_cast<int>(state.range(0))).c_str());
    const tgString out(dir.file("out.defs").c_str());
    tgPlugIn::ILibDef* p = plugIn();
    tgLibDefList* list = p->open(path, 0);
    for (auto _ : state)
        p->saveAs(list, out);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LibDefSave)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The libraries of a file, opened and closed again (closing is not timed).
void BM_LibDefOpenLibs(benchmark::State& state)
{
    tgBench::ScratchDir dir("tgLibDefBench");
    const int n = static_cast<int>(state.range(0));
    const tgString path(writeDefs(dir, "lib.defs", n).c_str());
    startUp();
    static const tgNativeNS ns;
    std::filesystem::create_directories(dir.file("libs"));
    for (int i = 0; i < n; i++) {
        const std::string name = "lib" + std::to_string(i);
        tgLib::create(tgScalarName(ns, name.c_str()), tgString(dir.file("libs/" + name).c_str()), tgcSharedLibMode,
                      tgString("tgDMFileSys"))
            ->close();
    }
    long calls = 0;
    for (auto _ : state) {
        const long before = resolverCalls.load();
        tgLibDefList::openLibs(path);
        calls += resolverCalls.load() - before;
        state.PauseTiming();
        closeAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["resolverCallsPerLib"] = static_cast<double>(calls) / (static_cast<double>(state.iterations()) * n);
}
BENCHMARK(BM_LibDefOpenLibs)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

// Counts the resolver look-ups the libraries make.
extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** res)
{
    typedef int (*Real)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
    ++resolverCalls;
    return real(node, service, hints, res);
}
