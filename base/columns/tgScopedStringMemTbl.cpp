#include "tgScopedStringMemTbl.h"

#include "tgStringTbl.h"

namespace Tesselgrid_4 {

// ---------------------------------------------------------------------------
// tgScopedStringHashTbl

tgScopedStringHashTbl::tgScopedStringHashTbl(const tgStringTbl& strings,
                                             const tgGenericLongIndexTbl<unsigned int>& cells,
                                             const tgScopedStringMemTbl* owner, tgUInt4 size)
    : tgStringNameHashTbl(strings, cells, size), owner(owner)
{
}

tgScopedStringHashTbl::~tgScopedStringHashTbl() {}

void tgScopedStringHashTbl::hashCell(tgUInt4 scope, tgUInt8 cell, tgUInt4& h1, tgUInt4& h2)
{
    tgStringNameAuto::hashValue(scope, h1, h2);
    tgUInt4 a1, a2;
    if (tgStringNameAuto::isAuto(cell)) {
        tgStringNameAuto::hashValue(tgStringNameAuto::number(cell), a1, a2);
        h1 ^= a1;
        h2 ^= a2;
    } else if (tgStringNameAuto::isPlain(cell)) {
        const tgUInt8 offset = cell >> 1;
        tgStringNameAuto::hashValue(tgUInt4(offset), a1, a2);
        h1 ^= a1;
        h2 ^= a2;
        tgStringNameAuto::hashValue(tgUInt4(offset >> 32), a1, a2);
        h1 ^= a1;
        h2 ^= a2;
    }
}

void tgScopedStringHashTbl::hash(unsigned int entry, tgUInt4& slot, tgUInt4& step) const
{
    tgUInt4 h1, h2;
    hashCell(owner->getScope(entry), cells.get(entry), h1, h2);
    tgSTPHashPolicy::endHash(h1, h2, size, slot, step);
}

bool tgScopedStringHashTbl::compare(unsigned int entry, const void* key) const
{
    const Key& k = *static_cast<const Key*>(key);
    return cells.get(entry) == k.ref && owner->getScope(entry) == k.scope;
}

tgUInt4 tgScopedStringHashTbl::find(tgUInt4 scope, const tgString& text) const
{
    const tgStringRef offset = strings.find(text);
    if (offset.getValue() >= tgStringTbl::firstNoneRef) {
        return tgNullIndex;
    }
    const Key key = {scope, 2 * offset.getValue()};
    tgUInt4 h1, h2;
    hashCell(scope, key.ref, h1, h2);
    return probeRows(h1, h2, [&](tgUInt4 row) { return compare(row, &key); });
}

tgUInt4 tgScopedStringHashTbl::findAutoName(tgUInt4 scope, tgUInt4 number) const
{
    const Key key = {scope, tgStringNameAuto::make(number)};
    tgUInt4 h1, h2;
    hashCell(scope, key.ref, h1, h2);
    return probeRows(h1, h2, [&](tgUInt4 row) { return compare(row, &key); });
}

// ---------------------------------------------------------------------------
// tgScopedStringMemTbl

tgScopedStringMemTbl::~tgScopedStringMemTbl()
{
    // The hash asks this table for scopes: drop it while this part exists.
    destroyHashTbl();
}

tgStringNameHashTbl* tgScopedStringMemTbl::newHashTbl(const tgStringTbl& st, tgUInt4 size) const
{
    return new tgScopedStringHashTbl(st, tbl, this, size);
}

tgScopedStringHashTbl& tgScopedStringMemTbl::getScopedHashTbl() const
{
    return static_cast<tgScopedStringHashTbl&>(ensureHashTbl());
}

tgStringNameRef tgScopedStringMemTbl::createAutoName(tgUInt4 scope, tgUInt4 index)
{
    if (foreignCount == 0) {
        return tgStringNameRef(tgStringNameAuto::make(index));
    }
    if (!hashTbl) {
        initHashTbl(index);
    }
    if (getScopedHashTbl().findAutoName(scope, index) == tgNullIndex) {
        return tgStringNameRef(tgStringNameAuto::make(index));
    }
    const tgUInt4 c = tgStringNameAuto::nextFree(counter, [&](tgUInt4 k) {
        return (holdsOwnAuto(k) && getScope(k) == scope) || getScopedHashTbl().findAutoName(scope, k) != tgNullIndex;
    });
    return tgStringNameRef(tgStringNameAuto::make(c));
}

}  // namespace Tesselgrid_4
