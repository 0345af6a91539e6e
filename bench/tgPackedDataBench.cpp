// Packed encodings: encode and decode throughput in bytes of packed data per
// second, for 32- and 64-bit integers of mixed magnitude, points, and point
// arrays in the orthogonal and the general form.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "tgPackedData.h"
#include "tgPointArray.h"

using namespace Tesselgrid_4;

namespace {

constexpr size_t numValues = 1 << 16;

// Magnitudes spread over every length code, about a third multiples of 100.
template <class T>
std::vector<T> sampleValues(bool isSigned)
{
    std::mt19937_64 rng(42);
    std::vector<T> v(numValues);
    for (auto& x : v) {
        unsigned bits = unsigned(rng() % (sizeof(T) * 8));
        tgUInt8 m = rng() & ((bits == 63 ? ~0ull : (1ull << (bits + 1)) - 1));
        if (rng() % 3 == 0) {
            m = (m / 100) * 100;
        }
        x = T(m);
        if (isSigned && (rng() & 1)) {
            x = T(tgUInt8(0) - tgUInt8(x));
        }
    }
    return v;
}

template <class T, class W, class R>
void encodeDecode(benchmark::State& state, bool isSigned, W write, R read, bool decode)
{
    const tgBasePackedData p(100);
    std::vector<T> values = sampleValues<T>(isSigned);
    std::vector<unsigned char> buf(numValues * 10);
    size_t bytes = 0;
    for (T v : values) {
        bytes += (p.*write)(buf.data() + bytes, v);
    }
    for (auto _ : state) {
        if (decode) {
            size_t off = 0;
            T v;
            for (size_t i = 0; i < numValues; i++) {
                off += (p.*read)(buf.data() + off, v);
                benchmark::DoNotOptimize(v);
            }
        } else {
            size_t off = 0;
            for (T v : values) {
                off += (p.*write)(buf.data() + off, v);
            }
            benchmark::DoNotOptimize(buf.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["bytes/value"] = double(bytes) / numValues;
}

void BM_Int4Encode(benchmark::State& s)
{
    encodeDecode<tgInt4>(s, true, &tgBasePackedData::writePackedInt4,
                         static_cast<tgUInt4 (tgBasePackedData::*)(const unsigned char*, tgInt4&) const>(
                             &tgBasePackedData::readPackedInt4),
                         false);
}
void BM_Int4Decode(benchmark::State& s)
{
    encodeDecode<tgInt4>(s, true, &tgBasePackedData::writePackedInt4,
                         static_cast<tgUInt4 (tgBasePackedData::*)(const unsigned char*, tgInt4&) const>(
                             &tgBasePackedData::readPackedInt4),
                         true);
}
void BM_UInt8Encode(benchmark::State& s)
{
    encodeDecode<tgUInt8>(s, false, &tgBasePackedData::writePackedUInt8,
                          static_cast<tgUInt4 (tgBasePackedData::*)(const unsigned char*, tgUInt8&) const>(
                              &tgBasePackedData::readPackedUInt8),
                          false);
}
void BM_UInt8Decode(benchmark::State& s)
{
    encodeDecode<tgUInt8>(s, false, &tgBasePackedData::writePackedUInt8,
                          static_cast<tgUInt4 (tgBasePackedData::*)(const unsigned char*, tgUInt8&) const>(
                              &tgBasePackedData::readPackedUInt8),
                          true);
}
void BM_FlexibleUInt8Encode(benchmark::State& s)
{
    encodeDecode<tgUInt8>(s, false, &tgBasePackedData::writeFlexiblePackedUInt8,
                          static_cast<tgUInt4 (tgBasePackedData::*)(const unsigned char*, tgUInt8&) const>(
                              &tgBasePackedData::readFlexiblePackedUInt8),
                          false);
}
void BM_FlexibleUInt8Decode(benchmark::State& s)
{
    encodeDecode<tgUInt8>(s, false, &tgBasePackedData::writeFlexiblePackedUInt8,
                          static_cast<tgUInt4 (tgBasePackedData::*)(const unsigned char*, tgUInt8&) const>(
                              &tgBasePackedData::readFlexiblePackedUInt8),
                          true);
}
BENCHMARK(BM_Int4Encode);
BENCHMARK(BM_Int4Decode);
BENCHMARK(BM_UInt8Encode);
BENCHMARK(BM_UInt8Decode);
BENCHMARK(BM_FlexibleUInt8Encode);
BENCHMARK(BM_FlexibleUInt8Decode);

// Layout-like polygons: Manhattan staircases on a 5-unit grid (orthogonal
// form) and the same vertices with a diagonal jog each step (general form).
std::vector<tgPointArray> samplePolygons(bool orthogonal)
{
    std::mt19937 rng(7);
    std::vector<tgPointArray> out;
    for (int k = 0; k < 1024; k++) {
        tgPointArray a;
        tgPoint p(tgInt4(rng() % 1000000) * 5, tgInt4(rng() % 1000000) * 5);
        a.append(p);
        int n = 4 + int(rng() % 60);
        for (int i = 1; i < n; i++) {
            tgInt4 d = tgInt4(rng() % 400) * 5 - 1000;
            if (orthogonal) {
                p = (i & 1) ? tgPoint(p.x + d, p.y) : tgPoint(p.x, p.y + d);
            } else {
                p = tgPoint(p.x + d, p.y + tgInt4(rng() % 40) - 20);
            }
            a.append(p);
        }
        out.push_back(a);
    }
    return out;
}

void pointArrays(benchmark::State& state, bool orthogonal, bool decode)
{
    const tgBasePackedData p(100);
    std::vector<tgPointArray> polys = samplePolygons(orthogonal);
    std::vector<unsigned char> buf(polys.size() * 64 * 10);
    std::vector<tgUInt4> sizes;
    size_t bytes = 0;
    int orth = orthogonal ? 1 : 0;
    for (const tgPointArray& a : polys) {
        tgUInt4 n = p.writePackedPointArray(buf.data() + bytes, a, orth, 0);
        sizes.push_back(n);
        bytes += n;
    }
    tgPointArray back;
    for (auto _ : state) {
        size_t off = 0;
        for (size_t i = 0; i < polys.size(); i++) {
            if (decode) {
                off += p.readPackedPointArray(buf.data() + off, back, polys[i].getNumElements(), orth, 0, sizes[i]);
                benchmark::DoNotOptimize(back.getElements());
            } else {
                off += p.writePackedPointArray(buf.data() + off, polys[i], orth, 0);
            }
        }
        benchmark::DoNotOptimize(buf.data());
    }
    size_t numPoints = 0;
    for (const tgPointArray& a : polys) {
        numPoints += a.getNumElements();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(numPoints));
    state.counters["bytes/point"] = double(bytes) / double(numPoints);
}

void BM_PointArrayOrthogonalEncode(benchmark::State& s) { pointArrays(s, true, false); }
void BM_PointArrayOrthogonalDecode(benchmark::State& s) { pointArrays(s, true, true); }
void BM_PointArrayGeneralEncode(benchmark::State& s) { pointArrays(s, false, false); }
void BM_PointArrayGeneralDecode(benchmark::State& s) { pointArrays(s, false, true); }
BENCHMARK(BM_PointArrayOrthogonalEncode);
BENCHMARK(BM_PointArrayOrthogonalDecode);
BENCHMARK(BM_PointArrayGeneralEncode);
BENCHMARK(BM_PointArrayGeneralDecode);

}  // namespace
