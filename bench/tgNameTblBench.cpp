// The per-database name and string tables: adding and finding 10^6
// one-member and 10^6 hierarchical names (hits and misses), with the mean
// and longest probe of the path hash afterwards, and adding and finding
// 5 x 10^6 texts of 4 to 64 bytes of which about 30 % repeat earlier ones.
// Each scenario runs once; the phases are timed inside and reported as
// counters (nanoseconds per operation, probes, bytes per item).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tgName.h"
#include "tgNameHashTbl.h"
#include "tgNameTbl.h"
#include "tgStringTbl.h"

#include "tgBenchLocks.h"

using namespace Tesselgrid_4;

namespace {

void stageLocks()
{
    tgBenchStageLocks(reinterpret_cast<void*>(&tgNameTbl::compNames), "/tmp/tgNameTblBenchXXXXXX");
}

typedef std::chrono::steady_clock Clock;

double nsPer(Clock::time_point from, tgUInt8 n)
{
    return std::chrono::duration<double, std::nano>(Clock::now() - from).count() / double(n);
}

// Probes needed to reach each stored entry from its start slot.
void probeStats(const tgPathNameHashTbl& h, double& mean, tgUInt4& longest)
{
    const tgUInt4 mask = h.getSize() - 1;
    tgUInt8 total = 0, n = 0;
    longest = 0;
    for (tgUInt4 s = 0; s < h.getSize(); s++) {
        const tgUInt4 e = h.getSlot(s);
        if (!tgPathNameHashTbl::isElement(e)) {
            continue;
        }
        tgUInt4 slot, step;
        h.hash(e, slot, step);
        tgUInt4 cycle = slot, probes = 1;
        while (slot != s) {
            slot = (slot + step) & mask;
            if (slot == cycle) {
                slot = cycle = (cycle + 1) & mask;
            }
            probes++;
        }
        total += probes;
        n++;
        if (probes > longest) {
            longest = probes;
        }
    }
    mean = n ? double(total) / double(n) : 0;
}

// Names are rewritten in place, so that the loop measures the tables and
// not the building of name objects.
void setText(tgNameMem& m, const char* prefix, tgUInt4 i)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%u", prefix, i);
    m.getText() = buf;
}

void runNames(benchmark::State& state, bool hierarchical)
{
    stageLocks();
    const tgUInt4 n = 1000000;
    for (auto _ : state) {
        tgStringTbl strings;
        tgNameTbl t(strings);
        tgScalarName name;
        if (hierarchical) {
            name.append(tgNameMem("top", 1));
            name.append(tgNameMem("", 1));
            name.append(tgNameMem("", 1));
            name.append(tgNameMem("", 0));
        } else {
            name.append(tgNameMem("", 1));
        }
        const tgUInt4 leaf = name.getNumMembers() - 1;
        auto make = [&](tgUInt4 i, const char* prefix) {
            if (hierarchical) {
                setText(name[1], "blk", i % 1000);
                setText(name[2], "inst", (i / 1000) % 100);
            }
            setText(name[leaf], prefix, i);
        };

        Clock::time_point start = Clock::now();
        for (tgUInt4 i = 0; i < n; i++) {
            make(i, "net");
            benchmark::DoNotOptimize(t.add(name));
        }
        state.counters["add_ns"] = nsPer(start, n);

        double mean;
        tgUInt4 longest;
        probeStats(*t.getHashTbl(), mean, longest);
        state.counters["probe_mean"] = mean;
        state.counters["probe_max"] = longest;

        start = Clock::now();
        tgUInt4 found = 0;
        for (tgUInt4 i = 0; i < n; i++) {
            make(i, "net");
            found += t.find(name) != 0xFFFFFFFF;
        }
        state.counters["hit_ns"] = nsPer(start, n);
        start = Clock::now();
        tgUInt4 missed = 0;
        for (tgUInt4 i = 0; i < n; i++) {
            make(i, "wire");
            missed += t.find(name) == 0xFFFFFFFF;
        }
        state.counters["miss_ns"] = nsPer(start, n);
        if (found != n || missed != n) {
            state.SkipWithError("look-ups went wrong");
        }

        start = Clock::now();
        t.minimizeVM();
        t.initHashTbl();
        state.counters["rebuild_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        probeStats(*t.getHashTbl(), mean, longest);
        state.counters["rebuilt_probe_mean"] = mean;
        state.counters["rebuilt_probe_max"] = longest;
        state.counters["table_bytes_per_name"] = double(t.calcVMSize()) / n;
        state.counters["string_bytes_per_name"] = double(strings.calcVMSize()) / n;
    }
}

void BM_NameTblOneMember(benchmark::State& state) { runNames(state, false); }
void BM_NameTblHierarchical(benchmark::State& state) { runNames(state, true); }

// A fixed stream of texts: about 30 % repeat an earlier text.
tgUInt8 mix(tgUInt8 z)
{
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void makeText(tgUInt8 id, char* buf)
{
    tgUInt8 r = mix(id);
    const unsigned len = 4 + unsigned(r % 61);
    for (unsigned i = 0; i < len; i++) {
        if (i % 8 == 0) {
            r = mix(r + i);
        }
        buf[i] = char('a' + (r >> (8 * (i % 8))) % 26);
    }
    buf[len] = '\0';
}

void BM_StringTbl(benchmark::State& state) {
    stageLocks();
    const tgUInt4 n = 5000000;
    char buf[80];
    for (auto _ : state) {
        tgStringTbl t;
        auto idOf = [](tgUInt4 i) -> tgUInt8 {
            const tgUInt8 r = mix(i ^ 0x5555);
            return i > 0 && r % 10 < 3 ? r % i : i;
        };
        Clock::time_point start = Clock::now();
        tgUInt4 regrowths = 0, size = 0;
        for (tgUInt4 i = 0; i < n; i++) {
            makeText(idOf(i), buf);
            benchmark::DoNotOptimize(t.add(buf));
            if (t.getHashTbl()->getNarrow().getSize() != size) {
                size = t.getHashTbl()->getNarrow().getSize();
                regrowths++;
            }
        }
        state.counters["add_ns"] = nsPer(start, n);
        state.counters["hash_sizes_seen"] = regrowths;
        state.counters["unique_texts"] = t.getHashTbl()->getNarrow().getCount();
        state.counters["used_MB"] = double(t.getUsedSize()) / 1048576.0;

        start = Clock::now();
        tgUInt4 found = 0;
        for (tgUInt4 i = 0; i < n; i++) {
            makeText(idOf(i), buf);
            found += t.find(buf) != ~tgUInt8(0);
        }
        state.counters["hit_ns"] = nsPer(start, n);
        start = Clock::now();
        tgUInt4 missed = 0;
        for (tgUInt4 i = 0; i < n; i++) {
            makeText(tgUInt8(n) + i, buf);
            buf[0] = 'A';  // upper case never occurs among the stored texts
            missed += t.find(buf) == ~tgUInt8(0);
        }
        state.counters["miss_ns"] = nsPer(start, n);
        if (found != n || missed != n) {
            state.SkipWithError("look-ups went wrong");
        }
        start = Clock::now();
        t.minimizeVM();
        t.initHashTbl();
        state.counters["rebuild_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.counters["vm_MB"] = double(t.calcVMSize()) / 1048576.0;
    }
}

}  // namespace

BENCHMARK(BM_NameTblOneMember)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameTblHierarchical)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringTbl)->Iterations(1)->Unit(benchmark::kMillisecond);
