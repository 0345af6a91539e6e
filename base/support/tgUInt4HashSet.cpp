#include "tgUInt4HashSet.h"

namespace Tesselgrid_4 {

tgUInt4HashSet::tgUInt4HashSet() : tgKeySizedHashSet<tgUInt4, tgSTPHashPolicy>(32) {}

tgUInt4HashSet::~tgUInt4HashSet() {}

void tgUInt4HashSet::hash(tgUInt4 value, tgUInt4& first, tgUInt4& step) const
{
    const tgUInt4* t = hashArray;
    const tgUInt4 x0 = t[value & 0xFF];
    const tgUInt4 x1 = t[(value >> 8) & 0xFF];
    const tgUInt4 x2 = t[(value >> 16) & 0xFF];
    const tgUInt4 x3 = t[value >> 24];
    tgSTPHashPolicy::endHash(x0 ^ x1 ^ x2 ^ x3, x3 ^ (x0 << 3) ^ (x1 << 2) ^ (x2 << 1), size, first, step);
}

bool tgUInt4HashSet::operator==(const tgUInt4HashSet& other) const
{
    if (count != other.count) {
        return false;
    }
    tgUInt4 i = 0, j = 0;
    for (;;) {
        while (i < size && !isElement(slots[i])) {
            i++;
        }
        while (j < other.size && !isElement(other.slots[j])) {
            j++;
        }
        if (i == size || j == other.size) {
            return i == size && j == other.size;
        }
        if (slots[i++] != other.slots[j++]) {
            return false;
        }
    }
}

}  // namespace Tesselgrid_4
