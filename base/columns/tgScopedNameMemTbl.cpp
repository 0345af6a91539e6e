#include "tgScopedNameMemTbl.h"

#include <memory>

#include "tgBaseMsgs.h"
#include "tgName.h"
#include "tgNameSpace.h"
#include "tgNameTbl.h"
#include "tgStringNameMemTbl.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

// The name hash pair of a stored entry by its kind; 0 for other kinds.
void entryPair(const tgBaseNameHashTbl& h, const tgNameTbl& tbl, tgUInt4 entry, tgUInt4& h1, tgUInt4& h2)
{
    h1 = 0;
    h2 = 0;
    switch (tbl.getKindByte(entry) & 7) {
    case tgNameTbl::scalarKind:
        h.genHashScalar(tbl, entry, h1, h2);
        break;
    case tgNameTbl::vectorBitKind:
        h.genHashVectorBit(tbl, entry, h1, h2);
        break;
    case tgNameTbl::vectorKind:
        h.genHashVector(tbl, entry, h1, h2);
        break;
    case tgNameTbl::bundleKind:
        h.genHashBundle(tbl, entry, h1, h2);
        break;
    default:
        break;
    }
}

tgUInt4 byteReversed(tgUInt4 v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

}  // namespace

// ---------------------------------------------------------------------------
// tgScopedNameHashTbl

tgScopedNameHashTbl::tgScopedNameHashTbl(const tgNameTbl& tbl, const tgGenericIndexTbl<unsigned int>& cells,
                                         const tgScopedNameMemTbl* owner, unsigned int size)
    : tgNameHashTbl(tbl, cells, size), owner(owner)
{
    owner->noteHashChange();
}

tgScopedNameHashTbl::~tgScopedNameHashTbl() {}

void tgScopedNameHashTbl::resize(tgUInt4 n)
{
    tgNameHashTbl::resize(n);
    owner->noteHashChange();
}

void tgScopedNameHashTbl::hashAuto(tgUInt4 scope, tgUInt4 n, tgUInt4& h1, tgUInt4& h2)
{
    tgNameAuto::hashValue(n ^ byteReversed(scope), h1, h2);
}

void tgScopedNameHashTbl::hash(unsigned int entry, tgUInt4& slot, tgUInt4& step) const
{
    const tgUInt4 c = cells.get(entry);
    const tgUInt4 scope = owner->getScope(entry);
    if (tgNameAuto::isPlain(c)) {
        hash(nameTbl, scope, c >> 1, slot, step);
        return;
    }
    tgUInt4 h1, h2;
    if (tgNameAuto::isAuto(c)) {
        hashAuto(scope, tgNameAuto::number(c), h1, h2);
    } else {
        hashScope(scope, h1, h2);
    }
    tgSTPHashPolicy::endHash(h1, h2, size, slot, step);
}

void tgScopedNameHashTbl::hash(const tgNameTbl& tbl, tgUInt4 scope, tgUInt4 nameIndex, tgUInt4& slot,
                               tgUInt4& step) const
{
    tgUInt4 h1, h2, s1, s2;
    entryPair(*this, tbl, nameIndex, h1, h2);
    hashScope(scope, s1, s2);
    tgSTPHashPolicy::endHash(h1 ^ s1, h2 ^ s2, size, slot, step);
}

bool tgScopedNameHashTbl::inScope(tgUInt4 row, tgUInt4 scope) const { return owner->getScope(row) == scope; }

template <class Match>
tgUInt4 tgScopedNameHashTbl::probeScoped(tgUInt4 scope, tgUInt4 h1, tgUInt4 h2, const Match& match) const
{
    tgUInt4 s1, s2;
    hashScope(scope, s1, s2);
    return probeRows(h1 ^ s1, h2 ^ s2, [&](tgUInt4 row) { return inScope(row, scope) && match(row); });
}

void tgScopedNameHashTbl::hashMem(const tgNameMem& mem, tgUInt4& h1, tgUInt4& h2)
{
    const int caseFlag = mem.getCaseFlag();
    for (const char* t = mem.getText().getData(); *t; ++t) {
        const signed char c = static_cast<signed char>(caseFlag ? *t : tgNameSpace::lowerChar(*t));
        const tgUInt4 k = tgUInt4(tgInt4(c)) * 1446209u;
        h1 = k + h1 * 1973u;
        h2 = k + h2 * 733u;
    }
}

tgUInt4 tgScopedNameHashTbl::find(tgUInt4 scope, const tgScalarName& name) const
{
    tgUInt4 h1 = 0, h2 = 0;
    genHashName(name, h1, h2);
    return probeScoped(scope, h1, h2, [&](tgUInt4 row) { return compareScalar(row, name) != 0; });
}

tgUInt4 tgScopedNameHashTbl::find(tgUInt4 scope, const tgNameBase& base, tgUInt4 bit) const
{
    tgUInt4 h1 = 0, h2 = 0;
    genHashVectorBit(bit, h1, h2);
    genHashName(base, h1, h2);
    return probeScoped(scope, h1, h2, [&](tgUInt4 row) { return compareVectorBit(row, base, bit) != 0; });
}

tgUInt4 tgScopedNameHashTbl::find(tgUInt4 scope, const tgNameBase& base, tgUInt4 start, tgUInt4 stop,
                                  tgUInt4 step) const
{
    tgUInt4 h1 = 0, h2 = 0;
    genHashVector(start, stop, step, h1, h2);
    genHashName(base, h1, h2);
    return probeScoped(scope, h1, h2,
                       [&](tgUInt4 row) { return compareVector(row, base, start, stop, step) != 0; });
}

tgUInt4 tgScopedNameHashTbl::find(tgUInt4 scope, const tgBundleName& name) const
{
    tgUInt4 h1 = 0, h2 = 0;
    genHashBundle(name, h1, h2);
    return probeScoped(scope, h1, h2, [&](tgUInt4 row) { return compareBundle(row, name) != 0; });
}

tgUInt4 tgScopedNameHashTbl::find(tgUInt4 scope, const tgSimpleName& name) const
{
    if (const tgScalarName* s = name.getScalar()) {
        return find(scope, *s);
    }
    if (const tgVectorName* v = name.getVector()) {
        return v->getStart() == v->getStop() ? find(scope, *v, v->getStart())
                                             : find(scope, *v, v->getStart(), v->getStop(), v->getStep());
    }
    if (const tgVectorBitName* b = name.getVectorBit()) {
        return find(scope, *b, b->getIndex());
    }
    return tgNullIndex;
}

tgUInt4 tgScopedNameHashTbl::find(tgUInt4 scope, const tgName& name) const
{
    if (const tgScalarName* s = name.getScalar()) {
        return find(scope, *s);
    }
    if (const tgVectorName* v = name.getVector()) {
        return v->getStart() == v->getStop() ? find(scope, *v, v->getStart())
                                             : find(scope, *v, v->getStart(), v->getStop(), v->getStep());
    }
    if (const tgVectorBitName* b = name.getVectorBit()) {
        return find(scope, *b, b->getIndex());
    }
    if (const tgBundleName* b = name.getBundle()) {
        return find(scope, *b);
    }
    return tgNullIndex;
}

tgUInt4 tgScopedNameHashTbl::find(tgUInt4 scope, const tgNameTbl& other, tgUInt4 otherIndex) const
{
    tgUInt4 h1, h2;
    entryPair(*this, other, otherIndex, h1, h2);
    return probeScoped(scope, h1, h2, [&](tgUInt4 row) { return compareNames(row, other, otherIndex) != 0; });
}

tgUInt4 tgScopedNameHashTbl::findScalarMem(tgUInt4 scope, const tgNameMem& mem) const
{
    // A scalar leaf never carries an index, so its whole text is hashed, as
    // the stored one-member scalar is.
    tgUInt4 h1 = 0, h2 = 0;
    hashMem(mem, h1, h2);
    return probeScoped(scope, h1, h2, [&](tgUInt4 row) { return compareScalarMem(row, mem) != 0; });
}

tgUInt4 tgScopedNameHashTbl::findVectorBitMem(tgUInt4 scope, const tgNameMem& mem, tgUInt4 bit) const
{
    tgUInt4 h1 = 0, h2 = 0;
    genHashVectorBit(bit, h1, h2);
    tgNameMem base;
    mem.getBaseName(base.getText());
    base.setCaseFlag(mem.getCaseFlag());
    hashMem(base, h1, h2);
    return probeScoped(scope, h1, h2, [&](tgUInt4 row) { return compareVectorBitMem(row, mem, bit) != 0; });
}

tgUInt4 tgScopedNameHashTbl::findVectorMem(tgUInt4 scope, const tgNameMem& mem, tgUInt4 start, tgUInt4 stop,
                                           tgUInt4 step) const
{
    tgUInt4 h1 = 0, h2 = 0;
    genHashVector(start, stop, step, h1, h2);
    tgNameMem base;
    mem.getBaseName(base.getText());
    base.setCaseFlag(mem.getCaseFlag());
    hashMem(base, h1, h2);
    return probeScoped(scope, h1, h2,
                       [&](tgUInt4 row) { return compareVectorMem(row, mem, start, stop, step) != 0; });
}

tgUInt4 tgScopedNameHashTbl::findAutoName(tgUInt4 scope, tgUInt4 number) const
{
    tgUInt4 h1, h2;
    hashAuto(scope, number, h1, h2);
    const tgUInt4 cell = tgNameAuto::make(number);
    return probeRows(h1, h2, [&](tgUInt4 row) { return cells.get(row) == cell && inScope(row, scope); });
}

tgUInt4 tgScopedNameHashTbl::findSlot(tgUInt4 scope, const tgScalarName& name, tgScopedNameHashTblSlotId& slot)
{
    if (count + deleted > size / 2) {
        resize(size * 4);
    }
    tgUInt4 h1 = 0, h2 = 0, s1, s2, end, firstDeleted;
    genHashName(name, h1, h2);
    hashScope(scope, s1, s2);
    const tgUInt4 row = probeRows(
        h1 ^ s1, h2 ^ s2, [&](tgUInt4 r) { return inScope(r, scope) && compareScalar(r, name) != 0; }, &end,
        &firstDeleted);
    slot.generation = owner->getHashGeneration();
    if (row != tgNullIndex) {
        slot.slot = end;
        return row;
    }
    if (firstDeleted != tgNullIndex) {
        end = firstDeleted;
        deleted--;
    }
    slots[end] = tgHashMarks<tgUInt4>::deleted();
    deleted++;
    slot.slot = end;
    return tgNullIndex;
}

// ---------------------------------------------------------------------------
// tgScopedNameMemTbl

tgScopedNameMemTbl::IndexPathMap::~IndexPathMap() {}

tgScopedNameMemTbl::tgScopedNameMemTbl(const tgString& prefix, tgDatabase* db)
    : tgNameMemTbl(prefix, db), generation(0), pathMap(nullptr)
{
}

tgScopedNameMemTbl::~tgScopedNameMemTbl()
{
    // The hash asks this table for scopes: drop it while this part exists.
    destroyHashTbl();
    delete pathMap;
}

tgNameHashTbl* tgScopedNameMemTbl::newHashTbl(const tgNameTbl& nt, tgUInt4 size) const
{
    return new tgScopedNameHashTbl(nt, tbl, this, size);
}

tgScopedNameHashTbl& tgScopedNameMemTbl::getScopedHashTbl() const
{
    return static_cast<tgScopedNameHashTbl&>(ensureHashTbl());
}

void tgScopedNameMemTbl::postNameCompression(tgNameTbl* t)
{
    tgNameMemTbl::postNameCompression(t);
    delete pathMap;
    pathMap = nullptr;
    noteHashChange();
}

tgUInt8 tgScopedNameMemTbl::calcVMSize() const
{
    return tgNameMemTbl::calcVMSize() + (sizeof(*this) - sizeof(tgNameMemTbl)) + pathText.getSize() +
           (pathMap ? pathMap->calcVMSize() : 0);
}

tgNameRef tgScopedNameMemTbl::createName(const tgName& name) { return toRef(nameTbl().add(name)); }

tgNameRef tgScopedNameMemTbl::createName(const tgBundleName& name) { return toRef(nameTbl().add(name)); }

tgNameRef tgScopedNameMemTbl::createName(const tgVectorName& name)
{
    return toRef(nameTbl().add(name, name.getStart(), name.getStop(), name.getStep()));
}

tgNameRef tgScopedNameMemTbl::createName(const tgVectorBitName& name)
{
    return toRef(nameTbl().add(name, name.getIndex()));
}

tgNameRef tgScopedNameMemTbl::createName(const tgNameBase& base, tgUInt4 bit)
{
    return toRef(nameTbl().add(base, bit));
}

tgNameRef tgScopedNameMemTbl::createName(const tgNameBase& base, tgUInt4 start, tgUInt4 stop, tgUInt4 step)
{
    return toRef(nameTbl().add(base, start, stop, step));
}

tgNameRef tgScopedNameMemTbl::createName(const long long* path, tgUInt4 count, tgNameRef last)
{
    tgNameTbl& nt = nameTbl();
    const tgUInt4 c = last.getValue();
    if (tgNameAuto::isAuto(c)) {
        pathText.format("%s%u", prefix.getData(), tgNameAuto::number(c));
        const tgStringRef leaf = nt.getStringTbl().add(pathText);
        return toRef(nt.add(path, count, leaf));
    }
    const tgInternalNameRef leaf(tgNameAuto::isPlain(c) ? c >> 1 : tgNullIndex);
    return toRef(nt.add(path, count, leaf));
}

tgUInt4 tgScopedNameMemTbl::findAutoScoped(tgUInt4 scope, tgUInt4 n) const
{
    return getScopedHashTbl().findAutoName(scope, n);
}

tgNameRef tgScopedNameMemTbl::validateName(tgUInt4 scope, const tgScalarName& name) const
{
    tgUInt4 n = 0;
    if (getAutoNumber(prefix, prefixLength, name, n)) {
        if (holdsOwnAuto(n, scope) || findAutoScoped(scope, n) != tgNullIndex) {
            return tgNameRef();
        }
        return tgNameRef(tgNameAuto::make(n));
    }
    if (getScopedHashTbl().find(scope, name) != tgNullIndex) {
        return tgNameRef();
    }
    return toRef(nameTbl().add(name));
}

tgUInt4 tgScopedNameMemTbl::find(tgUInt4 scope, const tgName& name) const
{
    tgUInt4 n = 0;
    const tgScalarName* s = name.getScalar();
    if (s && getAutoNumber(prefix, prefixLength, *s, n)) {
        return holdsOwnAuto(n, scope) ? n : findAutoScoped(scope, n);
    }
    return getScopedHashTbl().find(scope, name);
}

tgUInt4 tgScopedNameMemTbl::find(tgUInt4 scope, const tgSimpleName& name) const
{
    tgUInt4 n = 0;
    const tgScalarName* s = name.getScalar();
    if (s && getAutoNumber(prefix, prefixLength, *s, n)) {
        return holdsOwnAuto(n, scope) ? n : findAutoScoped(scope, n);
    }
    return getScopedHashTbl().find(scope, name);
}

tgUInt4 tgScopedNameMemTbl::findLocalMem(tgUInt4 scope, const tgSimpleName& name) const
{
    const tgScopedNameHashTbl& h = getScopedHashTbl();
    if (const tgScalarName* s = name.getScalar()) {
        if (s->getNumMembers() == 0) {
            return tgNullIndex;
        }
        const tgNameMem& last = (*s)[s->getNumMembers() - 1];
        tgUInt4 n = 0;
        if (prefixLength != 0 && last.getCaseFlag() != 0 &&
            tgStringNameMemTbl::hasAutoNameSyntax(prefix, prefixLength, last.getText(), n)) {
            return holdsOwnAuto(n, scope) ? n : h.findAutoName(scope, n);
        }
        return h.findScalarMem(scope, last);
    }
    if (const tgVectorName* v = name.getVector()) {
        if (v->getNumMembers() == 0) {
            return tgNullIndex;
        }
        return h.findVectorMem(scope, (*v)[v->getNumMembers() - 1], v->getStart(), v->getStop(), v->getStep());
    }
    if (const tgVectorBitName* b = name.getVectorBit()) {
        if (b->getNumMembers() == 0) {
            return tgNullIndex;
        }
        return h.findVectorBitMem(scope, (*b)[b->getNumMembers() - 1], b->getIndex());
    }
    return tgNullIndex;
}

tgUInt4 tgScopedNameMemTbl::findLocalMem(tgUInt4 scope, const tgName& name) const
{
    if (const tgBundleName* b = name.getBundle()) {
        tgBundleName local;
        getLocalBundleName(*b, local);
        return getScopedHashTbl().find(scope, local);
    }
    if (const tgScalarName* s = name.getScalar()) {
        return findLocalMem(scope, tgSimpleName(*s));
    }
    if (const tgVectorName* v = name.getVector()) {
        return findLocalMem(scope, tgSimpleName(*v));
    }
    if (const tgVectorBitName* vb = name.getVectorBit()) {
        return findLocalMem(scope, tgSimpleName(*vb));
    }
    return tgNullIndex;
}

void tgScopedNameMemTbl::getLocalBundleName(const tgBundleName& in, tgBundleName& out)
{
    out = tgBundleName();
    for (tgUInt4 i = 0; i < in.getNumMembers(); i++) {
        const tgSimpleName& m = in[i];
        if (m.getNumMembers() == 0) {
            continue;
        }
        tgScalarName leaf;
        leaf.append(m[m.getNumMembers() - 1]);
        if (const tgVectorName* v = m.getVector()) {
            out.append(tgVectorName(leaf, v->getStart(), v->getStop(), v->getStep()), m.getRepeat());
        } else if (const tgVectorBitName* b = m.getVectorBit()) {
            out.append(tgVectorBitName(leaf, b->getIndex()), m.getRepeat());
        } else {
            out.append(leaf, m.getRepeat());
        }
    }
}

tgNameRef tgScopedNameMemTbl::createAutoName(tgUInt4 scope, tgUInt4 index, int search)
{
    return search ? createAutoName(scope, index) : tgNameRef(tgNameAuto::make(index));
}

tgNameRef tgScopedNameMemTbl::createAutoName(tgUInt4 scope, tgUInt4 index)
{
    if (foreignCount == 0) {
        return tgNameRef(tgNameAuto::make(index));
    }
    if (!hashTbl) {
        initHashTbl(index);
    }
    if (findAutoScoped(scope, index) == tgNullIndex) {
        return tgNameRef(tgNameAuto::make(index));
    }
    const tgUInt4 c = tgNameAuto::nextFree(counter, [&](tgUInt4 k) {
        return holdsOwnAuto(k, scope) || findAutoScoped(scope, k) != tgNullIndex;
    });
    return tgNameRef(tgNameAuto::make(c));
}

void tgScopedNameMemTbl::add(tgUInt4 index, tgNameRef ref)
{
    const tgUInt4 before = hashTbl ? hashTbl->getCount() : 0;
    tgNameMemTbl::add(index, ref);
    if (hashTbl && hashTbl->getCount() != before) {
        noteHashChange();
    }
}

void tgScopedNameMemTbl::add(tgUInt4 index, tgInternalNameRef ref)
{
    add(index, ref.isNone() ? tgNameRef() : tgNameRef(2 * ref.getValue()));
}

void tgScopedNameMemTbl::add(tgUInt4 index, const tgNameIndexWithSlot& r)
{
    // The reserved slot is used only when the hash has not changed since
    // findSlot reserved it; otherwise (grown, rebuilt, other insertions or
    // removals in between) it may stand anywhere now: insert normally.
    const bool reserved = tgNameAuto::isPlain(r.ref) && r.slot != tgScopedNameHashTblSlotId::none && hashTbl &&
                          r.generation == generation &&
                          static_cast<tgScopedNameHashTbl*>(hashTbl)->isReserved(r.slot) && isFindable(index);
    if (!reserved) {
        add(index, tgNameRef(r.ref));
        return;
    }
    set(index, r.ref);
    noteHashChange();
    static_cast<tgScopedNameHashTbl*>(hashTbl)->fillReserved(r.slot, index);
}

void tgScopedNameMemTbl::remove(tgUInt4 index)
{
    const tgUInt4 before = hashTbl ? hashTbl->getCount() : 0;
    tgNameMemTbl::remove(index);
    if (hashTbl && hashTbl->getCount() != before) {
        noteHashChange();
    }
    if (pathMap) {
        pathMap->remove(index);
    }
}

tgUInt8 tgScopedNameMemTbl::cachedPathMem(tgUInt4 index) const
{
    return pathMap ? pathMap->find(index) : tgNullIndex8;
}

tgUInt8 tgScopedNameMemTbl::getAutoNamePathMem(tgUInt4 index, tgNameRef ref)
{
    const tgUInt8 cached = cachedPathMem(index);
    if (cached != tgNullIndex8) {
        return cached;
    }
    pathText.format("%s%u", prefix.getData(), ref.getValue() >> 1);
    return getPathMem(index, 1);
}

tgUInt8 tgScopedNameMemTbl::getVectorBitPathMem(tgUInt4 index)
{
    const tgUInt8 cached = cachedPathMem(index);
    if (cached != tgNullIndex8) {
        return cached;
    }
    const tgNameTbl& nt = nameTbl();
    const tgUInt4 c = get(index);
    tgNameTblEntry e;
    nt.decode(tgNameAuto::isPlain(c) ? c >> 1 : tgNullIndex, e);
    if (e.getKind() != tgNameTbl::vectorBitKind || e.count == 0) {
        tgNameTbl::throwError(tgcInvalidNameTblIndex);
    }
    // The local member is the last component.
    tgUInt8 word = 0;
    for (tgUInt4 i = 0; i < e.count; i++) {
        word = e.nextWord();
    }
    const tgUInt4 bit = e.nums[0];
    const tgString base(nt.getWordText(word));
    pathText.format("%s%c%u%c", base.getData(), '[', bit, ']');
    return getPathMem(index, int(word & 1));
}

tgUInt8 tgScopedNameMemTbl::getPathMem(tgUInt4 index, int caseFlag)
{
    const tgStringRef r = nameTbl().getStringTbl().add(pathText);
    const tgUInt8 pm = r.getValue() >= tgStringTbl::firstNoneRef ? tgNullIndex8 : 2 * r.getValue() + (caseFlag & 1);
    if (!pathMap) {
        pathMap = new IndexPathMap(32);
    }
    pathMap->add(index, pm);
    return pm;
}

}  // namespace Tesselgrid_4
