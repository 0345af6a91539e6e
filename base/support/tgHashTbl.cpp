#include "tgHashTbl.h"

#include <array>

namespace Tesselgrid_4 {

namespace {

// The byte tables are filled at compile time from a fixed 64-bit mixer, so
// they are identical in every build and ready before any static initialiser.
constexpr tgUInt8 mix64(tgUInt8 z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::array<tgUInt4, 256> makeTable(tgUInt8 seed)
{
    std::array<tgUInt4, 256> t{};
    for (tgUInt4 i = 0; i < 256; i++) {
        t[i] = tgUInt4(mix64(seed + 0x9E3779B97F4A7C15ull * (i + 1)) >> 16);
    }
    return t;
}

}  // namespace

#define TG_HASH_TABLE(name, seed)                                   \
    namespace {                                                     \
    constexpr std::array<tgUInt4, 256> name##Values = makeTable(seed); \
    }                                                               \
    const tgUInt4 tgBaseHashTbl::name[256] = {                      \
        TG_HASH_EXPAND(name##Values)};

// 256 initialisers from a constexpr array.
#define TG_HASH_E4(a, i) a[i], a[i + 1], a[i + 2], a[i + 3]
#define TG_HASH_E16(a, i) TG_HASH_E4(a, i), TG_HASH_E4(a, i + 4), TG_HASH_E4(a, i + 8), TG_HASH_E4(a, i + 12)
#define TG_HASH_E64(a, i) TG_HASH_E16(a, i), TG_HASH_E16(a, i + 16), TG_HASH_E16(a, i + 32), TG_HASH_E16(a, i + 48)
#define TG_HASH_EXPAND(a) TG_HASH_E64(a, 0), TG_HASH_E64(a, 64), TG_HASH_E64(a, 128), TG_HASH_E64(a, 192)

TG_HASH_TABLE(hashArray, 0x7467486173680000ull)
TG_HASH_TABLE(hashArray0, 0x7467486173680001ull)
TG_HASH_TABLE(hashArray1, 0x7467486173680002ull)
TG_HASH_TABLE(hashArray2, 0x7467486173680003ull)
TG_HASH_TABLE(hashArray3, 0x7467486173680004ull)

const tgUInt4 tgSTPHashPolicy::primes[16] = {809, 811, 821, 823, 827, 829, 839, 853,
                                             857, 859, 863, 877, 881, 883, 887, 907};

tgBaseHashTbl::~tgBaseHashTbl() {}

tgUInt8HashTbl::~tgUInt8HashTbl() {}

tgUInt8 tgUInt8HashTbl::calcVMSize() const { return sizeof(*this) + tgUInt8(size) * sizeof(tgUInt4); }

void tgUInt8HashTbl::hash(tgUInt4 e, tgUInt4& slot, tgUInt4& step) const { hashKey(values[e], size, slot, step); }

bool tgUInt8HashTbl::compare(tgUInt4 e, const void* key) const
{
    return values[e] == *static_cast<const tgUInt8*>(key);
}

tgUInt4 tgUInt8HashTbl::find(tgUInt8 key) const
{
    tgUInt4 slot, step;
    hashKey(key, size, slot, step);
    return lookup(slot, step, &key);
}

}  // namespace Tesselgrid_4
