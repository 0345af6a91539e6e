#include "tgNameTbl.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "tgBaseMsgs.h"
#include "tgByteSwap.h"
#include "tgDatabaseStrings.h"
#include "tgDiskTOC.h"
#include "tgGenericIndexTbl.h"
#include "tgException.h"
#include "tgLongMapBuffer.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongPackedData.h"
#include "tgMemory.h"
#include "tgName.h"
#include "tgNameHashTbl.h"
#include "tgNameKindDispatch.h"
#include "tgNameSpace.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

const tgUInt8 kNoWord = ~tgUInt8(0);
// tgNameType of each kind 1 to 4.
const tgNameTypeEnum kKindTypes[4] = {tgcScalarNameType, tgcVectorBitNameType, tgcVectorNameType,
                                      tgcBundleNameType};

[[noreturn]] void corrupted()
{
    throw tgError(tgcCorruptedBaseTbl);
}

// The key of a single name given by its members.
tgNameKey memberKey(const tgNameBase& name, tgUInt4 kind, tgUInt4 a, tgUInt4 b, tgUInt4 c)
{
    tgNameKey key;
    key.kind = kind;
    key.count = name.getNumMembers();
    key.nums[0] = a;
    key.nums[1] = b;
    key.nums[2] = c;
    key.source = tgNameKey::members;
    key.mems = name.getMembers();
    return key;
}

// Output buffer of the flattened name record: 4096 bytes on the stack,
// doubling on the heap when a record needs more.
class RecordBuffer {
public:
    RecordBuffer() : data(stack), capacity(sizeof(stack)) {}
    ~RecordBuffer()
    {
        if (data != stack) {
            tgMemory::free(data);
        }
    }
    void reserve(size_t n)
    {
        if (n <= capacity) {
            return;
        }
        size_t c = capacity;
        while (c < n) {
            c *= 2;
        }
        unsigned char* fresh = static_cast<unsigned char*>(tgMemory::get(c));
        std::memcpy(fresh, data, capacity);
        if (data != stack) {
            tgMemory::free(data);
        }
        data = fresh;
        capacity = c;
    }
    void put32(size_t at, tgUInt4 v) { std::memcpy(data + at, &v, 4); }
    void putPtr(size_t at, const char* p) { std::memcpy(data + at, &p, sizeof(p)); }
    const unsigned char* get() const { return data; }

private:
    alignas(8) unsigned char stack[4096];
    unsigned char* data;
    size_t capacity;
};

// Bounds of the contiguous bytes from offset on: the end of its page (less
// the skipped tail), or of the run of pages it starts, and never past the
// used size.
tgUInt8 contiguousEnd(const tgLongByteTbl& t, tgUInt8 offset)
{
    tgUInt8 p = offset >> 17;
    while (p < t.getLastPage() && t.getPageWaste(p) == 0 && (t.getPageFlags(p + 1) & 1)) {
        p++;
    }
    const tgUInt8 end = ((p + 1) << 17) - t.getPageWaste(p);
    return end < t.getUsedSize() ? end : t.getUsedSize();
}

// Reads packed values of a record read from a file, refusing any value that
// would reach past the record's bytes.
class CheckedReader {
public:
    CheckedReader(const tgLongPackedTbl& t, tgUInt8 offset)
        : at(t.getAddr(offset)), end(t.getAddr(offset) + (contiguousEnd(t, offset) - offset)),
          packer(t.getPackedData())
    {
    }
    tgUInt4 packed()
    {
        need(1);
        need(((at[0] >> 1) & 7) + 1);
        tgUInt4 v;
        at += packer.readPackedUInt4(at, v);
        return v;
    }
    void flexible()
    {
        need(1);
        need((at[0] & 0x0E) == 0x0E ? (at[0] >> 5) + 6 : ((at[0] >> 1) & 7) + 1);
        tgInt8 v;
        at += packer.readFlexiblePackedInt8(at, v);
    }
    // Each further value takes at least one byte.
    void needValues(tgUInt8 n) const
    {
        if (n > tgUInt8(end - at)) {
            corrupted();
        }
    }

private:
    void need(tgUInt4 n) const
    {
        if (at >= end || n > tgUInt8(end - at)) {
            corrupted();
        }
    }
    const unsigned char* at;
    const unsigned char* end;
    const tgBasePackedData& packer;
};

}  // namespace

// ---------------------------------------------------------------------------
// Decoded entries

tgUInt8 tgNameTblEntry::nextWord()
{
    if (!data) {
        return value;
    }
    tgInt8 v;
    data += packer->readFlexiblePackedInt8(data, v);
    return tgUInt8(v);
}

void tgNameTblEntry::nextPair(tgUInt4& member, tgUInt4& repeat)
{
    data += packer->readPackedUInt4(data, member);
    data += packer->readPackedUInt4(data, repeat);
}

// ---------------------------------------------------------------------------
// Construction

tgNameTbl::tgNameTbl(tgStringTbl& strings, tgDatabase* db)
    : tgBaseTbl(&valueTbl, 2, tableId), strings(strings), db(db), recordTbl(new tgLongPackedTbl()),
      hashTbl(nullptr), wideForm(0)
{
    addMemTbl(kindTbl, kindItem, 1, 1, 1);
    addMemTbl(valueTbl, valueItem, 1, 1, 1);
}

tgNameTbl::~tgNameTbl()
{
    delete hashTbl;
    delete recordTbl;
    freeRefCount();
}

void tgNameTbl::throwError(tgUInt4 id)
{
    throw tgError(id);
}

tgUInt4 tgNameTbl::allocEntry()
{
    if (numUsed == 0xFFFFFFFEu) {
        // The next index would read as none.
        throwError(tgcInvalidNameTblIndex);
    }
    return alloc();
}

void tgNameTbl::setEntry(tgUInt4 entry, tgUInt1 kindByte, tgUInt8 value)
{
    kindTbl[entry] = kindByte;
    valueTbl.set(entry, value);
}

void tgNameTbl::checkRef(tgUInt4 entry) const
{
    if (entry >= numUsed) {
        throwError(tgcInvalidNameTblIndex);
    }
}

void tgNameTbl::decode(tgUInt4 entry, tgNameTblEntry& e) const
{
    checkRef(entry);
    const tgUInt1 kb = getKindByte(entry);
    const tgUInt4 kind = kb & 7;
    const tgUInt8 v = getValue(entry);
    e.kindByte = kb;
    e.value = v;
    e.packer = &recordTbl->getPackedData();
    e.nums[0] = e.nums[1] = 0;
    e.nums[2] = 1;
    if (kb == scalarKind) {
        if (v == kNoWord) {
            throwError(tgcInvalidNameTblIndex);
        }
        e.count = 1;
        e.data = nullptr;
        return;
    }
    if (kind < scalarKind || kind > bundleKind || v >= recordTbl->getUsedSize()) {
        throwError(tgcInvalidNameTblIndex);
    }
    const unsigned char* p = recordTbl->getAddr(v);
    e.count = 1;
    if ((kb & countedFlag) || kind == bundleKind) {
        p += e.packer->readPackedUInt4(p, e.count);
    }
    if (kind == vectorBitKind) {
        p += e.packer->readPackedUInt4(p, e.nums[0]);
    } else if (kind == vectorKind) {
        for (int i = 0; i < 3; i++) {
            p += e.packer->readPackedUInt4(p, e.nums[i]);
        }
    }
    e.data = p;
}

const char* tgNameTbl::getWordText(tgUInt8 word) const
{
    if (word == kNoWord) {
        throw tgError(tgcInvalidStringIndex);
    }
    return strings.getText(word >> 1);
}

tgUInt8 tgNameTbl::makeWord(tgUInt8 offset, int caseFlag)
{
    if (offset >= tgStringTbl::firstNoneRef) {
        return kNoWord;
    }
    return (offset << 1) | (caseFlag ? 1 : 0);
}

tgUInt8 tgNameTbl::addWord(const tgNameMem& mem)
{
    return makeWord(strings.add(mem.getText()), mem.getCaseFlag());
}

int tgNameTbl::compNames(const char* a, int aCase, const char* b, int bCase)
{
    if ((aCase != 0) == (bCase != 0)) {
        if (aCase) {
            return std::strcmp(a, b) == 0;
        }
        for (; *a && *b; ++a, ++b) {
            if (tgNameSpace::lowerChar(*a) != tgNameSpace::lowerChar(*b)) {
                return 0;
            }
        }
        return *a == *b;
    }
    const char* insensitive = aCase ? b : a;
    const char* sensitive = aCase ? a : b;
    for (; *insensitive && *sensitive; ++insensitive, ++sensitive) {
        if (tgNameSpace::lowerChar(*insensitive) != *sensitive) {
            return 0;
        }
    }
    return *insensitive == *sensitive;
}

// ---------------------------------------------------------------------------
// The path hash

void tgNameTbl::initHashTbl() const
{
    delete hashTbl;
    hashTbl = nullptr;
    tgUInt8 slots = 32;
    while (slots < 2 * tgUInt8(numUsed) && slots < 0x80000000ull) {
        slots <<= 1;
    }
    std::unique_ptr<tgPathNameHashTbl> h(new tgPathNameHashTbl(const_cast<tgNameTbl&>(*this), tgUInt4(slots)));
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (getKindByte(i) == scalarKind && getValue(i) == kNoWord) {
            continue;
        }
        h->add(i);
    }
    hashTbl = h.release();
}

namespace {

std::mutex& hashBuildLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

}  // namespace

tgPathNameHashTbl& tgNameTbl::ensureHashTbl() const
{
    if (tgPathNameHashTbl* h = hashTbl)
        return *h;
    // Readers may get here together: the hash is built once.
    std::lock_guard<std::mutex> guard(hashBuildLock());
    if (!hashTbl) {
        initHashTbl();
    }
    return *hashTbl.get();
}

void tgNameTbl::initDynamicData()
{
    tgBaseTbl::initDynamicData();
    ensureHashTbl();
}

void tgNameTbl::minimizeVM()
{
    tgBaseTbl::minimizeVM();
    delete hashTbl;
    hashTbl = nullptr;
}

tgUInt8 tgNameTbl::calcVMSize() const
{
    return tgBaseTbl::calcVMSize() + recordTbl->calcVMSize() + 168 + (hashTbl ? hashTbl->calcVMSize() : 0);
}

bool tgNameTbl::needsWideForm() const
{
    return recordTbl->getCapacity() > 0xFFFFFFFEull || strings.getCapacity() > 0x7FFFFFFEull;
}

// ---------------------------------------------------------------------------
// Adding

template <class Writer>
tgInternalNameRef tgNameTbl::addKey(const tgNameKey& key, tgUInt1 kindByte, const Writer& writer)
{
    tgPathNameHashTbl& h = ensureHashTbl();
    tgUInt4 slot = tgBaseNameHashTblSlotId::none;
    const tgUInt4 hit = h.findKey(key, &slot);
    if (hit != tgNullIndex) {
        return tgInternalNameRef(hit);
    }
    // The record and the texts go first, so that a failure leaves no entry
    // without a valid value behind (only the reserved slot, as deleted).
    const tgUInt8 value = writer();
    const tgUInt4 entry = allocEntry();
    setEntry(entry, kindByte, value);
    h.fillSlot(slot, entry);
    return tgInternalNameRef(entry);
}

tgInternalNameRef tgNameTbl::addSimple(const tgNameBase& name, tgUInt4 kind, tgUInt4 a, tgUInt4 b, tgUInt4 c)
{
    const tgNameKey key = memberKey(name, kind, a, b, c);
    const tgUInt4 n = name.getNumMembers();
    const bool counted = n != 1;
    const tgUInt1 kindByte = tgUInt1(kind | (counted ? countedFlag : 0));
    return addKey(key, kindByte, [&]() -> tgUInt8 {
        if (kind == scalarKind && !counted) {
            return addWord(name[0]);
        }
        tgLongByteTblLoc loc(kNoWord);
        auto lead = [&](tgUInt4 v) {
            const tgUInt8 o = recordTbl->addUInt4(v);
            if (loc.offset == kNoWord) {
                loc.offset = o;
            }
        };
        if (counted) {
            lead(n);
        }
        if (kind == vectorBitKind) {
            lead(a);
        } else if (kind == vectorKind) {
            lead(a);
            lead(b);
            lead(c);
        }
        for (tgUInt4 i = 0; i < n; i++) {
            recordTbl->addFlexibleInt8(tgInt8(addWord(name[i])));
        }
        recordTbl->repack(loc);
        return loc.offset;
    });
}

tgInternalNameRef tgNameTbl::add(const tgScalarName& name) { return addSimple(name, scalarKind, 0, 0, 1); }

tgInternalNameRef tgNameTbl::add(const tgNameBase& name, unsigned int bit)
{
    return addSimple(name, vectorBitKind, bit, 0, 1);
}

tgInternalNameRef tgNameTbl::add(const tgNameBase& name, unsigned int start, unsigned int stop, unsigned int step)
{
    return addSimple(name, vectorKind, start, stop, step);
}

tgInternalNameRef tgNameTbl::add(const tgSimpleName& name)
{
    if (const tgScalarName* s = name.getScalar()) {
        return add(*s);
    }
    if (const tgVectorName* v = name.getVector()) {
        return add(*v, v->getStart(), v->getStop(), v->getStep());
    }
    if (const tgVectorBitName* b = name.getVectorBit()) {
        return add(*b, b->getIndex());
    }
    return tgInternalNameRef();
}

tgInternalNameRef tgNameTbl::add(const tgName& name)
{
    if (const tgScalarName* s = name.getScalar()) {
        return add(*s);
    }
    if (const tgVectorName* v = name.getVector()) {
        return add(*v, v->getStart(), v->getStop(), v->getStep());
    }
    if (const tgVectorBitName* b = name.getVectorBit()) {
        return add(*b, b->getIndex());
    }
    if (const tgBundleName* b = name.getBundle()) {
        return add(*b);
    }
    return tgInternalNameRef();
}

namespace {

// The bundle key over member entries and repeat counts.
tgNameKey bundleKey(const std::vector<tgUInt4>& pairs, tgUInt1 kindByte)
{
    tgNameKey key;
    key.kind = tgNameTbl::bundleKind;
    key.kindByte = kindByte;
    key.count = tgUInt4(pairs.size() / 2);
    key.pairs = pairs.data();
    return key;
}

}  // namespace

tgInternalNameRef tgNameTbl::add(const tgBundleName& name)
{
    const tgUInt4 n = name.getNumMembers();
    std::vector<tgUInt4> pairs(2 * size_t(n));
    for (tgUInt4 i = 0; i < n; i++) {
        const tgUInt4 member = add(name[i]);
        if (member == tgNullIndex) {
            // An empty member stands for no name.
            return tgInternalNameRef();
        }
        pairs[i] = member;
        pairs[n + i] = name[i].getRepeat();
    }
    return addKey(bundleKey(pairs, bundleKind), bundleKind, [&]() -> tgUInt8 {
        tgLongByteTblLoc loc(recordTbl->addUInt4(n));
        for (tgUInt4 i = 0; i < n; i++) {
            recordTbl->addUInt4(pairs[i]);
            recordTbl->addUInt4(pairs[n + i]);
        }
        recordTbl->repack(loc);
        return loc.offset;
    });
}

tgInternalNameRef tgNameTbl::add(const long long* path, unsigned int n, tgInternalNameRef leaf)
{
    checkRef(leaf);
    if (n == 0) {
        // An empty path names the leaf itself.
        return leaf;
    }
    return addPath(path, n, leaf, kNoWord);
}

tgInternalNameRef tgNameTbl::add(const long long* path, unsigned int n, tgStringRef leaf)
{
    if (!strings.validateRef(leaf)) {
        throw tgError(tgcInvalidStringIndex);
    }
    const tgUInt8 word = makeWord(leaf, 1);
    if (n == 0) {
        // An empty path names the leaf text as a plain scalar, so that a
        // later look-up of the same name finds it.
        tgNameKey key;
        key.kind = scalarKind;
        key.count = 1;
        key.source = tgNameKey::words;
        key.compWords = &word;
        return addKey(key, scalarKind, [&]() -> tgUInt8 { return word; });
    }
    return addPath(path, n, tgNullIndex, word);
}

tgInternalNameRef tgNameTbl::addPath(const long long* path, unsigned int n, tgUInt4 leaf, tgUInt8 leafWord)
{
    tgNameKey key;
    key.source = tgNameKey::words;
    std::vector<tgUInt8> words(path, path + n);
    tgUInt1 kindByte = scalarKind | countedFlag;
    key.kind = scalarKind;
    if (leaf == tgNullIndex) {
        words.push_back(leafWord);
    } else {
        tgNameTblEntry e;
        decode(leaf, e);
        if (e.getKind() == bundleKind) {
            // A path before a bundle: the bundle of the path-prefixed
            // members. The leaf's pairs are copied first, since the member
            // adds may move the record table's last page.
            const tgUInt4 m = e.count;
            std::vector<tgUInt4> pairs(2 * size_t(m));
            for (tgUInt4 i = 0; i < m; i++) {
                e.nextPair(pairs[i], pairs[m + i]);
            }
            for (tgUInt4 i = 0; i < m; i++) {
                pairs[i] = addPath(path, n, pairs[i], kNoWord);
            }
            const tgUInt1 bundleByte = bundleKind | countedFlag;
            return addKey(bundleKey(pairs, bundleByte), bundleByte, [&]() -> tgUInt8 {
                tgLongByteTblLoc loc(recordTbl->addUInt4(m));
                for (tgUInt4 i = 0; i < m; i++) {
                    recordTbl->addUInt4(pairs[i]);
                    recordTbl->addUInt4(pairs[m + i]);
                }
                recordTbl->repack(loc);
                return loc.offset;
            });
        }
        // Every component of the leaf follows the path (one for the leaves
        // the scoped member tables pass).
        for (tgUInt4 i = 0; i < e.count; i++) {
            words.push_back(e.nextWord());
        }
        key.kind = e.getKind();
        key.nums[0] = e.nums[0];
        key.nums[1] = e.nums[1];
        key.nums[2] = e.nums[2];
        kindByte = tgUInt1(key.kind | countedFlag);
    }
    if (words.size() > 0xFFFFFFFFull) {
        throwError(tgcInvalidNameTblIndex);
    }
    key.count = tgUInt4(words.size());
    key.compWords = words.data();
    return addKey(key, kindByte, [&]() -> tgUInt8 {
        tgLongByteTblLoc loc(recordTbl->addUInt4(key.count));
        if (key.kind == vectorBitKind) {
            recordTbl->addUInt4(key.nums[0]);
        } else if (key.kind == vectorKind) {
            recordTbl->addUInt4(key.nums[0]);
            recordTbl->addUInt4(key.nums[1]);
            recordTbl->addUInt4(key.nums[2]);
        }
        for (tgUInt8 w : words) {
            recordTbl->addFlexibleInt8(tgInt8(w));
        }
        recordTbl->repack(loc);
        return loc.offset;
    });
}

// ---------------------------------------------------------------------------
// Finding

tgInternalNameRef tgNameTbl::findSimple(const tgNameBase& name, tgUInt4 kind, tgUInt4 a, tgUInt4 b,
                                        tgUInt4 c) const
{
    return tgInternalNameRef(ensureHashTbl().findKey(memberKey(name, kind, a, b, c)));
}

tgInternalNameRef tgNameTbl::find(const tgScalarName& name) const { return findSimple(name, scalarKind, 0, 0, 1); }

tgInternalNameRef tgNameTbl::find(const tgNameBase& name, unsigned int bit) const
{
    return findSimple(name, vectorBitKind, bit, 0, 1);
}

tgInternalNameRef tgNameTbl::find(const tgNameBase& name, unsigned int start, unsigned int stop,
                                  unsigned int step) const
{
    return findSimple(name, vectorKind, start, stop, step);
}

tgInternalNameRef tgNameTbl::find(const tgSimpleName& name) const
{
    return tgFindByKind(*this, name, tgInternalNameRef());
}

tgInternalNameRef tgNameTbl::find(const tgName& name) const
{
    return tgFindByKind(*this, name, tgInternalNameRef());
}

tgInternalNameRef tgNameTbl::find(const tgBundleName& name) const
{
    const tgUInt4 n = name.getNumMembers();
    std::vector<tgUInt4> pairs(2 * size_t(n));
    for (tgUInt4 i = 0; i < n; i++) {
        const tgUInt4 member = find(name[i]);
        if (member == tgNullIndex) {
            // A bundle whose member is absent cannot be present.
            return tgInternalNameRef();
        }
        pairs[i] = member;
        pairs[n + i] = name[i].getRepeat();
    }
    return tgInternalNameRef(ensureHashTbl().findKey(bundleKey(pairs, bundleKind)));
}

tgInternalNameRef tgNameTbl::find(const tgNameTbl& other, tgInternalNameRef ref) const
{
    tgNameTblEntry e;
    other.decode(ref, e);
    tgNameKey key;
    key.kind = e.getKind();
    key.kindByte = e.kindByte;
    key.count = e.count;
    key.source = tgNameKey::exactWords;
    if (e.getKind() == bundleKind) {
        std::vector<tgUInt4> pairs(2 * size_t(e.count));
        for (tgUInt4 i = 0; i < e.count; i++) {
            e.nextPair(pairs[i], pairs[e.count + i]);
        }
        for (tgUInt4 i = 0; i < e.count; i++) {
            pairs[i] = find(other, tgInternalNameRef(pairs[i]));
            if (pairs[i] == tgNullIndex) {
                return tgInternalNameRef();
            }
        }
        key.pairs = pairs.data();
        return tgInternalNameRef(ensureHashTbl().findKey(key));
    }
    key.nums[0] = e.nums[0];
    key.nums[1] = e.nums[1];
    key.nums[2] = e.nums[2];
    // Each component's text must be here, word for word.
    std::vector<tgUInt8> words(e.count);
    for (tgUInt4 i = 0; i < e.count; i++) {
        const tgUInt8 w = e.nextWord();
        const tgUInt8 offset = strings.find(other.getWordText(w));
        if (offset == kNoWord) {
            return tgInternalNameRef();
        }
        words[i] = makeWord(offset, int(w & 1));
    }
    key.compWords = words.data();
    return tgInternalNameRef(ensureHashTbl().findKey(key));
}

// ---------------------------------------------------------------------------
// Reading

void tgNameTbl::readMembers(tgNameTblEntry& e, tgNameBase& name) const
{
    const tgUInt4 n = e.count;
    if (name.allocated < n) {
        tgNameMem* fresh = new tgNameMem[n];
        delete[] name.members;
        name.members = fresh;
        name.allocated = n;
    }
    name.count = n;
    for (tgUInt4 i = 0; i < n; i++) {
        const tgUInt8 w = e.nextWord();
        name.members[i].getText() = getWordText(w);
        name.members[i].setCaseFlag(int(w & 1));
    }
}

void tgNameTbl::get(tgInternalNameRef ref, tgScalarName& name) const
{
    tgNameTblEntry e;
    decode(ref, e);
    if (e.getKind() != scalarKind) {
        throwError(tgcInvalidNameTblIndex);
    }
    readMembers(e, name);
}

void tgNameTbl::get(tgInternalNameRef ref, tgVectorBitName& name) const
{
    tgNameTblEntry e;
    decode(ref, e);
    if (e.getKind() != vectorBitKind) {
        throwError(tgcInvalidNameTblIndex);
    }
    readMembers(e, name);
    name.index = e.nums[0];
}

void tgNameTbl::get(tgInternalNameRef ref, tgVectorName& name) const
{
    tgNameTblEntry e;
    decode(ref, e);
    if (e.getKind() == vectorKind) {
        name.start = e.nums[0];
        name.stop = e.nums[1];
        name.step = e.nums[2];
    } else if (e.getKind() == vectorBitKind) {
        name.start = name.stop = e.nums[0];
        name.step = 1;
    } else {
        throwError(tgcInvalidNameTblIndex);
    }
    readMembers(e, name);
}

void tgNameTbl::get(tgInternalNameRef ref, tgSimpleName& name) const
{
    checkRef(ref);
    if (!tgGetByKind(*this, ref, getKindByte(ref) & 7, name)) {
        throwError(tgcInvalidNameTblIndex);
    }
}

void tgNameTbl::get(tgInternalNameRef ref, tgBundleName& name) const
{
    tgNameTblEntry e;
    decode(ref, e);
    if (e.getKind() != bundleKind) {
        throwError(tgcInvalidNameTblIndex);
    }
    name.reserve(e.count);
    name.count = e.count;
    for (tgUInt4 i = 0; i < e.count; i++) {
        tgUInt4 member, repeat;
        e.nextPair(member, repeat);
        get(tgInternalNameRef(member), name.members[i]);
        name.members[i].repeat = repeat;
    }
}

void tgNameTbl::get(tgInternalNameRef ref, tgName& name) const
{
    checkRef(ref);
    if (!tgGetByKind(*this, ref, getKindByte(ref) & 7, name)) {
        throwError(tgcInvalidNameTblIndex);
    }
}

namespace {

// Writes one simple entry's flattened record at offset at and returns the
// offset after its last field.
size_t writeSimpleRecord(const tgNameTbl& tbl, tgNameTblEntry& e, RecordBuffer& buf, size_t at)
{
    if (e.count > tgNameRecord::countMask) {
        // The record's header holds 16 bits of member count.
        tgNameTbl::throwError(tgcInvalidNameTblIndex);
    }
    buf.reserve(at + 16 * size_t(e.count) + 40);
    buf.put32(at, e.count | (tgUInt4(e.kindByte) << 16));
    size_t p = at + 4;
    if (e.getKind() == tgNameTbl::vectorBitKind) {
        buf.put32(p, e.nums[0]);
        p += 4;
    } else if (e.getKind() == tgNameTbl::vectorKind) {
        buf.put32(p, e.nums[0]);
        buf.put32(p + 4, e.nums[1]);
        buf.put32(p + 8, e.nums[2]);
        p += 12;
    }
    for (tgUInt4 i = 0; i < e.count; i++) {
        p = tgAlignUp(p, 8);
        const tgUInt8 w = e.nextWord();
        buf.putPtr(p, tbl.getWordText(w));
        buf.put32(p + 8, tgUInt4(w & 1));
        p += 12;
    }
    return p;
}

}  // namespace

void tgNameTbl::get(tgInternalNameRef ref, const tgNameSpace& ns, tgString& out) const
{
    checkRef(ref);
    out = "";
    tgNameTblEntry e;
    decode(ref, e);
    RecordBuffer buf;
    if (e.getKind() == bundleKind) {
        buf.put32(0, tgUInt4(e.kindByte) << 16);
        buf.put32(4, e.count);
        size_t at = 8;
        for (tgUInt4 i = 0; i < e.count; i++) {
            tgUInt4 member, repeat;
            e.nextPair(member, repeat);
            tgNameTblEntry m;
            decode(member, m);
            if (m.getKind() == bundleKind) {
                throwError(tgcInvalidNameTblIndex);
            }
            buf.reserve(at + 4);
            buf.put32(at, repeat);
            at = writeSimpleRecord(*this, m, buf, at + 4);
        }
    } else {
        writeSimpleRecord(*this, e, buf, 0);
    }
    unsigned pos = 0;
    ns.get(buf.get(), out, pos);
}

tgNameType tgNameTbl::getType(const tgInternalNameRef& ref) const
{
    checkRef(ref);
    const tgUInt4 kind = getKindByte(ref) & 7;
    if (kind < scalarKind || kind > bundleKind) {
        throwError(tgcInvalidNameTblIndex);
    }
    return kKindTypes[kind - 1];
}

bool tgNameTbl::isDegenerateVector(const tgInternalNameRef& ref) const
{
    checkRef(ref);
    if ((getKindByte(ref) & 7) != vectorKind) {
        return false;
    }
    tgNameTblEntry e;
    decode(ref, e);
    return e.nums[0] == e.nums[1];
}

// ---------------------------------------------------------------------------
// Comparing

int tgNameTbl::isEqualSimple(tgUInt4 entry, const tgNameBase& name, tgUInt4 kind, tgUInt4 a, tgUInt4 b,
                             tgUInt4 c) const
{
    return tgPathNameHashTbl::compareKey(*this, entry, memberKey(name, kind, a, b, c));
}

int tgNameTbl::isEqual(tgInternalNameRef ref, const tgScalarName& name) const
{
    return isEqualSimple(ref, name, scalarKind, 0, 0, 1);
}

int tgNameTbl::isEqual(tgInternalNameRef ref, const tgNameBase& name, unsigned int bit) const
{
    return isEqualSimple(ref, name, vectorBitKind, bit, 0, 1);
}

int tgNameTbl::isEqual(tgInternalNameRef ref, const tgNameBase& name, unsigned int start, unsigned int stop,
                       unsigned int step) const
{
    return isEqualSimple(ref, name, vectorKind, start, stop, step);
}

int tgNameTbl::isEqual(tgInternalNameRef ref, const tgBundleName& name) const
{
    tgNameTblEntry e;
    decode(ref, e);
    if (e.getKind() != bundleKind || e.count != name.getNumMembers()) {
        return 0;
    }
    for (tgUInt4 i = 0; i < e.count; i++) {
        tgUInt4 member, repeat;
        e.nextPair(member, repeat);
        const tgSimpleName& m = name[i];
        if (repeat != m.getRepeat()) {
            return 0;
        }
        int equal = 0;
        if (const tgScalarName* s = m.getScalar()) {
            equal = isEqual(tgInternalNameRef(member), *s);
        } else if (const tgVectorName* v = m.getVector()) {
            equal = isEqual(tgInternalNameRef(member), *v, v->getStart(), v->getStop(), v->getStep());
        } else if (const tgVectorBitName* b = m.getVectorBit()) {
            equal = isEqual(tgInternalNameRef(member), *b, b->getIndex());
        }
        if (!equal) {
            return 0;
        }
    }
    return 1;
}

int tgNameTbl::isEqualMem(tgUInt4 entry, const tgNameMem& mem, tgUInt4 kind, tgUInt4 a, tgUInt4 b,
                          tgUInt4 c) const
{
    tgNameTblEntry e;
    decode(entry, e);
    if (e.getKind() != kind || e.count != 1) {
        return 0;
    }
    if (kind == vectorBitKind && e.nums[0] != a) {
        return 0;
    }
    if (kind == vectorKind && (e.nums[0] != a || e.nums[1] != b || e.nums[2] != c)) {
        return 0;
    }
    const tgUInt8 w = e.nextWord();
    const char* text = mem.getText();
    tgString base;
    const size_t len = std::strlen(text);
    if (kind == vectorBitKind && len && text[len - 1] == ']') {
        mem.getBaseName(base);
        text = base;
    }
    return compNames(getWordText(w), int(w & 1), text, mem.getCaseFlag());
}

int tgNameTbl::isEqual(tgInternalNameRef ref, const tgNameMem& mem) const
{
    return isEqualMem(ref, mem, scalarKind, 0, 0, 1);
}

int tgNameTbl::isEqual(tgInternalNameRef ref, const tgNameMem& mem, unsigned int bit) const
{
    return isEqualMem(ref, mem, vectorBitKind, bit, 0, 1);
}

int tgNameTbl::isEqual(tgInternalNameRef ref, const tgNameMem& mem, unsigned int start, unsigned int stop,
                       unsigned int step) const
{
    return isEqualMem(ref, mem, vectorKind, start, stop, step);
}

int tgNameTbl::isEqual(tgInternalNameRef ref, const tgNameTbl& other, tgInternalNameRef otherRef) const
{
    tgNameTblEntry a, b;
    decode(ref, a);
    other.decode(otherRef, b);
    if (a.kindByte != b.kindByte || a.count != b.count) {
        return 0;
    }
    if (a.getKind() == bundleKind) {
        for (tgUInt4 i = 0; i < a.count; i++) {
            tgUInt4 am, ar, bm, br;
            a.nextPair(am, ar);
            b.nextPair(bm, br);
            if (ar != br || !isEqual(tgInternalNameRef(am), other, tgInternalNameRef(bm))) {
                return 0;
            }
        }
        return 1;
    }
    if (a.nums[0] != b.nums[0] || a.nums[1] != b.nums[1] || a.nums[2] != b.nums[2]) {
        return 0;
    }
    for (tgUInt4 i = 0; i < a.count; i++) {
        const tgUInt8 wa = a.nextWord();
        const tgUInt8 wb = b.nextWord();
        if (!compNames(getWordText(wa), int(wa & 1), other.getWordText(wb), int(wb & 1))) {
            return 0;
        }
    }
    return 1;
}

// ---------------------------------------------------------------------------
// The table image

namespace {

// Writes one item through fn, plainly or, at a compressed location, as
// compressed blocks sized from the item's disk size.
template <class Fn>
void writeBlock(tgLongMapMemoryLoc& loc, tgUInt8 size, const Fn& fn)
{
    if (loc.level == 0) {
        fn(loc);
        return;
    }
    tgLongMapOutputZBuffer buffer(loc, size);
    tgLongMapWindow window(buffer);
    tgLongMapMemoryLoc inner(&window, loc.level, 0);
    fn(inner);
    window.unmap();
}

// The item ends at end: its frames do too.
template <class Fn>
void readBlock(tgLongMapMemoryLoc& loc, tgUInt8 end, const Fn& fn)
{
    if (loc.level == 0) {
        fn(loc);
        return;
    }
    tgLongMapInputZBuffer buffer(loc, end);
    tgLongMapWindow window(buffer);
    tgLongMapMemoryLoc inner(&window, loc.level, 0);
    fn(inner);
    window.unmap();
}

}  // namespace

void tgNameTbl::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 start)
{
    if (!wideForm && recordTbl->getCapacity() > 0xFFFFFFFEull) {
        // The 32-bit form would cut the header words and lose records.
        throw tgError(tgcCorruptedBaseDatabase, "Name records too large for their 32-bit disk form");
    }
    tgBaseTbl::writeData(loc, toc, start);
    if (size != 0) {
        toc.startData(recordItem, loc.offset - start);
        writeBlock(loc, recordTbl->calcDiskSize(), [&](tgLongMapMemoryLoc& l) { recordTbl->write(l, wideForm); });
        toc.endData(recordItem, loc.offset - start);
    }
}

tgUInt8 tgNameTbl::calcDiskSize() const
{
    return tgBaseTbl::calcDiskSize() + (size != 0 ? recordTbl->calcDiskSize() : 0);
}

void tgNameTbl::clear()
{
    delete hashTbl;
    hashTbl = nullptr;
    tgBaseTbl::clear();
    tgLongPackedTbl* fresh = new tgLongPackedTbl();
    delete recordTbl;
    recordTbl = fresh;
}

void tgNameTbl::readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    delete hashTbl;
    hashTbl = nullptr;
    try {
        checkImage(toc, loc);
        tgBaseTbl::readData(toc, loc);
        std::unique_ptr<tgLongPackedTbl> records(new tgLongPackedTbl());
        const tgUInt4 pos = toc.find(recordItem);
        if (pos != tgNullIndex && toc.getOffset(pos) != kNoWord) {
            tgLongMapMemoryLoc at(loc.window, loc.level, loc.offset + toc.getOffset(pos));
            validateOffset(at);
            const tgUInt8 size = toc.getSize(pos);
            const tgUInt8 end = size > tgNullIndex8 - at.offset ? tgNullIndex8 : at.offset + size;
            readBlock(at, end, [&](tgLongMapMemoryLoc& l) { records->read(l, wideForm); });
        }
        delete recordTbl;
        recordTbl = records.release();
        checkEntries();
    } catch (...) {
        // A refused image leaves an empty table, never a half-read one.
        clear();
        throw;
    }
}

bool tgNameTbl::checkEntryCount(const tgDiskTOC& toc, const tgLongMapMemoryLoc&) const
{
    if (numUsed == 0) {
        return false;
    }
    for (tgUInt8 id : {tgUInt8(kindItem), tgUInt8(valueItem)}) {
        const tgUInt4 pos = toc.find(id);
        if (pos == tgNullIndex || toc.getOffset(pos) == kNoWord) {
            corrupted();
        }
    }
    return true;
}

void tgNameTbl::checkImage(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) const
{
    // The two columns' items must hold the cells of every entry in use, so
    // that the count read from the file never reaches past them.
    const tgUInt8 start = loc.offset;
    auto item = [&](tgUInt8 id, tgUInt8& at, tgUInt8& bytes) {
        const tgUInt4 pos = toc.find(id);
        if (pos == tgNullIndex || toc.getOffset(pos) == kNoWord) {
            return false;
        }
        at = start + toc.getOffset(pos);
        bytes = loc.level == 0 ? toc.getSize(pos) : tgLongPackedData::maxUncompressedSize(toc.getSize(pos));
        return true;
    };
    tgUInt8 at, bytes;
    if (!item(2, at, bytes)) {
        corrupted();
    }
    tgLongMapMemoryLoc l(loc.window, 0, at);
    validateOffset(l);
    const tgUInt4 n = l.readUInt4();
    if (item(kindItem, at, bytes) && bytes < 4 + tgUInt8(n)) {
        corrupted();
    }
    if (item(valueItem, at, bytes)) {
        if (bytes < 8) {
            corrupted();
        }
        tgUInt8 width = 8;
        if (loc.level == 0) {
            tgLongMapMemoryLoc w(loc.window, 0, at + 4);
            validateOffset(w);
            width = w.readUInt4();
        }
        if (width <= 8 && bytes < 8 + n * width) {
            corrupted();
        }
    }
}

void tgNameTbl::checkEntries() const
{
    // Every entry must be usable as it stands: a known kind byte, and a
    // record that lies in the record table, decodes inside it and names
    // only earlier entries, none of them bundles, as bundle members.
    for (tgUInt4 i = 0; i < numUsed; i++) {
        const tgUInt1 kb = getKindByte(i);
        const tgUInt4 kind = kb & 7;
        if ((kb & 0xF0) || kind < scalarKind || kind > bundleKind) {
            corrupted();
        }
        if (kb == scalarKind) {
            continue;
        }
        const tgUInt8 v = getValue(i);
        if (v >= recordTbl->getUsedSize()) {
            corrupted();
        }
        CheckedReader r(*recordTbl, v);
        tgUInt4 c = 1;
        if ((kb & countedFlag) || kind == bundleKind) {
            c = r.packed();
        }
        if (kind == vectorBitKind) {
            r.packed();
        } else if (kind == vectorKind) {
            r.packed();
            r.packed();
            r.packed();
        }
        if (kind == bundleKind) {
            r.needValues(2 * tgUInt8(c));
            for (tgUInt4 j = 0; j < c; j++) {
                const tgUInt4 member = r.packed();
                r.packed();
                if (member >= i || (getKindByte(member) & 7) == bundleKind) {
                    corrupted();
                }
            }
        } else {
            r.needValues(c);
            for (tgUInt4 j = 0; j < c; j++) {
                r.flexible();
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Compaction

void tgNameTbl::allocRefCount()
{
    delete refCountTbl;
    refCountTbl = nullptr;
    refCountTbl = new tgGenericIndexTbl<unsigned int>();
    refCountTbl->resize(numUsed);
}

void tgNameTbl::freeRefCount()
{
    delete refCountTbl;
    refCountTbl = nullptr;
    delete stringRefTbl;
    stringRefTbl = nullptr;
}

void tgNameTbl::incrRefCount(tgInternalNameRef ref)
{
    const tgUInt4 i = ref.getValue();
    if (!refCountTbl || i >= numUsed) {
        throwError(tgcInvalidNameTblIndex);
    }
    // decode checks the kind and value of the entry.
    tgNameTblEntry e;
    decode(i, e);
    if (e.getKind() != bundleKind) {
        refCountTbl->set(i, 1);
        return;
    }
    std::vector<tgUInt4> members(e.count);
    for (tgUInt4 k = 0; k < e.count; k++) {
        tgUInt4 repeat;
        e.nextPair(members[k], repeat);
        if (members[k] >= numUsed) {
            throwError(tgcInvalidNameTblIndex);
        }
    }
    refCountTbl->set(i, 1);
    for (tgUInt4 m : members) {
        refCountTbl->set(m, 1);
    }
}

int tgNameTbl::getRefCount(tgInternalNameRef ref) const
{
    return refCountTbl && ref.getValue() < refCountTbl->getSize() && refCountTbl->get(ref.getValue()) != tgNullIndex
               ? 1
               : 0;
}

tgUInt4 tgNameTbl::getMappedNameRef(tgInternalNameRef ref) const
{
    if (!refCountTbl) {
        return ref.getValue();
    }
    return ref.getValue() < refCountTbl->getSize() ? refCountTbl->get(ref.getValue()) : tgNullIndex;
}

template <class Fn>
void tgNameTbl::forEachWord(tgUInt4 i, const Fn& fn) const
{
    tgNameTblEntry e;
    decode(i, e);
    if (e.getKind() == bundleKind) {
        return;
    }
    for (tgUInt4 k = 0; k < e.count; k++) {
        fn(e.nextWord());
    }
}

void tgNameTbl::countStringRef(tgStringTbl* t)
{
    if (!refCountTbl) {
        return;
    }
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (refCountTbl->get(i) == tgNullIndex) {
            continue;
        }
        forEachWord(i, [&](tgUInt8 w) {
            if (w == kNoWord) {
                throwError(tgcInvalidStringIndex);
            }
            t->incrRefCount(tgStringRef(w >> 1));
        });
    }
}

void tgNameTbl::collectStringRefs(tgStringTbl* map)
{
    delete stringRefTbl;
    stringRefTbl = nullptr;
    stringRefTbl = new tgGenericLongIndexTbl<unsigned long long>();
    stringRefTbl->resize(numUsed);
    if (!refCountTbl) {
        return;
    }
    tgUInt8 p = 0;
    auto remap = [&](tgUInt8 w) -> tgUInt8 {
        if (!map || w == kNoWord) {
            return w;
        }
        return (tgUInt8(map->getMappedStringRef(tgStringRef(w >> 1))) << 1) | (w & 1);
    };
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (refCountTbl->get(i) == tgNullIndex) {
            continue;
        }
        if (getKindByte(i) == scalarKind) {
            // A one-component scalar keeps its word as its value.
            valueTbl.set(i, remap(getValue(i)));
            continue;
        }
        forEachWord(i, [&](tgUInt8 w) {
            if (p >= stringRefTbl->getSize()) {
                stringRefTbl->resize(tgUInt4(p + 1024));
            }
            stringRefTbl->set(tgUInt4(p), remap(w));
            p++;
        });
    }
}

void tgNameTbl::postStringCompression(tgStringTbl* t) { collectStringRefs(t); }

void tgNameTbl::adjustStringRef(tgStringTbl*)
{
    collectStringRefs(nullptr);
    defragment();
    freeRefCount();
}

int tgNameTbl::defragment()
{
    if (!refCountTbl) {
        return 0;
    }
    if (!stringRefTbl) {
        if (numUsed == 0) {
            return 0;
        }
        bool all = true;
        for (tgUInt4 i = 0; i < numUsed && all; i++) {
            all = refCountTbl->get(i) != tgNullIndex;
        }
        if (all) {
            for (tgUInt4 i = 0; i < numUsed; i++) {
                refCountTbl->set(i, i);
            }
            return 0;
        }
    }
    // The surviving entries and their records are built aside first, so
    // that a failure leaves the table as it was.
    std::unique_ptr<tgLongPackedTbl> fresh(new tgLongPackedTbl());
    std::vector<tgUInt1> kinds;
    std::vector<tgUInt8> values;
    std::vector<tgUInt4> marks(numUsed, tgNullIndex);
    tgUInt8 p = 0;
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (refCountTbl->get(i) == tgNullIndex) {
            continue;
        }
        const tgUInt1 kb = getKindByte(i);
        marks[i] = tgUInt4(kinds.size());
        kinds.push_back(kb);
        if (kb == scalarKind) {
            values.push_back(getValue(i));
            continue;
        }
        tgNameTblEntry e;
        decode(i, e);
        const tgUInt4 kind = e.getKind();
        tgLongByteTblLoc loc(kNoWord);
        auto lead = [&](tgUInt4 v) {
            const tgUInt8 o = fresh->addUInt4(v);
            if (loc.offset == kNoWord) {
                loc.offset = o;
            }
        };
        if (e.isCounted() || kind == bundleKind) {
            lead(e.count);
        }
        if (kind == bundleKind) {
            for (tgUInt4 k = 0; k < e.count; k++) {
                tgUInt4 member, repeat;
                e.nextPair(member, repeat);
                // Members precede their bundle and are marked with it.
                if (member >= i || marks[member] == tgNullIndex) {
                    throwError(tgcInvalidNameTblIndex);
                }
                lead(marks[member]);
                lead(repeat);
            }
        } else {
            if (kind == vectorBitKind) {
                lead(e.nums[0]);
            } else if (kind == vectorKind) {
                lead(e.nums[0]);
                lead(e.nums[1]);
                lead(e.nums[2]);
            }
            for (tgUInt4 k = 0; k < e.count; k++) {
                tgUInt8 w = e.nextWord();
                if (stringRefTbl) {
                    w = stringRefTbl->get(tgUInt4(p++));
                }
                const tgUInt8 o = fresh->addFlexibleInt8(tgInt8(w));
                if (loc.offset == kNoWord) {
                    loc.offset = o;
                }
            }
        }
        if (loc.offset == kNoWord) {
            // A counted scalar of no component: its record is the count.
            loc.offset = fresh->addUInt4(0);
        }
        fresh->repack(loc);
        values.push_back(loc.offset);
    }
    // Take the new state over.
    const tgUInt4 newCount = tgUInt4(kinds.size());
    delete recordTbl;
    recordTbl = fresh.release();
    delete hashTbl;
    hashTbl = nullptr;
    for (tgUInt4 j = 0; j < newCount; j++) {
        setEntry(j, kinds[j], values[j]);
    }
    for (tgUInt4 i = 0; i < numUsed; i++) {
        refCountTbl->set(i, marks[i]);
    }
    const tgUInt4 newSize = initialSize < newCount ? (newCount + 3) & ~3u : initialSize;
    resize(newSize);
    numUsed = newCount;
    numDeleted = 0;
    firstDeleted = tgNullIndex;
    for (tgUInt4 j = newCount; j < size; j++) {
        setEntry(j, 0, kNoWord);
    }
    delete stringRefTbl;
    stringRefTbl = nullptr;
    if (db) {
        tgDatabaseStrings::postNameCompression(db);
    }
    return 1;
}

}  // namespace Tesselgrid_4
