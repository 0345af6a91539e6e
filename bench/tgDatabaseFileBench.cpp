// Database files of the test kind with 10^5 and 10^6 entries in each of its
// six tables, saved plainly and compressed at levels 1 and 6: opened lazily
// (nothing but the header and the data-table map is read, so the time should
// not grow with the file), opened with one table touched, and read fully;
// beside a plain copy of a file of the same size. Each run reports the file
// size ("bytes") and, where the whole file is read or copied, MB/s. The
// full read of the plain file is also measured beside read() of the whole
// file into memory already in place (xAnchor), the database dropped outside
// the timing. Memory the databases free stays with the process
// (tgBench::keepFreedMemory).
// Every file is in the page cache: the figures are of the reader's work,
// not of the disk.
// Files go to a fresh directory under /tmp that is removed at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tgBenchAnchor.h"
#include "tgBenchScratchDir.h"
#include "tgFile.h"
#include "tgStringTbl.h"
#include "tgTestKinds.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

const tgBench::ScratchDir scratch("tgDatabaseFileBench");
const bool keptFreedMemory = (tgBench::keepFreedMemory(), true);

tgUInt8 noise(tgUInt8 i)
{
    tgUInt8 x = i * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    return x ^ (x >> 32);
}

// n entries in every table: values with a few bits of noise over a regular
// part, so that compression has something to do but not everything.
void fill(FileDB& db, tgUInt4 n)
{
    fillColumns(db, n, [](tgUInt4 i) {
        const tgUInt8 v = i + (noise(i) & 0xFFF);
        return tgColumnRow{v, false, v % 7 ? v << 20 : tgNullIndex8, (noise(i) & 1) != 0,
                           {tgUInt4(v), tgUInt4(i), tgUInt4(noise(i))}, double(v) * 0.25};
    });
}

// The file of n entries at a level, written on first use.
const std::string& dbFile(tgUInt4 n, tgUInt4 level)
{
    static std::map<std::pair<tgUInt4, tgUInt4>, std::string> files;
    std::string& path = files[{n, level}];
    if (path.empty()) {
        registerTestTypes();
        path = scratch.file("db-" + std::to_string(n) + "-z" + std::to_string(level));
        FileDB db('w');
        fill(db, n);
        db.setCompressionLevel(level);
        db.save(tgString(path.c_str()));
    }
    return path;
}

void setFileCounters(benchmark::State& state, const std::string& path, bool wholeFile)
{
    const tgUInt8 bytes = std::filesystem::file_size(path);
    state.counters["bytes"] = double(bytes);
    if (wholeFile)
        state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}

const char* levelLabel(tgUInt4 level) { return level == 0 ? "plain" : level == 1 ? "z1" : "z6"; }

// Open only: the tables stay in the file.
void BM_LazyOpen(benchmark::State& state)
{
    const tgUInt4 n = tgUInt4(state.range(0)), level = tgUInt4(state.range(1));
    const std::string& path = dbFile(n, level);
    for (auto _ : state) {
        FileDB db('r');
        db.open(tgString(path.c_str()));
        if (!db.isPartiallyLoaded() || db.allocated != 0)
            state.SkipWithError("the database was not opened lazily");
    }
    state.SetLabel(levelLabel(level));
    setFileCounters(state, path, false);
}

// Open and read the double-column table (one sixth of the entries' values).
void BM_OpenTouchOneTable(benchmark::State& state)
{
    const tgUInt4 n = tgUInt4(state.range(0)), level = tgUInt4(state.range(1));
    const std::string& path = dbFile(n, level);
    for (auto _ : state) {
        FileDB db('r');
        db.open(tgString(path.c_str()));
        auto* doubles = db.tbl<DoubleTbl>(4);
        benchmark::DoNotOptimize(doubles->column[n - 1]);
        if (db.allocated != 1 || doubles->getNumUsed() != n)
            state.SkipWithError("not exactly one table read");
    }
    state.SetLabel(levelLabel(level));
    setFileCounters(state, path, false);
}

// Open and read every table.
void BM_OpenFullRead(benchmark::State& state)
{
    const tgUInt4 n = tgUInt4(state.range(0)), level = tgUInt4(state.range(1));
    const std::string& path = dbFile(n, level);
    for (auto _ : state) {
        FileDB db('r');
        db.open(tgString(path.c_str()));
        db.fullRead();
        if (db.isPartiallyLoaded() || db.items()->getNumUsed() != n)
            state.SkipWithError("the database was not read fully");
    }
    state.SetLabel(levelLabel(level));
    setFileCounters(state, path, true);
}

void BM_OpenFullReadVsRead(benchmark::State& state)
{
    const tgUInt4 n = tgUInt4(state.range(0));
    const std::string& path = dbFile(n, 0);
    tgBench::FileReader plain(path);
    tgBench::Anchored anchored(state);
    for (auto _ : state) {
        const double a = plain.timedRead(state);
        // The database is dropped outside the timing.
        std::unique_ptr<FileDB> db(new FileDB('r'));
        anchored.add(tgBench::timed([&] {
                         db->open(tgString(path.c_str()));
                         db->fullRead();
                     }),
                     a);
        if (db->isPartiallyLoaded() || db->items()->getNumUsed() != n)
            state.SkipWithError("the database was not read fully");
    }
    setFileCounters(state, path, true);
}

// A plain copy of the file of the same entries and level: read and write
// calls through a 1 MiB buffer, into the page cache.
void BM_PlainCopy(benchmark::State& state)
{
    const tgUInt4 n = tgUInt4(state.range(0)), level = tgUInt4(state.range(1));
    const std::string& path = dbFile(n, level);
    const std::string copy = scratch.file("copy");
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        const int in = ::open(path.c_str(), O_RDONLY);
        const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ssize_t got = 0;
        while (in >= 0 && out >= 0 && (got = ::read(in, buffer.data(), buffer.size())) > 0) {
            if (::write(out, buffer.data(), size_t(got)) != got) {
                got = -1;
                break;
            }
        }
        if (in < 0 || out < 0 || got < 0)
            state.SkipWithError("the copy failed");
        if (in >= 0)
            ::close(in);
        if (out >= 0)
            ::close(out);
    }
    std::remove(copy.c_str());
    state.SetLabel(levelLabel(level));
    setFileCounters(state, path, true);
}

// The same through the kit's own file copy (mapped windows; the copy is
// flushed to disk when the target is closed).
void BM_CopyFile(benchmark::State& state)
{
    const tgUInt4 n = tgUInt4(state.range(0)), level = tgUInt4(state.range(1));
    const std::string& path = dbFile(n, level);
    const std::string copy = scratch.file("copy");
    for (auto _ : state)
        tgFile::copyFile(tgString(path.c_str()), tgString(copy.c_str()));
    std::remove(copy.c_str());
    state.SetLabel(levelLabel(level));
    setFileCounters(state, path, true);
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"entries", "level"});
    for (int n : {100000, 1000000})
        for (int level : {0, 1, 6})
            b->Args({n, level});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_LazyOpen)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenTouchOneTable)->Apply(sizes);
BENCHMARK(BM_OpenFullRead)->Apply(sizes);
BENCHMARK(BM_OpenFullReadVsRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PlainCopy)->Apply(sizes);
BENCHMARK(BM_CopyFile)->Apply(sizes);
