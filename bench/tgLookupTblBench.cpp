// Look-ups in a 64 x 64 float table: bilinear interpolation between headers,
// snapping, and linear extrapolation beyond the last header.
#include <benchmark/benchmark.h>

#include <vector>

#include "tg2DLookupTbl.h"

using namespace Tesselgrid_4;

namespace {

typedef tg2DLookupTbl<float, float, float> Tbl;

Tbl makeTable(tgInterpolateTypeEnum interp)
{
    const tgUInt4 n = 64;
    Tbl t(n, n, "row", "col", 0.0f, interp, interp, tgcLinearExtrapolateType, tgcLinearExtrapolateType,
          tgcLinearExtrapolateType, tgcLinearExtrapolateType);
    for (tgUInt4 i = 0; i < n; i++) {
        t.setRowHeader(i, 1.5f * static_cast<float>(i));
        t.setColHeader(i, 2.0f * static_cast<float>(i));
        for (tgUInt4 j = 0; j < n; j++) {
            t.setValue(i, j, static_cast<float>(i * j) * 0.25f);
        }
    }
    return t;
}

// Coordinates spread over the table (and a little beyond it), so that the
// searches do not always take the same path.
std::vector<float> coordinates(float span)
{
    std::vector<float> v(1024);
    tgUInt4 x = 12345;
    for (float& c : v) {
        x = x * 1103515245u + 12345u;
        c = span * static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
    }
    return v;
}

void run(benchmark::State& state, tgInterpolateTypeEnum interp, float overshoot)
{
    Tbl t = makeTable(interp);
    std::vector<float> rows = coordinates(94.5f * overshoot);
    std::vector<float> cols = coordinates(126.0f * overshoot);
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.find(rows[k & 1023], cols[(k * 7) & 1023]));
        k++;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_Find2DLinear(benchmark::State& state) { run(state, tgcLinearInterpolateType, 1.0f); }
void BM_Find2DSnapDown(benchmark::State& state) { run(state, tgcSnapDownInterpolateType, 1.0f); }
void BM_Find2DLinearExtrapolating(benchmark::State& state) { run(state, tgcLinearInterpolateType, 1.5f); }

}  // namespace

BENCHMARK(BM_Find2DLinear);
BENCHMARK(BM_Find2DSnapDown);
BENCHMARK(BM_Find2DLinearExtrapolating);
