#include "tgStringValueHashTbl.h"

#include <cstring>

#include "tgMemory.h"
#include "tgString.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

tgStringValueHashTbl::tgStringValueHashTbl(tgStringTbl& stringTbl, tgUInt4 numSlots)
    : tgHashTbl(numSlots), strings(stringTbl), values(nullptr)
{
    // On failure the base's destructor releases the slot array.
    values = static_cast<tgUInt4*>(tgMemory::get(sizeof(tgUInt4) * size));
    std::memset(values, 0, sizeof(tgUInt4) * size);
}

tgStringValueHashTbl::~tgStringValueHashTbl()
{
    tgMemory::free(values);
}

void tgStringValueHashTbl::hashText(const char* text, tgUInt4 tblSize, tgUInt4& slot, tgUInt4& step)
{
    tgUInt4 h1 = 0;
    tgUInt4 h2 = 0;
    for (const char* p = text; *p; p++) {
        tgUInt4 c = static_cast<tgUInt4>(static_cast<tgInt4>(static_cast<signed char>(*p)));
        h1 = 1973u * h1 + 1446209u * c;
        h2 = 733u * h2 + 1446209u * c;
    }
    tgSTPHashPolicy::endHash(h1, h2, tblSize, slot, step);
}

void tgStringValueHashTbl::hash(unsigned long long key, tgUInt4& slot, tgUInt4& step) const
{
    hashText(strings.getText(key), size, slot, step);
}

bool tgStringValueHashTbl::compare(unsigned long long key, const void* name) const
{
    return std::strcmp(strings.getText(key), static_cast<const tgString*>(name)->getData()) == 0;
}

void tgStringValueHashTbl::resize(tgUInt4 numSlots)
{
    tgUInt4 n = roundSize(numSlots);
    unsigned long long* freshSlots = newSlots(n);
    tgUInt4* freshValues = nullptr;
    try {
        freshValues = static_cast<tgUInt4*>(tgMemory::get(sizeof(tgUInt4) * n));
    } catch (...) {
        tgMemory::free(freshSlots);
        throw;
    }
    std::memset(freshValues, 0, sizeof(tgUInt4) * n);
    unsigned long long* oldSlots = slots;
    tgUInt4* oldValues = values;
    tgUInt4 oldSize = size;
    slots = freshSlots;
    values = freshValues;
    size = n;
    deleted = 0;
    for (tgUInt4 i = 0; i < oldSize; i++) {
        unsigned long long key = oldSlots[i];
        if (!isElement(key)) {
            continue;
        }
        tgUInt4 slot;
        tgUInt4 firstDeleted;
        getLocation(key, slot, firstDeleted);
        slots[slot] = key;
        values[slot] = oldValues[i];
    }
    tgMemory::free(oldSlots);
    tgMemory::free(oldValues);
}

tgUInt8 tgStringValueHashTbl::calcVMSize() const
{
    return sizeof(*this) + tgUInt8(size) * (sizeof(unsigned long long) + sizeof(tgUInt4));
}

tgUInt4 tgStringValueHashTbl::find(const tgString& name) const
{
    tgUInt4 slot;
    tgUInt4 step;
    hashText(name.getData(), size, slot, step);
    tgUInt4 at = lookupSlot(slot, step, &name);
    return at == tgNullIndex ? tgNullIndex : values[at];
}

}  // namespace Tesselgrid_4
