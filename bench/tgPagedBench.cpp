// The paged database of detailed parasitics against plain file I/O of the
// same bytes. A paged data table of a host database holds N objects in one
// of three size mixes: small (16-256 bytes, all cacheable), large (17-24 KiB,
// none cacheable) and mixed (one in ten large). Measured:
//   Create   N objects through the table (cache, write-back, allocation) and
//            a save, beside appending the same bytes to a file and flushing;
//   SeqScan  reading every object in row order from a reopened pair, beside
//   RandScan reading them in random order, both beside pread of the same
//            bytes at the same offsets; counters: cache refreshes and window
//            remaps per 1000 reads;
//   Rewrite  every object rewritten at +-10 % of its size and a save, beside
//            pwrite of the same bytes in place;
//   SaveSync / SaveRewrite  a save after 5 % of the objects changed (sync in
//            place) or after 30 % were destroyed (compact rewrite);
//   Reopen   opening the pair and reading the first object, beside open and
//            a read of the header of the file.
// Large mixes are limited to 10^4 objects and their random scans to 1000
// reads (every miss of a table whose images are all above the cache's size
// limit reselects the whole cache, which the counters show).
// Files go to a fresh directory under /tmp that is removed at exit; they
// stay in the page cache, so the figures are of the code, not of the disk
// (except for the flushes, which the saves and their plain counterparts both
// pay).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tgBenchScratchDir.h"
#include "tgLongMapWindow.h"
#include "tgPagedCache.h"
#include "tgPagedHostDB.h"

using namespace Tesselgrid_4;
using tgPagedDBTest::HostDB;
using tgPagedDBTest::NetworkTbl;

namespace {

const tgBench::ScratchDir scratch("tgPagedBench");

enum Mix { small = 0, large = 1, mixed = 2 };

std::vector<tgUInt4> sizesOf(Mix mix, tgUInt4 n)
{
    std::mt19937 random(7 + n + mix);
    std::vector<tgUInt4> sizes(n);
    for (tgUInt4 i = 0; i < n; i++) {
        const bool big = mix == large || (mix == mixed && i % 10 == 9);
        sizes[i] = big ? 17408 + random() % 7168 : 16 + random() % 241;
    }
    return sizes;
}

std::string imageOf(tgUInt4 i, tgUInt4 size) { return std::string(size, char('a' + i % 26)); }

std::vector<std::string> imagesOf(const std::vector<tgUInt4>& sizes)
{
    std::vector<std::string> images;
    for (tgUInt4 i = 0; i < sizes.size(); i++)
        images.push_back(imageOf(i, sizes[i]));
    return images;
}

std::string name(const char* what, Mix mix, tgUInt4 n)
{
    return scratch.file(std::string(what) + std::to_string(mix) + "_" + std::to_string(n));
}

// A saved pair of N objects, made once per mix and size.
struct Pair {
    std::string host, paged;
};

Pair makePair(Mix mix, tgUInt4 n)
{
    Pair p{name("host", mix, n), name("paged", mix, n)};
    if (access(p.host.c_str(), F_OK) == 0)
        return p;
    HostDB db(p.paged, 'w');
    NetworkTbl* t = db.networks();
    const std::vector<tgUInt4> sizes = sizesOf(mix, n);
    for (tgUInt4 i = 0; i < n; i++)
        t->create(imageOf(i, sizes[i]));
    db.savePair(p.host);
    return p;
}

// The plain file holding the same images back to back, and their offsets.
struct Plain {
    std::string path;
    std::vector<tgUInt8> offsets;
    std::vector<tgUInt4> sizes;
};

Plain makePlain(Mix mix, tgUInt4 n)
{
    Plain p{name("plain", mix, n), {}, sizesOf(mix, n)};
    tgUInt8 at = 0;
    for (tgUInt4 s : p.sizes) {
        p.offsets.push_back(at);
        at += s;
    }
    if (access(p.path.c_str(), F_OK) == 0)
        return p;
    const int fd = ::open(p.path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    for (tgUInt4 i = 0; i < n; i++) {
        const std::string image = imageOf(i, p.sizes[i]);
        if (::write(fd, image.data(), image.size()) != ssize_t(image.size()))
            std::abort();
    }
    ::close(fd);
    return p;
}

tgUInt8 totalBytes(const std::vector<tgUInt4>& sizes)
{
    tgUInt8 n = 0;
    for (tgUInt4 s : sizes)
        n += s;
    return n;
}

void report(benchmark::State& state, tgUInt4 objects, tgUInt8 bytes)
{
    state.SetItemsProcessed(int64_t(state.iterations()) * objects);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// ---------------------------------------------------------------- create

void BM_PagedCreate(benchmark::State& state)
{
    const Mix mix = Mix(state.range(0));
    const tgUInt4 n = tgUInt4(state.range(1));
    const std::vector<tgUInt4> sizes = sizesOf(mix, n);
    const std::vector<std::string> images = imagesOf(sizes);
    tgUInt4 resets = 0;
    for (auto _ : state) {
        const std::string paged = name("create", mix, n), host = paged + ".host";
        {
            HostDB db(paged, 'w');
            NetworkTbl* t = db.networks();
            for (tgUInt4 i = 0; i < n; i++)
                t->create(images[i]);
            db.savePair(host);
            resets = t->numResets;
        }
        state.PauseTiming();
        std::remove(paged.c_str());
        std::remove(host.c_str());
        state.ResumeTiming();
    }
    state.counters["cacheResets"] = resets;
    report(state, n, totalBytes(sizes));
}

void BM_PlainCreate(benchmark::State& state)
{
    const Mix mix = Mix(state.range(0));
    const tgUInt4 n = tgUInt4(state.range(1));
    const std::vector<tgUInt4> sizes = sizesOf(mix, n);
    const std::vector<std::string> images = imagesOf(sizes);
    for (auto _ : state) {
        const std::string path = name("plaincreate", mix, n);
        const std::string temp = path + ".tmp";
        const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        for (const std::string& image : images) {
            if (::write(fd, image.data(), image.size()) != ssize_t(image.size()))
                std::abort();
        }
        ::fsync(fd);
        ::close(fd);
        ::rename(temp.c_str(), path.c_str());
        state.PauseTiming();
        std::remove(path.c_str());
        state.ResumeTiming();
    }
    report(state, n, totalBytes(sizes));
}

// ---------------------------------------------------------------- scans

std::vector<tgUInt4> scanOrder(Mix mix, tgUInt4 n, bool random)
{
    tgUInt4 reads = n;
    if (random && mix == large)
        reads = std::min<tgUInt4>(n, 1000);
    std::vector<tgUInt4> order(n);
    for (tgUInt4 i = 0; i < n; i++)
        order[i] = i;
    if (random)
        std::shuffle(order.begin(), order.end(), std::mt19937(11));
    order.resize(reads);
    return order;
}

void pagedScan(benchmark::State& state, bool random)
{
    const Mix mix = Mix(state.range(0));
    const tgUInt4 n = tgUInt4(state.range(1));
    const Pair p = makePair(mix, n);
    const std::vector<tgUInt4> order = scanOrder(mix, n, random);
    const std::vector<tgUInt4> sizes = sizesOf(mix, n);
    tgUInt8 bytes = 0;
    for (tgUInt4 i : order)
        bytes += sizes[i];
    tgUInt8 remaps = 0, refreshes = 0, sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<HostDB>(p.paged, 'r');
        db->open(tgString(p.host.c_str()));
        NetworkTbl* t = db->networks();
        tgLongMapWindow& w = db->paged.getWindow();
        state.ResumeTiming();
        remaps = 0;
        for (tgUInt4 i : order) {
            const tgUInt8 start = w.getStart();
            const unsigned char* region = w.getRegion();
            tgLongPackedData view;
            t->getPagedObject(i, view);
            sum += view.getData()[view.getDataSize() - 1];
            remaps += w.getStart() != start || w.getRegion() != region;
        }
        refreshes = t->numRefreshes;
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(sum);
    state.counters["remapsPer1k"] = double(remaps) * 1000 / order.size();
    state.counters["refreshes"] = double(refreshes);
    report(state, tgUInt4(order.size()), bytes);
}

void plainScan(benchmark::State& state, bool random)
{
    const Mix mix = Mix(state.range(0));
    const tgUInt4 n = tgUInt4(state.range(1));
    const Plain p = makePlain(mix, n);
    const std::vector<tgUInt4> order = scanOrder(mix, n, random);
    tgUInt8 bytes = 0;
    for (tgUInt4 i : order)
        bytes += p.sizes[i];
    std::vector<unsigned char> buffer(32768);
    tgUInt8 sum = 0;
    for (auto _ : state) {
        const int fd = ::open(p.path.c_str(), O_RDONLY);
        for (tgUInt4 i : order) {
            if (::pread(fd, buffer.data(), p.sizes[i], off_t(p.offsets[i])) != ssize_t(p.sizes[i]))
                std::abort();
            sum += buffer[p.sizes[i] - 1];
        }
        ::close(fd);
    }
    benchmark::DoNotOptimize(sum);
    report(state, tgUInt4(order.size()), bytes);
}

void BM_PagedSeqScan(benchmark::State& state) { pagedScan(state, false); }
void BM_PagedRandScan(benchmark::State& state) { pagedScan(state, true); }
void BM_PlainSeqScan(benchmark::State& state) { plainScan(state, false); }
void BM_PlainRandScan(benchmark::State& state) { plainScan(state, true); }

// ---------------------------------------------------------------- rewrites and saves

// A working copy of the saved pair.
Pair copyPair(const Pair& p, const char* tag)
{
    Pair c{p.host + tag, p.paged + tag};
    std::filesystem::copy_file(p.host, c.host, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(p.paged, c.paged, std::filesystem::copy_options::overwrite_existing);
    return c;
}

void BM_PagedRewrite(benchmark::State& state)
{
    const Mix mix = Mix(state.range(0));
    const tgUInt4 n = tgUInt4(state.range(1));
    const Pair p = makePair(mix, n);
    const std::vector<tgUInt4> sizes = sizesOf(mix, n);
    std::mt19937 random(5);
    std::vector<std::string> images;
    tgUInt8 bytes = 0;
    for (tgUInt4 i = 0; i < n; i++) {
        const tgUInt4 s = sizes[i] * (90 + random() % 21) / 100;
        images.push_back(imageOf(i + 1, std::max<tgUInt4>(s, 1)));
        bytes += images.back().size();
    }
    for (auto _ : state) {
        state.PauseTiming();
        const Pair c = copyPair(p, ".rw");
        auto db = std::make_unique<HostDB>(c.paged, 'a');
        db->open(tgString(c.host.c_str()));
        NetworkTbl* t = db->networks();
        state.ResumeTiming();
        for (tgUInt4 i = 0; i < n; i++)
            t->set(i, images[i]);
        db->savePair(c.host);
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    report(state, n, bytes);
}

void BM_PlainRewrite(benchmark::State& state)
{
    const Mix mix = Mix(state.range(0));
    const tgUInt4 n = tgUInt4(state.range(1));
    const Plain p = makePlain(mix, n);
    std::mt19937 random(5);
    std::vector<std::string> images;
    tgUInt8 bytes = 0;
    for (tgUInt4 i = 0; i < n; i++) {
        const tgUInt4 s = p.sizes[i] * (90 + random() % 21) / 100;
        images.push_back(imageOf(i + 1, std::min(std::max<tgUInt4>(s, 1), p.sizes[i])));
        bytes += images.back().size();
    }
    for (auto _ : state) {
        const int fd = ::open(p.path.c_str(), O_RDWR);
        for (tgUInt4 i = 0; i < n; i++) {
            if (::pwrite(fd, images[i].data(), images[i].size(), off_t(p.offsets[i])) != ssize_t(images[i].size()))
                std::abort();
        }
        ::fsync(fd);
        ::close(fd);
    }
    report(state, n, bytes);
}

void pagedSave(benchmark::State& state, bool compact)
{
    const Mix mix = Mix(state.range(0));
    const tgUInt4 n = tgUInt4(state.range(1));
    const Pair p = makePair(mix, n);
    const std::vector<tgUInt4> sizes = sizesOf(mix, n);
    bool rewrote = false;
    tgUInt8 fileBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Pair c = copyPair(p, ".save");
        auto db = std::make_unique<HostDB>(c.paged, 'a');
        db->open(tgString(c.host.c_str()));
        NetworkTbl* t = db->networks();
        for (tgUInt4 i = 0; i < n; i += compact ? 3 : 20) {
            if (compact)
                t->destroy(i);
            else
                t->set(i, imageOf(i + 2, sizes[i]));
        }
        rewrote = db->paged.defragmentNeeded();
        state.ResumeTiming();
        db->savePair(c.host);
        state.PauseTiming();
        fileBytes = std::filesystem::file_size(c.paged);
        db.reset();
        state.ResumeTiming();
    }
    state.counters["compactRewrite"] = rewrote;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileBytes));
}

void BM_PagedSaveSync(benchmark::State& state) { pagedSave(state, false); }
void BM_PagedSaveRewrite(benchmark::State& state) { pagedSave(state, true); }

// Writing the whole file anew, flushed and renamed: what a save without a
// paged file's reuse of its blocks costs.
void BM_PlainSave(benchmark::State& state)
{
    const Mix mix = Mix(state.range(0));
    const tgUInt4 n = tgUInt4(state.range(1));
    const Plain p = makePlain(mix, n);
    const tgUInt8 size = std::filesystem::file_size(p.path);
    std::vector<char> bytes(size);
    {
        const int fd = ::open(p.path.c_str(), O_RDONLY);
        if (::read(fd, bytes.data(), size) != ssize_t(size))
            std::abort();
        ::close(fd);
    }
    for (auto _ : state) {
        const std::string temp = p.path + ".tmp", target = p.path + ".saved";
        const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        if (::write(fd, bytes.data(), size) != ssize_t(size))
            std::abort();
        ::fsync(fd);
        ::close(fd);
        ::rename(temp.c_str(), target.c_str());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

// ---------------------------------------------------------------- reopen

void BM_PagedReopen(benchmark::State& state)
{
    const Mix mix = Mix(state.range(0));
    const tgUInt4 n = tgUInt4(state.range(1));
    const Pair p = makePair(mix, n);
    tgUInt8 sum = 0;
    for (auto _ : state) {
        auto db = std::make_unique<HostDB>(p.paged, 'r');
        db->open(tgString(p.host.c_str()));
        sum += db->networks()->get(0).size();
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(sum);
}

void BM_PlainReopen(benchmark::State& state)
{
    const Mix mix = Mix(state.range(0));
    const tgUInt4 n = tgUInt4(state.range(1));
    const Plain p = makePlain(mix, n);
    char header[168];
    tgUInt8 sum = 0;
    for (auto _ : state) {
        const int fd = ::open(p.path.c_str(), O_RDONLY);
        if (::pread(fd, header, sizeof(header), 0) <= 0)
            std::abort();
        sum += header[0];
        ::close(fd);
    }
    benchmark::DoNotOptimize(sum);
}

// Mixes and sizes: small up to 10^6 objects, mixed up to 10^5, large up to
// 10^4 (about 200 MB of images).
void sizes(benchmark::internal::Benchmark* b)
{
    for (int n : {10000, 100000, 1000000})
        b->Args({small, n});
    for (int n : {10000, 100000})
        b->Args({mixed, n});
    for (int n : {1000, 10000})
        b->Args({large, n});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_PagedCreate)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_PlainCreate)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_PagedSeqScan)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_PlainSeqScan)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_PagedRandScan)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_PlainRandScan)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_PagedRewrite)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_PlainRewrite)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_PagedSaveSync)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_PagedSaveRewrite)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_PlainSave)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_PagedReopen)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_PlainReopen)->Apply(sizes)->Iterations(3);
