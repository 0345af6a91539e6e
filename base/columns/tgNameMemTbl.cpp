#include "tgNameMemTbl.h"

#include <cstdio>
#include <memory>

#include "tgBaseMsgs.h"
#include "tgBaseTbl.h"
#include "tgDatabaseStrings.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgName.h"
#include "tgNameTbl.h"
#include "tgNativeNS.h"
#include "tgStringNameMemTbl.h"

namespace Tesselgrid_4 {

namespace {

const tgNativeNS& nativeNS()
{
    static const tgNativeNS ns;
    return ns;
}

// The text of automatic name number n: the prefix, then n in decimal.
struct AutoText {
    char text[64];
    AutoText(const char* prefix, tgUInt4 n) { std::snprintf(text, sizeof(text), "%s%u", prefix ? prefix : "", n); }
};

// The name-table entry of a plain reference; 0xFFFFFFFF (refused by the
// name table) for any other cell.
tgInternalNameRef plainRef(tgUInt4 cell)
{
    return tgInternalNameRef(tgNameAuto::isPlain(cell) ? cell >> 1 : tgNullIndex);
}

}  // namespace

// ---------------------------------------------------------------------------
// tgNameHashTbl

tgNameHashTbl::tgNameHashTbl(const tgNameTbl& tbl, const tgGenericIndexTbl<unsigned int>& cells, unsigned int size)
    : tgRowProbing<tgBaseNameHashTbl>(tbl, size), cells(cells)
{
}

tgNameHashTbl::~tgNameHashTbl() {}

tgUInt8 tgNameHashTbl::calcVMSize() const { return tgBaseNameHashTbl::calcVMSize() + 8; }

void tgNameHashTbl::hash(unsigned int entry, tgUInt4& slot, tgUInt4& step) const
{
    const tgUInt4 c = cells.get(entry);
    if (tgNameAuto::isPlain(c)) {
        tgBaseNameHashTbl::hash(nameTbl, c >> 1, slot, step);
        return;
    }
    tgUInt4 h1 = 0, h2 = 0;
    if (tgNameAuto::isAuto(c)) {
        tgNameAuto::hashValue(tgNameAuto::number(c), h1, h2);
    }
    tgSTPHashPolicy::endHash(h1, h2, size, slot, step);
}

tgUInt4 tgNameHashTbl::findAutoName(tgUInt4 number) const
{
    tgUInt4 h1, h2;
    tgNameAuto::hashValue(number, h1, h2);
    const tgUInt4 cell = tgNameAuto::make(number);
    return probeRows(h1, h2, [&](tgUInt4 row) { return cells.get(row) == cell; });
}

int tgNameHashTbl::compareScalar(tgUInt4 row, const tgScalarName& name) const
{
    const tgUInt4 e = plainEntry(row);
    return e != tgNullIndex && nameTbl.isEqual(tgInternalNameRef(e), name);
}

int tgNameHashTbl::compareVector(tgUInt4 row, const tgNameBase& name, tgUInt4 start, tgUInt4 stop, tgUInt4 step) const
{
    const tgUInt4 e = plainEntry(row);
    return e != tgNullIndex && nameTbl.isEqual(tgInternalNameRef(e), name, start, stop, step);
}

int tgNameHashTbl::compareVectorBit(tgUInt4 row, const tgNameBase& name, tgUInt4 bit) const
{
    const tgUInt4 e = plainEntry(row);
    return e != tgNullIndex && nameTbl.isEqual(tgInternalNameRef(e), name, bit);
}

int tgNameHashTbl::compareBundle(tgUInt4 row, const tgBundleName& name) const
{
    const tgUInt4 e = plainEntry(row);
    return e != tgNullIndex && nameTbl.isEqual(tgInternalNameRef(e), name);
}

int tgNameHashTbl::compareNames(tgUInt4 row, const tgNameTbl& other, tgUInt4 otherEntry) const
{
    const tgUInt4 e = plainEntry(row);
    return e != tgNullIndex && nameTbl.isEqual(tgInternalNameRef(e), other, tgInternalNameRef(otherEntry));
}

int tgNameHashTbl::compareScalarMem(tgUInt4 row, const tgNameMem& mem) const
{
    const tgUInt4 e = plainEntry(row);
    return e != tgNullIndex && nameTbl.isEqual(tgInternalNameRef(e), mem);
}

int tgNameHashTbl::compareVectorMem(tgUInt4 row, const tgNameMem& mem, tgUInt4 start, tgUInt4 stop,
                                    tgUInt4 step) const
{
    const tgUInt4 e = plainEntry(row);
    return e != tgNullIndex && nameTbl.isEqual(tgInternalNameRef(e), mem, start, stop, step);
}

int tgNameHashTbl::compareVectorBitMem(tgUInt4 row, const tgNameMem& mem, tgUInt4 bit) const
{
    const tgUInt4 e = plainEntry(row);
    return e != tgNullIndex && nameTbl.isEqual(tgInternalNameRef(e), mem, bit);
}

// ---------------------------------------------------------------------------
// tgNameMemTbl

tgNameMemTbl::tgNameMemTbl(const tgString& prefix, tgDatabase* db)
    : prefix(prefix), prefixLength(prefix.getLength()), foreignCount(0), hashTbl(nullptr), counter(tgNullIndex),
      db(db), names(nullptr)
{
    if (db) {
        tgDatabaseStrings::registerNameAccessor(db, this);
    }
}

void tgNameMemTbl::countNameRef(tgNameTbl* t)
{
    visitOwnerTbl(*this, [&](tgUInt4 i) { countName(t, get(i)); });
}

void tgNameMemTbl::postNameCompression(tgNameTbl* t)
{
    visitOwnerTbl(*this, [&](tgUInt4 i) {
        const tgUInt4 c = get(i);
        const tgUInt4 n = mapName(t, c);
        if (n != c) {
            set(i, n);
        }
    });
    destroyHashTbl();
}

tgNameMemTbl::~tgNameMemTbl() { delete hashTbl; }

void tgNameMemTbl::setNameTbl(tgNameTbl* tbl)
{
    if (tbl != names) {
        destroyHashTbl();
        names = tbl;
    }
}

tgNameTbl& tgNameMemTbl::nameTbl() const
{
    if (!names) {
        tgNameTbl::throwError(tgcInvalidNameTblIndex);
    }
    return *names;
}

bool tgNameMemTbl::isLive(tgUInt4 i) const { return tgIsLiveEntry(owner, i); }

void tgNameMemTbl::initDynamicData()
{
    if (holdsData() && !hashTbl && names) {
        initHashTbl();
    }
}

void tgNameMemTbl::initHashTbl(tgUInt4 skip) const
{
    tgNameTbl& nt = nameTbl();
    destroyHashTbl();
    const tgUInt4 n = holdsData() ? getOwnerCount() : 0;
    tgUInt4 found = 0;
    for (tgUInt4 i = 0; i < n; i++) {
        if (i != skip && isLive(i) && tgNameAuto::isHashed(get(i), i) && isFindable(i)) {
            found++;
        }
    }
    tgUInt4 size = 32;
    while (size < 0x80000000u && size < 2 * tgUInt8(found)) {
        size *= 2;
    }
    std::unique_ptr<tgNameHashTbl> h(newHashTbl(nt, size));
    for (tgUInt4 i = 0; i < n; i++) {
        if (i != skip && isLive(i) && tgNameAuto::isHashed(get(i), i) && isFindable(i)) {
            h->add(i);
        }
    }
    hashTbl = h.release();
    counter = tgNullIndex;
}

tgNameHashTbl* tgNameMemTbl::newHashTbl(const tgNameTbl& nt, tgUInt4 size) const
{
    return new tgNameHashTbl(nt, tbl, size);
}

void tgNameMemTbl::destroyHashTbl() const
{
    delete hashTbl;
    hashTbl = nullptr;
}

tgNameHashTbl& tgNameMemTbl::ensureHashTbl() const
{
    if (!hashTbl) {
        initHashTbl();
    }
    return *hashTbl;
}

bool tgNameMemTbl::getAutoNumber(const tgString& prefix, tgUInt4 prefixLength, const tgScalarName& name,
                                 tgUInt4& number)
{
    return prefixLength != 0 && name.getNumMembers() == 1 && name[0].getCaseFlag() != 0 &&
           tgStringNameMemTbl::hasAutoNameSyntax(prefix, prefixLength, name[0].getText(), number);
}

tgUInt4 tgNameMemTbl::findScalar(const tgScalarName* scalar, tgUInt4 number, bool isAuto) const
{
    if (isAuto) {
        return holdsOwnAuto(number) ? number : ensureHashTbl().findAutoName(number);
    }
    return ensureHashTbl().find(*scalar);
}

tgUInt4 tgNameMemTbl::find(const tgName& name) const
{
    tgUInt4 n = 0;
    if (const tgScalarName* s = name.getScalar()) {
        return findScalar(s, n, getAutoNumber(prefix, prefixLength, *s, n));
    }
    return ensureHashTbl().find(name);
}

tgUInt4 tgNameMemTbl::find(const tgSimpleName& name) const
{
    tgUInt4 n = 0;
    if (const tgScalarName* s = name.getScalar()) {
        return findScalar(s, n, getAutoNumber(prefix, prefixLength, *s, n));
    }
    return ensureHashTbl().find(name);
}

tgNameRef tgNameMemTbl::validateName(const tgSimpleName& name) const
{
    tgUInt4 n = 0;
    const tgScalarName* s = name.getScalar();
    if (s && getAutoNumber(prefix, prefixLength, *s, n)) {
        if (holdsOwnAuto(n) || ensureHashTbl().findAutoName(n) != tgNullIndex) {
            return tgNameRef();
        }
        return tgNameRef(tgNameAuto::make(n));
    }
    if (ensureHashTbl().find(name) != tgNullIndex) {
        return tgNameRef();
    }
    const tgInternalNameRef r = nameTbl().add(name);
    return r.isNone() ? tgNameRef() : tgNameRef(2 * r.getValue());
}

tgNameRef tgNameMemTbl::createName(const tgScalarName& name)
{
    const tgInternalNameRef r = nameTbl().add(name);
    return r.isNone() ? tgNameRef() : tgNameRef(2 * r.getValue());
}

tgNameRef tgNameMemTbl::createAutoName(tgUInt4 index)
{
    if (foreignCount == 0) {
        return tgNameRef(tgNameAuto::make(index));
    }
    if (!hashTbl) {
        initHashTbl(index);
    }
    if (hashTbl->findAutoName(index) == tgNullIndex) {
        return tgNameRef(tgNameAuto::make(index));
    }
    const tgUInt4 c = tgNameAuto::nextFree(counter, [&](tgUInt4 k) {
        return holdsOwnAuto(k) || ensureHashTbl().findAutoName(k) != tgNullIndex;
    });
    return tgNameRef(tgNameAuto::make(c));
}

void tgNameMemTbl::add(tgUInt4 index, tgNameRef ref)
{
    const tgUInt4 c = ref.getValue();
    set(index, c);
    if (tgNameAuto::isOwn(c, index)) {
        return;
    }
    if (tgNameAuto::isAuto(c)) {
        foreignCount++;
    }
    if (!tgNameAuto::isNone(c) && hashTbl && isFindable(index)) {
        hashTbl->add(index);
    }
}

void tgNameMemTbl::remove(tgUInt4 index)
{
    const tgUInt4 c = get(index);
    if (tgNameAuto::isOwn(c, index)) {
        return;
    }
    if (tgNameAuto::isAuto(c)) {
        foreignCount--;
    }
    if (!tgNameAuto::isNone(c) && hashTbl && isFindable(index)) {
        hashTbl->remove(index);
    }
}

void tgNameMemTbl::moveDown(tgUInt4 from, tgUInt4 to)
{
    const tgUInt4 c = get(from);
    tgIndexBaseMemTbl::moveDown(from, to);
    foreignCount += tgNameAuto::moveDownDelta(c, from, to);
}

void tgNameMemTbl::getName(tgUInt4 index, tgSimpleName& name) const
{
    const tgUInt4 c = get(index);
    if (tgNameAuto::isAuto(c)) {
        name.init(nativeNS(), AutoText(prefix, tgNameAuto::number(c)).text);
        return;
    }
    nameTbl().get(plainRef(c), name);
}

void tgNameMemTbl::getName(tgUInt4 index, tgName& name) const
{
    getName(tgNameRef(get(index)), names, prefix, name);
}

void tgNameMemTbl::getName(tgUInt4 index, tgScalarName& name) const
{
    const tgUInt4 c = get(index);
    if (tgNameAuto::isAuto(c)) {
        name.init(nativeNS(), AutoText(prefix, tgNameAuto::number(c)).text);
        return;
    }
    nameTbl().get(plainRef(c), name);
}

void tgNameMemTbl::getName(tgUInt4 index, tgVectorName& name) const { nameTbl().get(plainRef(get(index)), name); }

void tgNameMemTbl::getName(tgUInt4 index, tgVectorBitName& name) const { nameTbl().get(plainRef(get(index)), name); }

void tgNameMemTbl::getName(tgUInt4 index, tgBundleName& name) const { nameTbl().get(plainRef(get(index)), name); }

void tgNameMemTbl::getName(tgUInt4 index, const tgNameSpace& ns, tgString& out) const
{
    getName(tgNameRef(get(index)), names, prefix, ns, out);
}

void tgNameMemTbl::getName(tgNameRef ref, tgNameTbl* tbl, const char* prefix, tgName& name)
{
    const tgUInt4 c = ref.getValue();
    if (tgNameAuto::isAuto(c)) {
        name.init(nativeNS(), AutoText(prefix, tgNameAuto::number(c)).text);
        return;
    }
    if (!tbl) {
        tgNameTbl::throwError(tgcInvalidNameTblIndex);
    }
    tbl->get(plainRef(c), name);
}

void tgNameMemTbl::getName(tgNameRef ref, tgNameTbl* tbl, const char* prefix, const tgNameSpace& ns, tgString& out)
{
    const tgUInt4 c = ref.getValue();
    if (tgNameAuto::isAuto(c)) {
        unsigned pos = 0;
        out = "";
        ns.getMember(AutoText(prefix, tgNameAuto::number(c)).text, 1, out, pos, 0);
        return;
    }
    if (!tbl) {
        tgNameTbl::throwError(tgcInvalidNameTblIndex);
    }
    tbl->get(plainRef(c), ns, out);
}

tgNameRef tgNameMemTbl::mapNameRef(tgNameTbl* to, tgNameTbl* from, tgNameRef ref)
{
    // Automatic names mean the same in every database.
    if (to == from || !tgNameAuto::isPlain(ref.getValue())) {
        return tgNameAuto::isNone(ref.getValue()) ? tgNameRef() : ref;
    }
    const tgInternalNameRef r = to->find(*from, tgInternalNameRef(ref.getValue() >> 1));
    return r.isNone() ? tgNameRef() : tgNameRef(2 * r.getValue());
}

void tgNameMemTbl::recount()
{
    foreignCount = 0;
    const tgUInt4 n = holdsData() ? getOwnerCount() : 0;
    for (tgUInt4 i = 0; i < n; i++) {
        const tgUInt4 c = get(i);
        if (tgNameAuto::isAuto(c) && !tgNameAuto::isOwn(c, i)) {
            foreignCount++;
        }
    }
}

void tgNameMemTbl::write(tgLongMapMemoryLoc& loc)
{
    tgIndexBaseMemTbl::write(loc);
    tgWriteForeignCount(loc, getOwnerCount(), foreignCount);
}

void tgNameMemTbl::read(tgLongMapMemoryLoc& loc)
{
    destroyHashTbl();
    tgIndexBaseMemTbl::read(loc);
    foreignCount = tgReadForeignCount(loc, getOwnerCount());
}

tgUInt8 tgNameMemTbl::calcDiskSize() const { return tgIndexBaseMemTbl::calcDiskSize() + 4; }

tgUInt8 tgNameMemTbl::calcVMSize() const
{
    return tgIndexBaseMemTbl::calcVMSize() + (sizeof(*this) - sizeof(tgIndexBaseMemTbl)) + prefix.getSize() +
           (hashTbl ? hashTbl->calcVMSize() : 0);
}

// ---------------------------------------------------------------------------
// tgInternalNameMemTbl

tgInternalNameMemTbl::~tgInternalNameMemTbl() {}

void tgInternalNameMemTbl::write(tgLongMapMemoryLoc& loc) { tgIndexBaseMemTbl::write(loc); }

void tgInternalNameMemTbl::read(tgLongMapMemoryLoc& loc)
{
    destroyHashTbl();
    tgIndexBaseMemTbl::read(loc);
    // The bare form keeps no count: without it createAutoName would hand out
    // numbers that foreign-numbered cells already use.
    recount();
}

tgUInt8 tgInternalNameMemTbl::calcDiskSize() const { return tgIndexBaseMemTbl::calcDiskSize(); }

// ---------------------------------------------------------------------------
// tgInternalNameRefMemTbl, tgInternalNameRefTbl

tgInternalNameRefMemTbl::tgInternalNameRefMemTbl(tgDatabase* db) : db(db)
{
    if (db) {
        tgDatabaseStrings::registerNameAccessor(db, this);
    }
}

tgInternalNameRefMemTbl::~tgInternalNameRefMemTbl() {}

void tgInternalNameRefMemTbl::countNameRef(tgNameTbl* t)
{
    visitOwnerTbl(*this, [&](tgUInt4 i) { countInternalName(t, get(i)); });
}

void tgInternalNameRefMemTbl::postNameCompression(tgNameTbl* t)
{
    visitOwnerTbl(*this, [&](tgUInt4 i) {
        const tgUInt4 c = get(i);
        const tgUInt4 n = mapInternalName(t, c);
        if (n != c) {
            set(i, n);
        }
    });
}

tgInternalNameRefTbl::tgInternalNameRefTbl(tgDatabase* db) : db(db)
{
    if (db) {
        tgDatabaseStrings::registerNameAccessor(db, this);
    }
}

tgInternalNameRefTbl::tgInternalNameRefTbl(tgNameAccessor&) : db(nullptr) {}

tgInternalNameRefTbl::~tgInternalNameRefTbl() {}

void tgInternalNameRefTbl::countNameRef(tgNameTbl* t)
{
    const tgUInt4 n = cells.getSize();
    for (tgUInt4 i = 0; i < n; i++) {
        countName(t, cells.get(i));
    }
}

void tgInternalNameRefTbl::postNameCompression(tgNameTbl* t)
{
    const tgUInt4 n = cells.getSize();
    for (tgUInt4 i = 0; i < n; i++) {
        const tgUInt4 c = cells.get(i);
        const tgUInt4 m = mapName(t, c);
        if (m != c) {
            cells.set(i, m);
        }
    }
}

void tgInternalNameRefTbl::read(tgLongMapMemoryLoc& loc, tgUInt4 count)
{
    if (count > cells.getSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    cells.read(loc, count);
}

void tgInternalNameRefTbl::write(tgLongMapMemoryLoc& loc, tgUInt4 count)
{
    if (count > cells.getSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    cells.write(loc, count);
}

}  // namespace Tesselgrid_4
