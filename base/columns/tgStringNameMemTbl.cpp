#include "tgStringNameMemTbl.h"

#include <cstdio>
#include <memory>

#include "tgBaseMsgs.h"
#include "tgDatabaseStrings.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

// ---------------------------------------------------------------------------
// tgStringNameHashTbl

tgStringNameHashTbl::~tgStringNameHashTbl() {}

void tgStringNameHashTbl::hash(unsigned int entry, tgUInt4& slot, tgUInt4& step) const
{
    const tgUInt8 c = cells.get(entry);
    if (tgStringNameAuto::isPlain(c)) {
        doHash(c >> 1, slot, step);
        return;
    }
    tgUInt4 h1 = 0, h2 = 0;
    if (tgStringNameAuto::isAuto(c)) {
        tgStringNameAuto::hashValue(tgStringNameAuto::number(c), h1, h2);
    }
    tgSTPHashPolicy::endHash(h1, h2, size, slot, step);
}

bool tgStringNameHashTbl::compare(unsigned int entry, const void* key) const
{
    const tgUInt8 c = cells.get(entry);
    return tgStringNameAuto::isPlain(c) && doCompare(c >> 1, key);
}

tgUInt4 tgStringNameHashTbl::findAutoName(tgUInt4 number) const
{
    tgUInt4 h1, h2;
    tgStringNameAuto::hashValue(number, h1, h2);
    const tgUInt8 cell = tgStringNameAuto::make(number);
    return probeRows(h1, h2, [&](tgUInt4 row) { return cells.get(row) == cell; });
}

// ---------------------------------------------------------------------------
// tgStringNameMemTbl

tgStringNameMemTbl::tgStringNameMemTbl(const tgString& prefix, tgDatabase* db)
    : prefix(prefix), prefixLength(prefix.getLength()), foreignCount(0), hashTbl(nullptr), counter(tgNullIndex),
      db(db), strings(nullptr)
{
    if (db) {
        tgDatabaseStrings::registerStringAccessor(db, this);
    }
}

void tgStringNameMemTbl::countStringRef(tgStringTbl* t)
{
    visitOwnerTbl(*this, [&](tgUInt4 i) { countStringName(t, get(i)); });
}

void tgStringNameMemTbl::postStringCompression(tgStringTbl* t)
{
    visitOwnerTbl(*this, [&](tgUInt4 i) {
        const tgUInt8 c = get(i);
        const tgUInt8 n = mapStringName(t, c);
        if (n != c) {
            set(i, n);
        }
    });
    // Scoped hashes place entries by their cell values.
    destroyHashTbl();
}

void tgStringNameMemTbl::adjustStringRef(tgStringTbl*)
{
    visitOwnerTbl(*this, [&](tgUInt4 i) {
        const tgUInt8 c = get(i);
        if (namesStringName(c)) {
            set(i, c);
        }
    });
}

tgStringNameMemTbl::~tgStringNameMemTbl() { delete hashTbl; }

bool tgStringNameMemTbl::hasAutoNameSyntax(const tgString& prefix, tgUInt4 length, const tgString& text,
                                           tgUInt4& number)
{
    const char* t = text.getData();
    const char* p = prefix.getData();
    for (tgUInt4 i = 0; i < length; i++) {
        if (t[i] == '\0' || t[i] != p[i]) {
            return false;
        }
    }
    t += length;
    if (*t < '0' || *t > '9' || (t[0] == '0' && t[1] != '\0')) {
        return false;
    }
    tgUInt8 v = 0;
    for (; *t; ++t) {
        if (*t < '0' || *t > '9') {
            return false;
        }
        v = v * 10 + tgUInt8(*t - '0');
        if (v > tgStringNameAuto::maxNumber) {
            return false;
        }
    }
    number = tgUInt4(v);
    return true;
}

void tgStringNameMemTbl::setStringTbl(tgStringTbl* tbl)
{
    if (tbl != strings) {
        destroyHashTbl();
        strings = tbl;
    }
}

tgStringTbl& tgStringNameMemTbl::stringTbl() const
{
    if (!strings) {
        tgStringTbl::throwError(tgcInvalidStringIndex);
    }
    return *strings;
}

bool tgStringNameMemTbl::isLive(tgUInt4 i) const { return tgIsLiveEntry(owner, i); }

void tgStringNameMemTbl::initDynamicData()
{
    if (holdsData() && !hashTbl && strings) {
        initHashTbl();
    }
}

void tgStringNameMemTbl::initHashTbl(tgUInt4 skip) const
{
    const tgStringTbl& st = stringTbl();
    destroyHashTbl();
    std::unique_ptr<tgStringNameHashTbl> h(newHashTbl(st, 32));
    const tgUInt4 n = holdsData() ? getOwnerCount() : 0;
    for (tgUInt4 i = 0; i < n; i++) {
        if (isHashedEntry(i, skip)) {
            h->add(i);
        }
    }
    hashTbl = h.release();
    counter = tgNullIndex;
}

tgStringNameHashTbl* tgStringNameMemTbl::newHashTbl(const tgStringTbl& st, tgUInt4 size) const
{
    return new tgStringNameHashTbl(st, tbl, size);
}

void tgStringNameMemTbl::destroyHashTbl() const
{
    delete hashTbl;
    hashTbl = nullptr;
}

tgStringNameHashTbl& tgStringNameMemTbl::ensureHashTbl() const
{
    if (!hashTbl) {
        initHashTbl();
    }
    return *hashTbl;
}

tgStringRef tgStringNameMemTbl::getName(tgUInt4 index) const
{
    const tgUInt8 c = get(index);
    return tgStringNameAuto::isPlain(c) ? tgStringRef(c >> 1) : tgStringRef();
}

void tgStringNameMemTbl::getName(tgUInt4 index, tgString& out) const
{
    const tgUInt8 c = get(index);
    if (tgStringNameAuto::isAuto(c)) {
        char text[64];
        std::snprintf(text, sizeof(text), "%s%u", prefix.getData(), tgStringNameAuto::number(c));
        out = text;
        return;
    }
    if (!tgStringNameAuto::isPlain(c)) {
        tgStringTbl::throwError(tgcInvalidStringIndex);
    }
    out = stringTbl().getText(c >> 1);
}

tgUInt4 tgStringNameMemTbl::find(const tgString& text) const
{
    tgUInt4 n = 0;
    if (hasAutoNameSyntax(prefix, prefixLength, text, n)) {
        return holdsOwnAuto(n) ? n : ensureHashTbl().findAutoName(n);
    }
    return ensureHashTbl().find(text);
}

tgStringNameRef tgStringNameMemTbl::validateName(const tgString& text) const
{
    tgUInt4 n = 0;
    if (hasAutoNameSyntax(prefix, prefixLength, text, n)) {
        if (holdsOwnAuto(n) || ensureHashTbl().findAutoName(n) != tgNullIndex) {
            return tgStringNameRef();
        }
        return tgStringNameRef(tgStringNameAuto::make(n));
    }
    if (ensureHashTbl().find(text) != tgNullIndex) {
        return tgStringNameRef();
    }
    const tgStringRef r = stringTbl().add(text);
    return r.getValue() >= tgStringTbl::firstNoneRef ? tgStringNameRef() : tgStringNameRef(2 * r.getValue());
}

tgStringNameRef tgStringNameMemTbl::createAutoName(tgUInt4 index, int search)
{
    return search ? createAutoName(index) : tgStringNameRef(tgStringNameAuto::make(index));
}

tgStringNameRef tgStringNameMemTbl::createAutoName(tgUInt4 index)
{
    if (foreignCount == 0) {
        return tgStringNameRef(tgStringNameAuto::make(index));
    }
    if (!hashTbl) {
        initHashTbl(index);
    }
    if (hashTbl->findAutoName(index) == tgNullIndex) {
        return tgStringNameRef(tgStringNameAuto::make(index));
    }
    const tgUInt4 c = tgStringNameAuto::nextFree(counter, [&](tgUInt4 k) {
        return holdsOwnAuto(k) || ensureHashTbl().findAutoName(k) != tgNullIndex;
    });
    return tgStringNameRef(tgStringNameAuto::make(c));
}

void tgStringNameMemTbl::add(tgUInt4 index, tgStringNameRef ref)
{
    const tgUInt8 c = ref.getValue();
    set(index, c);
    if (tgStringNameAuto::isOwn(c, index)) {
        return;
    }
    if (tgStringNameAuto::isAuto(c)) {
        foreignCount++;
    }
    if (!tgStringNameAuto::isNone(c) && hashTbl && isFindable(index)) {
        hashTbl->add(index);
    }
}

void tgStringNameMemTbl::remove(tgUInt4 index)
{
    const tgUInt8 c = get(index);
    if (tgStringNameAuto::isOwn(c, index)) {
        return;
    }
    if (tgStringNameAuto::isAuto(c)) {
        foreignCount--;
    }
    if (!tgStringNameAuto::isNone(c) && hashTbl && isFindable(index)) {
        hashTbl->remove(index);
    }
}

void tgStringNameMemTbl::moveDown(tgUInt4 from, tgUInt4 to)
{
    const tgUInt8 c = get(from);
    tgLongIndexBaseMemTbl::moveDown(from, to);
    foreignCount += tgStringNameAuto::moveDownDelta(c, from, to);
}

void tgStringNameMemTbl::recount()
{
    foreignCount = 0;
    const tgUInt4 n = holdsData() ? getOwnerCount() : 0;
    for (tgUInt4 i = 0; i < n; i++) {
        const tgUInt8 c = get(i);
        if (tgStringNameAuto::isAuto(c) && !tgStringNameAuto::isOwn(c, i)) {
            foreignCount++;
        }
    }
}

void tgStringNameMemTbl::write(tgLongMapMemoryLoc& loc)
{
    tgLongIndexBaseMemTbl::write(loc);
    tgWriteForeignCount(loc, getOwnerCount(), foreignCount);
}

void tgStringNameMemTbl::read(tgLongMapMemoryLoc& loc)
{
    destroyHashTbl();
    tgLongIndexBaseMemTbl::read(loc);
    foreignCount = tgReadForeignCount(loc, getOwnerCount());
}

tgUInt8 tgStringNameMemTbl::calcDiskSize() const { return tgLongIndexBaseMemTbl::calcDiskSize() + 4; }

tgUInt8 tgStringNameMemTbl::calcVMSize() const
{
    return tgLongIndexBaseMemTbl::calcVMSize() + (sizeof(*this) - sizeof(tgLongIndexBaseMemTbl)) +
           prefix.getSize() + (hashTbl ? hashTbl->calcVMSize() : 0);
}

// ---------------------------------------------------------------------------
// tgInternalStringNameMemTbl

tgInternalStringNameMemTbl::~tgInternalStringNameMemTbl() {}

void tgInternalStringNameMemTbl::write(tgLongMapMemoryLoc& loc) { tgLongIndexBaseMemTbl::write(loc); }

void tgInternalStringNameMemTbl::read(tgLongMapMemoryLoc& loc)
{
    destroyHashTbl();
    tgLongIndexBaseMemTbl::read(loc);
    // The bare form keeps no count (see tgInternalNameMemTbl::read).
    recount();
}

tgUInt8 tgInternalStringNameMemTbl::calcDiskSize() const { return tgLongIndexBaseMemTbl::calcDiskSize(); }

}  // namespace Tesselgrid_4
