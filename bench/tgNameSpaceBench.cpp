// Name-space throughput: one million names read from text and one million
// printed, per name space, with the allocations each conversion makes (calls
// of tgMemory get/resize plus operator new). The name and the output string
// are reused from one conversion to the next, as a translator does.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "tgException.h"
#include "tgLefNS.h"
#include "tgMemory.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgPxraNS.h"
#include "tgSpefNS.h"
#include "tgSpfNS.h"
#include "tgSpiceNS.h"
#include "tgString.h"
#include "tgUnixNS.h"
#include "tgVerilogNS.h"
#include "tgVhdlNS.h"
#include "tgWinNS.h"

using namespace Tesselgrid_4;

namespace {

std::atomic<unsigned long long> newCalls{0};
std::atomic<unsigned long long> memoryCalls{0};

// Counts every tgMemory allocation and resize; never fails one.
bool countMemory(size_t)
{
    memoryCalls.fetch_add(1, std::memory_order_relaxed);
    return false;
}

unsigned long long allocations()
{
    return newCalls.load(std::memory_order_relaxed) + memoryCalls.load(std::memory_order_relaxed);
}

constexpr unsigned numNames = 1000000;
constexpr unsigned sampleSize = 1024;

// Member texts in internal form: plain identifiers, mixed case, and texts
// that need the escapes of the exchange formats.
const char* const memberPool[] = {"top",   "u_core", "alu0",  "Data_Bus", "reg_file", "net#2f1",
                                  "x y",   "q$1",    "mux_7", "CLK",      "a.b",      "sum_out"};

struct Sample {
    std::vector<std::string> texts;
    std::vector<std::unique_ptr<tgName>> names;
};

// Names of up to maxMembers members, vector bits when the name space has
// them, printed by ns; samples the name space cannot read back are dropped.
Sample makeSample(const tgNameSpace& ns, unsigned maxMembers, bool bits)
{
    Sample s;
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (unsigned tries = 0; s.texts.size() < sampleSize && tries < sampleSize * 8; ++tries) {
        tgScalarName base;
        unsigned n = 1 + next() % maxMembers;
        for (unsigned k = 0; k < n; ++k) {
            base.append(tgNameMem(memberPool[next() % (sizeof memberPool / sizeof memberPool[0])], 1));
        }
        try {
            tgString out;
            std::unique_ptr<tgName> name;
            if (bits) {
                name = std::make_unique<tgName>(tgVectorBitName(base, next() % 64));
            } else {
                name = std::make_unique<tgName>(base);
            }
            name->get(ns, out);
            tgName back(ns, out.getData());
            s.texts.emplace_back(out.getData());
            s.names.push_back(std::move(name));
        } catch (const tgError&) {
        }
    }
    return s;
}

struct Case {
    const char* label;
    const tgNameSpace* ns;
    unsigned maxMembers;
    bool bits;
};

void parse(benchmark::State& state, Case c)
{
    Sample s = makeSample(*c.ns, c.maxMembers, c.bits);
    tgName name;
    name.init(*c.ns, s.texts[0].c_str());
    unsigned i = 0;
    tgMemory::setFailHook(countMemory);
    unsigned long long before = allocations();
    for (auto _ : state) {
        name.init(*c.ns, s.texts[i++ % s.texts.size()].c_str());
        benchmark::DoNotOptimize(name);
    }
    unsigned long long made = allocations() - before;
    tgMemory::setFailHook(nullptr);
    state.counters["allocs"] = static_cast<double>(made);
    state.counters["allocs/op"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["names"] = static_cast<double>(s.texts.size());
    state.SetItemsProcessed(state.iterations());
}

void print(benchmark::State& state, Case c)
{
    Sample s = makeSample(*c.ns, c.maxMembers, c.bits);
    tgString out;
    s.names[0]->get(*c.ns, out);
    unsigned i = 0;
    tgMemory::setFailHook(countMemory);
    unsigned long long before = allocations();
    for (auto _ : state) {
        s.names[i++ % s.names.size()]->get(*c.ns, out);
        benchmark::DoNotOptimize(out.getData());
    }
    unsigned long long made = allocations() - before;
    tgMemory::setFailHook(nullptr);
    state.counters["allocs"] = static_cast<double>(made);
    state.counters["allocs/op"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

const tgNativeNS nativeNS;
const tgPxraNS pxraNS;
const tgSpefNS spefNS;
const tgSpfNS spfNS;
const tgSpiceNS spiceNS;
const tgVerilogNS verilogNS;
const tgVhdlNS vhdlNS;
const tgLefNS lefNS;
const tgDefNS defNS;
const tgUnixNS unixNS;
const tgWinNS winNS;

const Case cases[] = {
    {"Native", &nativeNS, 4, true}, {"Pxra", &pxraNS, 4, true},       {"Spef", &spefNS, 4, true},
    {"Spf", &spfNS, 4, false},      {"Spice", &spiceNS, 4, true},     {"Verilog", &verilogNS, 4, true},
    {"Vhdl", &vhdlNS, 4, true},     {"Lef", &lefNS, 1, true},         {"Def", &defNS, 4, true},
    {"Unix", &unixNS, 1, false},    {"Win", &winNS, 1, false},
};

const int registered = [] {
    for (const Case& c : cases) {
        benchmark::RegisterBenchmark((std::string("Parse/") + c.label).c_str(), parse, c)->Iterations(numNames);
        benchmark::RegisterBenchmark((std::string("Print/") + c.label).c_str(), print, c)->Iterations(numNames);
    }
    return 0;
}();

}  // namespace

void* operator new(size_t size)
{
    newCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](size_t size)
{
    newCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}
