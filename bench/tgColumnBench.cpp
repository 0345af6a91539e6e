// Column tables: an index column filled with values that grow through every
// cell width (so it widens three times) and then read back; and a byte-array
// column under replace-heavy churn, where every replacement that does not fit
// in place is appended and the storage compacts once more than a fifth of it
// is waste. The churn reports the compactions, the bytes they copied per
// byte stored and the final waste ratio. Reading the index column is also
// measured beside the same values in a plain array (xAnchor).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tgBaseTbl.h"
#include "tgByteArrayTbl.h"
#include "tgGenericLongIndexTbl.h"
#include "tgIndexMemTbl.h"

#include "tgBenchAnchor.h"
#include "tgBenchLocks.h"

using namespace Tesselgrid_4;

namespace {

void stageLocks()
{
    tgBenchStageLocks(reinterpret_cast<void*>(&tgGenericLongIndexTbl<unsigned int>::widthFor), "/tmp/tgColumnBenchXXXXXX");
}

// Entry i gets a value that passes 254, 65534 and 16777214 at a quarter,
// half and three quarters of the column.
inline tgUInt4 widening(tgUInt4 i, tgUInt4 n)
{
    const tgUInt4 q = n / 4;
    if (i < q) return i % 200;
    if (i < 2 * q) return 300 + i % 60000;
    if (i < 3 * q) return 70000 + i;
    return 17000000 + i;
}

void BM_IndexColumnSetWidening(benchmark::State& state)
{
    stageLocks();
    const tgUInt4 n = tgUInt4(state.range(0));
    for (auto _ : state) {
        tgIndexMemTbl links;
        tgBaseTbl owner(&links, 2, 1);
        tgIndexMemTbl column;
        owner.addMemTbl(column, 2, tgColumn::stored);
        owner.resize(n);
        for (tgUInt4 i = 0; i < n; i++) {
            column.set(i, widening(i, n));
        }
        benchmark::DoNotOptimize(column.getWidth());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_IndexColumnSetWidening)->Arg(1 << 16)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// An index column of n entries in a table of its own, holding values that
// need cells of the given width, and the same values in a plain array.
struct WidthColumn {
    WidthColumn(tgUInt4 n, tgUInt4 width) : owner(&links, 2, 1), plain(n)
    {
        owner.addMemTbl(column, 2, tgColumn::stored);
        owner.resize(n);
        const tgUInt4 top = width == 1 ? 200 : width == 2 ? 60000 : width == 3 ? 16000000 : 0xF0000000u;
        for (tgUInt4 i = 0; i < n; i++) {
            plain[i] = (i * 2654435761u) % top;
            column.set(i, plain[i]);
        }
    }
    tgIndexMemTbl links;
    tgBaseTbl owner;
    tgIndexMemTbl column;
    std::vector<tgUInt4> plain;
};

void BM_IndexColumnGet(benchmark::State& state)
{
    stageLocks();
    const tgUInt4 n = tgUInt4(state.range(0));
    WidthColumn wc(n, tgUInt4(state.range(1)));
    const tgIndexMemTbl& column = wc.column;
    for (auto _ : state) {
        tgUInt8 sum = 0;
        for (tgUInt4 i = 0; i < n; i++) {
            sum += column.get(i);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["width"] = column.getWidth();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_IndexColumnGet)->Args({1 << 20, 1})->Args({1 << 20, 2})->Args({1 << 20, 3})->Args({1 << 20, 4});

// The plain anchor: the values summed from an array, one value at a time as
// the column's loop reads them (not vectorised, which no loop over single
// reads of a column could be).
__attribute__((noinline, optimize("no-tree-vectorize"))) tgUInt8 sumPlain(const std::vector<tgUInt4>& values)
{
    tgUInt8 sum = 0;
    for (tgUInt4 v : values) {
        sum += v;
    }
    return sum;
}

void BM_IndexColumnGetVsPlain(benchmark::State& state)
{
    stageLocks();
    const tgUInt4 n = tgUInt4(state.range(0));
    WidthColumn wc(n, tgUInt4(state.range(1)));
    const tgIndexMemTbl& column = wc.column;
    const std::vector<tgUInt4>& plain = wc.plain;
    tgBench::Anchored anchored(state);
    for (auto _ : state) {
        anchored.run(
            [&] {
                tgUInt8 sum = 0;
                for (tgUInt4 i = 0; i < n; i++) {
                    sum += column.get(i);
                }
                benchmark::DoNotOptimize(sum);
            },
            [&] { benchmark::DoNotOptimize(sumPlain(plain)); });
    }
    state.counters["width"] = column.getWidth();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_IndexColumnGetVsPlain)
    ->Args({1 << 20, 1})
    ->Args({1 << 20, 2})
    ->Args({1 << 20, 3})
    ->Args({1 << 20, 4})
    ->UseManualTime();

// Replaces random entries with arrays of random length; after each replace
// the compaction check runs, as the variable-array column does on free.
void BM_ByteArrayReplaceChurn(benchmark::State& state)
{
    stageLocks();
    const tgUInt4 entries = tgUInt4(state.range(0));
    const tgUInt4 replaces = 10 * entries;
    std::vector<unsigned char> source(512);
    for (size_t i = 0; i < source.size(); i++) {
        source[i] = static_cast<unsigned char>(i * 37);
    }
    double compactions = 0, copied = 0, stored = 0, wasteRatio = 0, maxWasteRatio = 0;
    for (auto _ : state) {
        tgByteArrayTbl t;
        t.resize(entries);
        tgUInt4 x = 12345;
        auto next = [&]() {
            x = x * 1664525u + 1013904223u;
            return x >> 8;
        };
        compactions = copied = stored = maxWasteRatio = 0;
        for (tgUInt4 e = 0; e < entries; e++) {
            const tgUInt4 len = 16 + next() % 240;
            t.set(e, len, source.data());
            stored += len;
        }
        for (tgUInt4 r = 0; r < replaces; r++) {
            const tgUInt4 e = next() % entries;
            const tgUInt4 len = 16 + next() % 240;
            t.set(e, len, source.data());
            stored += len;
            const tgUInt4 wastedBefore = t.getStorage().getWasted();
            const tgUInt4 usedBefore = t.getStorage().getUsed();
            t.compressData(entries);
            if (wastedBefore && t.getStorage().getWasted() == 0) {
                compactions++;
                copied += usedBefore - wastedBefore;
            }
            const double ratio = double(t.getStorage().getWasted()) / double(t.getStorage().getAllocatedSize());
            if (ratio > maxWasteRatio) maxWasteRatio = ratio;
        }
        wasteRatio = double(t.getStorage().getWasted()) / double(t.getStorage().getAllocatedSize());
        benchmark::DoNotOptimize(t.getStorage().getUsed());
    }
    state.SetItemsProcessed(state.iterations() * (entries + replaces));
    state.counters["compactions"] = compactions;
    state.counters["copiedPerStoredByte"] = copied / stored;
    state.counters["finalWaste"] = wasteRatio;
    state.counters["maxWaste"] = maxWasteRatio;
}
BENCHMARK(BM_ByteArrayReplaceChurn)->Arg(1 << 12)->Arg(1 << 16)->Unit(benchmark::kMillisecond);

}  // namespace
