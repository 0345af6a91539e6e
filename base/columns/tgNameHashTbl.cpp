#include "tgNameHashTbl.h"

#include "tgName.h"
#include "tgNameKindDispatch.h"
#include "tgNameSpace.h"
#include "tgNameTbl.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

const tgUInt4 kCharMul = 1446209;  // 733 x 1973

// A character of a component as it enters a hash: case-insensitive texts
// are lowered, and the byte is taken as signed.
inline tgUInt4 hashChar(char c, int caseFlag)
{
    const signed char s = static_cast<signed char>(caseFlag ? c : tgNameSpace::lowerChar(c));
    return tgUInt4(tgInt4(s)) * kCharMul;
}

// The path hash: four word tables xored in, then the character steps.
struct PathHash {
    tgUInt4 h1 = 0;
    void word(tgUInt4 v)
    {
        h1 ^= tgBaseHashTbl::hashArray0[v & 0xFF] ^ tgBaseHashTbl::hashArray1[(v >> 8) & 0xFF] ^
              tgBaseHashTbl::hashArray2[(v >> 16) & 0xFF] ^ tgBaseHashTbl::hashArray3[v >> 24];
    }
    void chars(const char* t, int caseFlag)
    {
        for (; *t; ++t) {
            h1 = hashChar(*t, caseFlag) + h1 * 1973u;
        }
    }
};

// The base-name hash: numbers through one word table, punctuation and
// characters through the two multiplicative steps.
struct BaseHash {
    tgUInt4& h1;
    tgUInt4& h2;
    BaseHash(tgUInt4& a, tgUInt4& b) : h1(a), h2(b) {}
    void number(tgUInt4 v)
    {
        const tgUInt4* t = tgBaseHashTbl::hashArray;
        const tgUInt4 t0 = t[v & 0xFF], t1 = t[(v >> 8) & 0xFF], t2 = t[(v >> 16) & 0xFF], t3 = t[v >> 24];
        h1 ^= t0 ^ t1 ^ t2 ^ t3;
        h2 ^= (t0 << 3) ^ (t1 << 2) ^ (t2 << 1) ^ t3;
    }
    void punct(char ch)
    {
        const tgUInt4 k = hashChar(ch, 1);
        h1 = h1 * 1973u + k;
        h2 = h2 * 733u + k;
    }
    void chars(const char* t, int caseFlag)
    {
        for (; *t; ++t) {
            const tgUInt4 k = hashChar(*t, caseFlag);
            h1 = k + h1 * 1973u;
            h2 = k + h2 * 733u;
        }
    }
    void members(const tgNameBase& name)
    {
        for (tgUInt4 i = 0; i < name.getNumMembers(); i++) {
            chars(name[i].getText(), name[i].getCaseFlag());
        }
    }
    void vectorBit(tgUInt4 bit)
    {
        punct('[');
        number(bit);
        punct(']');
    }
    void vector(tgUInt4 start, tgUInt4 stop, tgUInt4 step)
    {
        punct('[');
        number(start);
        punct(':');
        number(stop);
        punct(':');
        number(step);
        punct(']');
    }
    void repeat(tgUInt4 r)
    {
        number(r);
        punct('*');
        punct(',');
    }
    // A stored single entry: its numbers, then its components.
    void entry(const tgNameTbl& tbl, tgUInt4 index)
    {
        tgNameTblEntry e;
        tbl.decode(index, e);
        if (e.getKind() == tgNameTbl::vectorBitKind) {
            vectorBit(e.nums[0]);
        } else if (e.getKind() == tgNameTbl::vectorKind) {
            vector(e.nums[0], e.nums[1], e.nums[2]);
        } else if (e.getKind() != tgNameTbl::scalarKind) {
            return;
        }
        for (tgUInt4 i = 0; i < e.count; i++) {
            const tgUInt8 w = e.nextWord();
            chars(tbl.getWordText(w), int(w & 1));
        }
    }
};

// Stored word against key word: two case-sensitive words by offset alone,
// otherwise the texts under the case rule.
int compareNameRef(const tgNameTbl& tbl, tgUInt8 stored, tgUInt8 key)
{
    if ((stored & key & 1) != 0) {
        return stored == key;
    }
    return tgNameTbl::compNames(tbl.getWordText(stored), int(stored & 1), tbl.getWordText(key), int(key & 1));
}

}  // namespace

// ---------------------------------------------------------------------------
// tgBaseNameHashTbl

tgBaseNameHashTbl::tgBaseNameHashTbl(const tgNameTbl& tbl, tgUInt4 slots)
    : tgHashTbl<unsigned int, tgSTPHashPolicy>(slots), nameTbl(tbl)
{
}

tgBaseNameHashTbl::~tgBaseNameHashTbl() {}

tgUInt8 tgBaseNameHashTbl::calcVMSize() const { return 4 * tgUInt8(size) + 40; }

void tgBaseNameHashTbl::hash(unsigned int row, tgUInt4& slot, tgUInt4& step) const
{
    hash(nameTbl, row, slot, step);
}

void tgBaseNameHashTbl::hash(const tgNameTbl& tbl, tgUInt4 entry, tgUInt4& slot, tgUInt4& step) const
{
    tgUInt4 h1 = 0, h2 = 0;
    switch (tbl.getKindByte(entry) & 7) {
    case tgNameTbl::scalarKind:
        genHashScalar(tbl, entry, h1, h2);
        break;
    case tgNameTbl::vectorBitKind:
        genHashVectorBit(tbl, entry, h1, h2);
        break;
    case tgNameTbl::vectorKind:
        genHashVector(tbl, entry, h1, h2);
        break;
    case tgNameTbl::bundleKind:
        genHashBundle(tbl, entry, h1, h2);
        break;
    default:
        break;
    }
    tgSTPHashPolicy::endHash(h1, h2, size, slot, step);
}

void tgBaseNameHashTbl::genHashName(const tgNameBase& name, tgUInt4& h1, tgUInt4& h2) const
{
    BaseHash(h1, h2).members(name);
}

void tgBaseNameHashTbl::genHashVectorBit(tgUInt4 bit, tgUInt4& h1, tgUInt4& h2) const
{
    BaseHash(h1, h2).vectorBit(bit);
}

void tgBaseNameHashTbl::genHashVector(tgUInt4 start, tgUInt4 stop, tgUInt4 step, tgUInt4& h1, tgUInt4& h2) const
{
    BaseHash(h1, h2).vector(start, stop, step);
}

void tgBaseNameHashTbl::genHashBundle(const tgBundleName& name, tgUInt4& h1, tgUInt4& h2) const
{
    BaseHash h(h1, h2);
    for (tgUInt4 i = 0; i < name.getNumMembers(); i++) {
        const tgSimpleName& m = name[i];
        if (const tgVectorName* v = m.getVector()) {
            h.vector(v->getStart(), v->getStop(), v->getStep());
            h.members(*v);
        } else if (const tgVectorBitName* b = m.getVectorBit()) {
            h.vectorBit(b->getIndex());
            h.members(*b);
        } else if (const tgScalarName* s = m.getScalar()) {
            h.members(*s);
        }
        h.repeat(m.getRepeat());
    }
}

void tgBaseNameHashTbl::genHashScalar(const tgNameTbl& tbl, tgUInt4 entry, tgUInt4& h1, tgUInt4& h2) const
{
    BaseHash(h1, h2).entry(tbl, entry);
}

void tgBaseNameHashTbl::genHashVectorBit(const tgNameTbl& tbl, tgUInt4 entry, tgUInt4& h1, tgUInt4& h2) const
{
    BaseHash(h1, h2).entry(tbl, entry);
}

void tgBaseNameHashTbl::genHashVector(const tgNameTbl& tbl, tgUInt4 entry, tgUInt4& h1, tgUInt4& h2) const
{
    BaseHash(h1, h2).entry(tbl, entry);
}

void tgBaseNameHashTbl::genHashBundle(const tgNameTbl& tbl, tgUInt4 entry, tgUInt4& h1, tgUInt4& h2) const
{
    BaseHash h(h1, h2);
    tgNameTblEntry e;
    tbl.decode(entry, e);
    for (tgUInt4 i = 0; i < e.count; i++) {
        tgUInt4 member, repeat;
        e.nextPair(member, repeat);
        h.entry(tbl, member);
        h.repeat(repeat);
    }
}

template <class Cmp>
tgUInt4 tgBaseNameHashTbl::probe(tgUInt4 h1, tgUInt4 h2, const Cmp& cmp, tgUInt4* reserve) const
{
    tgUInt4 first, step;
    tgSTPHashPolicy::endHash(h1, h2, size, first, step);
    Probe pr(first, step, size);
    for (;;) {
        const tgUInt4 s = slots[pr.slot];
        if (s == tgHashMarks<unsigned int>::empty()) {
            if (reserve) {
                slots[pr.slot] = tgHashMarks<unsigned int>::deleted();
                const_cast<tgBaseNameHashTbl*>(this)->deleted++;
                *reserve = pr.slot;
            }
            return tgNullIndex;
        }
        if (s != tgHashMarks<unsigned int>::deleted() && cmp(s)) {
            if (reserve) {
                *reserve = pr.slot;
            }
            return s;
        }
        pr.next();
    }
}

tgUInt4 tgBaseNameHashTbl::find(const tgScalarName& name) const
{
    tgUInt4 h1 = 0, h2 = 0;
    genHashName(name, h1, h2);
    return probe(h1, h2, [&](tgUInt4 row) { return compareScalar(row, name) != 0; }, nullptr);
}

tgUInt4 tgBaseNameHashTbl::find(const tgNameBase& name, tgUInt4 bit) const
{
    tgUInt4 h1 = 0, h2 = 0;
    genHashVectorBit(bit, h1, h2);
    genHashName(name, h1, h2);
    return probe(h1, h2, [&](tgUInt4 row) { return compareVectorBit(row, name, bit) != 0; }, nullptr);
}

tgUInt4 tgBaseNameHashTbl::find(const tgNameBase& name, tgUInt4 start, tgUInt4 stop, tgUInt4 step) const
{
    tgUInt4 h1 = 0, h2 = 0;
    genHashVector(start, stop, step, h1, h2);
    genHashName(name, h1, h2);
    return probe(h1, h2, [&](tgUInt4 row) { return compareVector(row, name, start, stop, step) != 0; }, nullptr);
}

tgUInt4 tgBaseNameHashTbl::find(const tgBundleName& name) const
{
    tgUInt4 h1 = 0, h2 = 0;
    genHashBundle(name, h1, h2);
    return probe(h1, h2, [&](tgUInt4 row) { return compareBundle(row, name) != 0; }, nullptr);
}

tgUInt4 tgBaseNameHashTbl::find(const tgSimpleName& name) const
{
    return tgFindByKind(*this, name, tgNullIndex);
}

tgUInt4 tgBaseNameHashTbl::find(const tgName& name) const
{
    return tgFindByKind(*this, name, tgNullIndex);
}

tgUInt4 tgBaseNameHashTbl::find(const tgNameTbl& other, tgInternalNameRef ref) const
{
    tgUInt4 h1 = 0, h2 = 0;
    switch (other.getKindByte(ref) & 7) {
    case tgNameTbl::bundleKind:
        genHashBundle(other, ref, h1, h2);
        break;
    case tgNameTbl::scalarKind:
    case tgNameTbl::vectorBitKind:
    case tgNameTbl::vectorKind:
        BaseHash(h1, h2).entry(other, ref);
        break;
    default:
        break;
    }
    return probe(h1, h2, [&](tgUInt4 row) { return compareNames(row, other, ref) != 0; }, nullptr);
}

tgUInt4 tgBaseNameHashTbl::findSlot(const tgScalarName& name, tgBaseNameHashTblSlotId& slot)
{
    tgUInt4 h1 = 0, h2 = 0;
    genHashName(name, h1, h2);
    return probe(h1, h2, [&](tgUInt4 row) { return compareScalar(row, name) != 0; }, &slot.slot);
}

tgUInt4 tgBaseNameHashTbl::findSlot(const tgNameBase& name, tgUInt4 bit, tgBaseNameHashTblSlotId& slot)
{
    tgUInt4 h1 = 0, h2 = 0;
    genHashVectorBit(bit, h1, h2);
    genHashName(name, h1, h2);
    return probe(h1, h2, [&](tgUInt4 row) { return compareVectorBit(row, name, bit) != 0; }, &slot.slot);
}

int tgBaseNameHashTbl::compareScalar(tgUInt4 row, const tgScalarName& name) const
{
    return nameTbl.isEqual(tgInternalNameRef(row), name);
}

int tgBaseNameHashTbl::compareVector(tgUInt4 row, const tgNameBase& name, tgUInt4 start, tgUInt4 stop,
                                     tgUInt4 step) const
{
    return nameTbl.isEqual(tgInternalNameRef(row), name, start, stop, step);
}

int tgBaseNameHashTbl::compareVectorBit(tgUInt4 row, const tgNameBase& name, tgUInt4 bit) const
{
    return nameTbl.isEqual(tgInternalNameRef(row), name, bit);
}

int tgBaseNameHashTbl::compareBundle(tgUInt4 row, const tgBundleName& name) const
{
    return nameTbl.isEqual(tgInternalNameRef(row), name);
}

int tgBaseNameHashTbl::compareNames(tgUInt4 row, const tgNameTbl& other, tgUInt4 otherEntry) const
{
    return nameTbl.isEqual(tgInternalNameRef(row), other, tgInternalNameRef(otherEntry));
}

void tgBaseNameHashTbl::fillSlot(tgUInt4 slot, tgUInt4 row)
{
    slots[slot] = row;
    count++;
    if (deleted != 0) {
        deleted--;
    }
    if (count + deleted > size / 2) {
        resize(size * 4);
    }
}

// ---------------------------------------------------------------------------
// tgPathNameHashTbl

tgPathNameHashTbl::tgPathNameHashTbl(tgNameTbl& tbl, tgUInt4 slots)
    : tgHashTbl<unsigned int, tgMTPHashPolicy>(slots), nameTbl(tbl), strings(tbl.getStringTbl())
{
}

tgPathNameHashTbl::~tgPathNameHashTbl() {}

tgUInt8 tgPathNameHashTbl::calcVMSize() const { return 4 * tgUInt8(size) + 48; }

void tgPathNameHashTbl::hash(unsigned int entry, tgUInt4& slot, tgUInt4& step) const
{
    tgMTPHashPolicy::endHash(hashEntry(nameTbl, entry), 0, size, slot, step);
}

tgUInt4 tgPathNameHashTbl::hashKey(const tgNameTbl& tbl, const tgNameKey& key)
{
    PathHash h;
    if (key.kind == tgNameTbl::bundleKind) {
        h.word((key.count << 3) | tgNameTbl::bundleKind);
        for (tgUInt4 i = 0; i < key.count; i++) {
            h.word(key.pairs[i]);
            h.word(key.pairs[key.count + i]);
        }
        return h.h1;
    }
    h.word(key.kind);
    if (key.kind == tgNameTbl::vectorBitKind) {
        h.word(key.nums[0]);
    } else if (key.kind == tgNameTbl::vectorKind) {
        h.word(key.nums[0]);
        h.word(key.nums[1]);
        h.word(key.nums[2]);
    }
    h.word(key.count);
    for (tgUInt4 i = 0; i < key.count; i++) {
        if (key.source == tgNameKey::members) {
            h.chars(key.mems[i].getText(), key.mems[i].getCaseFlag());
        } else {
            const tgUInt8 w = key.compWords[i];
            h.chars(tbl.getWordText(w), int(w & 1));
        }
    }
    return h.h1;
}

tgUInt4 tgPathNameHashTbl::hashEntry(const tgNameTbl& tbl, tgUInt4 entry)
{
    tgNameTblEntry e;
    tbl.decode(entry, e);
    PathHash h;
    if (e.getKind() == tgNameTbl::bundleKind) {
        h.word((e.count << 3) | tgNameTbl::bundleKind);
        for (tgUInt4 i = 0; i < e.count; i++) {
            tgUInt4 member, repeat;
            e.nextPair(member, repeat);
            h.word(member);
            h.word(repeat);
        }
        return h.h1;
    }
    h.word(e.getKind());
    if (e.getKind() == tgNameTbl::vectorBitKind) {
        h.word(e.nums[0]);
    } else if (e.getKind() == tgNameTbl::vectorKind) {
        h.word(e.nums[0]);
        h.word(e.nums[1]);
        h.word(e.nums[2]);
    }
    h.word(e.count);
    for (tgUInt4 i = 0; i < e.count; i++) {
        const tgUInt8 w = e.nextWord();
        h.chars(tbl.getWordText(w), int(w & 1));
    }
    return h.h1;
}

int tgPathNameHashTbl::compareKey(const tgNameTbl& tbl, tgUInt4 entry, const tgNameKey& key)
{
    tgNameTblEntry e;
    tbl.decode(entry, e);
    if (key.source == tgNameKey::exactWords ? e.kindByte != key.kindByte : e.getKind() != key.kind) {
        return 0;
    }
    if (e.count != key.count) {
        return 0;
    }
    if (e.getKind() == tgNameTbl::bundleKind) {
        for (tgUInt4 i = 0; i < e.count; i++) {
            tgUInt4 member, repeat;
            e.nextPair(member, repeat);
            if (member != key.pairs[i] || repeat != key.pairs[key.count + i]) {
                return 0;
            }
        }
        return 1;
    }
    if (e.getKind() == tgNameTbl::vectorBitKind && e.nums[0] != key.nums[0]) {
        return 0;
    }
    if (e.getKind() == tgNameTbl::vectorKind &&
        (e.nums[0] != key.nums[0] || e.nums[1] != key.nums[1] || e.nums[2] != key.nums[2])) {
        return 0;
    }
    for (tgUInt4 i = 0; i < e.count; i++) {
        const tgUInt8 w = e.nextWord();
        switch (key.source) {
        case tgNameKey::exactWords:
            if (w != key.compWords[i]) {
                return 0;
            }
            break;
        case tgNameKey::words:
            if (!compareNameRef(tbl, w, key.compWords[i])) {
                return 0;
            }
            break;
        case tgNameKey::members:
            if (!tgNameTbl::compNames(tbl.getWordText(w), int(w & 1), key.mems[i].getText(),
                                      key.mems[i].getCaseFlag())) {
                return 0;
            }
            break;
        }
    }
    return 1;
}

tgUInt4 tgPathNameHashTbl::findKey(const tgNameKey& key, tgUInt4* reserve)
{
    tgUInt4 first, step;
    tgMTPHashPolicy::endHash(hashKey(nameTbl, key), 0, size, first, step);
    Probe pr(first, step, size);
    for (;;) {
        const tgUInt4 s = slots[pr.slot];
        if (s == tgHashMarks<unsigned int>::empty()) {
            if (reserve) {
                slots[pr.slot] = tgHashMarks<unsigned int>::deleted();
                deleted++;
                *reserve = pr.slot;
            }
            return tgNullIndex;
        }
        if (s != tgHashMarks<unsigned int>::deleted() && compareKey(nameTbl, s, key)) {
            if (reserve) {
                *reserve = pr.slot;
            }
            return s;
        }
        pr.next();
    }
}

tgUInt4 tgPathNameHashTbl::findKey(const tgNameKey& key) const
{
    // Without a reservation the probe changes nothing.
    return const_cast<tgPathNameHashTbl*>(this)->findKey(key, nullptr);
}

void tgPathNameHashTbl::fillSlot(tgUInt4 slot, tgUInt4 entry)
{
    slots[slot] = entry;
    count++;
    if (deleted != 0) {
        deleted--;
    }
    if (count + deleted > size / 2) {
        resize(size * 4);
    }
}

}  // namespace Tesselgrid_4
