#include "tgStringTbl.h"

#include <cstring>
#include <mutex>

#include "tgBaseMsgs.h"
#include "tgDatabaseStrings.h"
#include "tgGenericLongIndexTbl.h"
#include "tgException.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

const tgUInt8 kPage = 131072;
const tgUInt8 kNone = ~tgUInt8(0);
const tgUInt8 kWideBase = 0xFFFFFFFEull;

// The smallest power of two, at least 32, not below n / 20.
tgUInt4 slotsFor(tgUInt8 n)
{
    tgUInt8 s = 32;
    while (s < n / 20 && s < 0x80000000ull) {
        s <<= 1;
    }
    return tgUInt4(s);
}

}  // namespace

// ---------------------------------------------------------------------------
// One part of the offset hash

template <class T>
tgStringOffsetBaseHashTbl<T>::tgStringOffsetBaseHashTbl(const tgStringTbl& tbl, tgUInt4 slots)
    : tgHashTbl<T, tgSTPHashPolicy>(slots), tbl(tbl)
{
}

template <class T>
tgStringOffsetBaseHashTbl<T>::~tgStringOffsetBaseHashTbl()
{
}

template <class T>
void tgStringOffsetBaseHashTbl<T>::hash(T offset, tgUInt4& slot, tgUInt4& step) const
{
    tgUInt4 h1, h2;
    tgStringOffsetHashTbl::hashText(tbl.getTextUnchecked(offset), h1, h2);
    tgSTPHashPolicy::endHash(h1, h2, this->size, slot, step);
}

template <class T>
bool tgStringOffsetBaseHashTbl<T>::compare(T offset, const void* key) const
{
    return std::strcmp(tbl.getTextUnchecked(offset), static_cast<const char*>(key)) == 0;
}

template <class T>
tgUInt8 tgStringOffsetBaseHashTbl<T>::probe(const char* text, tgUInt4 h1, tgUInt4 h2, tgUInt4& slot) const
{
    tgUInt4 first, step;
    tgSTPHashPolicy::endHash(h1, h2, this->size, first, step);
    typename tgHashTbl<T, tgSTPHashPolicy>::Probe pr(first, step, this->size);
    tgUInt4 firstDeleted = tgNullIndex;
    for (;;) {
        const T s = this->slots[pr.slot];
        if (s == tgHashMarks<T>::empty()) {
            slot = firstDeleted != tgNullIndex ? firstDeleted : pr.slot;
            return kNone;
        }
        if (s == tgHashMarks<T>::deleted()) {
            if (firstDeleted == tgNullIndex) {
                firstDeleted = pr.slot;
            }
        } else if (tgStringOffsetBaseHashTbl<T>::compare(s, text)) {
            slot = pr.slot;
            return s;
        }
        pr.next();
    }
}

template <class T>
void tgStringOffsetBaseHashTbl<T>::addAtSlot(T offset, tgUInt4 slot)
{
    if (this->slots[slot] == tgHashMarks<T>::deleted() && this->deleted != 0) {
        this->deleted--;
    }
    this->slots[slot] = offset;
    this->count++;
    if (this->size / 2 < this->count + this->deleted) {
        this->resize(this->size * 4);
    }
}

template class tgStringOffsetBaseHashTbl<unsigned int>;
template class tgStringOffsetBaseHashTbl<unsigned long long>;

// ---------------------------------------------------------------------------
// The offset hash

tgStringOffsetHashTbl::tgStringOffsetHashTbl(const tgStringTbl& tbl, tgUInt8 n)
    : narrow(tbl, getHashTbl4Size(n)), wide(tbl, getHashTbl8Size(n))
{
}

tgStringOffsetHashTbl::~tgStringOffsetHashTbl() {}

tgUInt4 tgStringOffsetHashTbl::getHashTbl4Size(tgUInt8 n)
{
    if (n > maxNarrowOffset) {
        return 0x10000000u;
    }
    return n < 340 ? 16 : slotsFor(n);
}

tgUInt4 tgStringOffsetHashTbl::getHashTbl8Size(tgUInt8 n)
{
    if (n < kWideBase) {
        return 4;
    }
    return n - kWideBase < 340 ? 16 : slotsFor(n - kWideBase);
}

tgUInt8 tgStringOffsetHashTbl::find(const char* text) const
{
    tgStringOffsetHashTblSlotId slots;
    return findSlot(text, slots);
}

tgUInt8 tgStringOffsetHashTbl::find(const tgStringTbl* other, tgUInt8 offset) const
{
    return find(other->getTextUnchecked(offset));
}

tgUInt8 tgStringOffsetHashTbl::findSlot(const char* text, tgStringOffsetHashTblSlotId& slots) const
{
    tgUInt4 h1, h2;
    hashText(text, h1, h2);
    const tgUInt8 hit = narrow.probe(text, h1, h2, slots.narrow);
    if (hit != kNone) {
        return hit;
    }
    return wide.probe(text, h1, h2, slots.wide);
}

tgUInt8 tgStringOffsetHashTbl::findSlot(const tgStringTbl* other, tgUInt8 offset,
                                        tgStringOffsetHashTblSlotId& slots) const
{
    return findSlot(other->getTextUnchecked(offset), slots);
}

void tgStringOffsetHashTbl::add(tgUInt8 offset)
{
    if (offset <= maxNarrowOffset) {
        narrow.add(static_cast<unsigned int>(offset));
    } else {
        wide.add(offset);
    }
}

void tgStringOffsetHashTbl::addAtSlot(tgUInt8 offset, const tgStringOffsetHashTblSlotId& slots)
{
    if (offset <= maxNarrowOffset) {
        narrow.addAtSlot(static_cast<unsigned int>(offset), slots.narrow);
    } else {
        wide.addAtSlot(offset, slots.wide);
    }
}

tgUInt8 tgStringOffsetHashTbl::calcVMSize() const
{
    return sizeof(*this) + 4 * tgUInt8(narrow.getSize()) + 8 * tgUInt8(wide.getSize());
}

// ---------------------------------------------------------------------------
// The string table

const tgUInt8 tgStringTbl::firstNoneRef;

tgStringTbl::tgStringTbl(tgDatabase* db)
    : tgLongByteTbl(0), db(db), hashTbl(nullptr), emptyString(-1), wideForm(0), refTbl(nullptr)
{
}

tgStringTbl::~tgStringTbl()
{
    delete hashTbl;
    delete refTbl;
}

void tgStringTbl::throwError(tgUInt4 id)
{
    throw tgError(id);
}

void tgStringTbl::initHashTbl() const
{
    delete hashTbl;
    hashTbl = nullptr;
    tgStringOffsetHashTbl* h = new tgStringOffsetHashTbl(*this, getUsedSize());
    try {
        const tgInt8 known = emptyString;
        tgInt8 found = -1;
        const tgUInt8 used = getUsedSize();
        for (tgUInt8 c = 0; c < used;) {
            const char* text = getTextUnchecked(c);
            const tgUInt8 len = std::strlen(text);
            if (len != 0) {
                h->add(c);
            } else if (known == -1 ? found == -1 : tgInt8(c) == known) {
                found = tgInt8(c);
                h->add(c);
            }
            c = nextString(c, len);
        }
        if (known == -1) {
            emptyString = found == -1 ? -2 : found;
        }
    } catch (...) {
        delete h;
        throw;
    }
    hashTbl = h;
}

namespace {

std::mutex& hashBuildLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

}  // namespace

const tgStringOffsetHashTbl& tgStringTbl::ensureHashTbl() const
{
    if (const tgStringOffsetHashTbl* h = hashTbl)
        return *h;
    std::lock_guard<std::mutex> guard(hashBuildLock());
    if (!hashTbl) {
        initHashTbl();
    }
    return *hashTbl.get();
}

void tgStringTbl::initDynamicData() const { ensureHashTbl(); }

void tgStringTbl::minimizeVM() const
{
    delete hashTbl;
    hashTbl = nullptr;
}

tgUInt8 tgStringTbl::calcVMSize() const
{
    return tgLongByteTbl::calcVMSize() + sizeof(db) + sizeof(hashTbl) + 8 + 8 + (hashTbl ? hashTbl->calcVMSize() : 0);
}

void tgStringTbl::updateEmptyStringIndex() const
{
    if (emptyString != -1) {
        return;
    }
    // Readers may get here together: the position is found once.
    std::lock_guard<std::mutex> guard(hashBuildLock());
    if (emptyString != -1) {
        return;
    }
    const tgUInt8 used = getUsedSize();
    for (tgUInt8 c = 0; c < used;) {
        const tgUInt8 len = std::strlen(getTextUnchecked(c));
        if (len == 0) {
            emptyString = tgInt8(c);
            return;
        }
        c = nextString(c, len);
    }
    emptyString = -2;
}

tgUInt8 tgStringTbl::appendText(const char* text, const tgStringOffsetHashTblSlotId& slots)
{
    const tgUInt8 len = std::strlen(text);
    if (len + 1 > 0xFFFFFFFFull) {
        // A text of 4 GiB or more is no name or property text.
        throwError(tgcInvalidStringIndex);
    }
    const tgUInt8 offset = append(reinterpret_cast<const unsigned char*>(text), tgUInt4(len + 1));
    hashTbl->addAtSlot(offset, slots);
    if (len == 0) {
        emptyString = tgInt8(offset);
    }
    return offset;
}

tgStringRef tgStringTbl::add(const char* text)
{
    ensureHashTbl();
    if (*text == '\0' && emptyString >= 0) {
        return tgStringRef(tgUInt8(emptyString));
    }
    tgStringOffsetHashTblSlotId slots;
    const tgUInt8 hit = hashTbl->findSlot(text, slots);
    if (hit != kNone) {
        return tgStringRef(hit);
    }
    return tgStringRef(appendText(text, slots));
}

tgStringRef tgStringTbl::add(const tgStringTbl* other, tgStringRef ref)
{
    if (other == this) {
        return ref;
    }
    if (!other->validateRef(ref)) {
        throwError(tgcInvalidStringIndex);
    }
    return add(other->getTextUnchecked(ref));
}

tgStringRef tgStringTbl::find(const char* text) const
{
    const tgStringOffsetHashTbl& h = ensureHashTbl();
    if (*text == '\0') {
        const tgInt8 e = emptyString;
        return tgStringRef(e >= 0 ? tgUInt8(e) : kNone);
    }
    return tgStringRef(h.find(text));
}

tgStringRef tgStringTbl::find(const tgStringTbl* other, tgStringRef ref) const
{
    if (other == this) {
        return ref;
    }
    if (!other->validateRef(ref)) {
        return tgStringRef();
    }
    return find(other->getTextUnchecked(ref));
}

bool tgStringTbl::validateRef(tgUInt8 ref) const
{
    if (ref >= getUsedSize()) {
        return false;
    }
    const tgUInt8 p = ref >> 17;
    const tgUInt8 q = ref & 0x1FFFF;
    // The skipped tail of a page holds no text.
    if (q >= kPage - getPageWaste(p)) {
        return false;
    }
    if (q == 0) {
        if (getPageFlags(p) & 1) {
            return false;
        }
    } else if (*getAddr(ref - 1) != '\0') {
        return false;
    }
    if (*getAddr(ref) != '\0') {
        return true;
    }
    updateEmptyStringIndex();
    return emptyString == tgInt8(ref);
}

const char* tgStringTbl::getText(tgUInt8 ref) const
{
    if (!validateRef(ref)) {
        throwError(tgcInvalidStringIndex);
    }
    return getTextUnchecked(ref);
}

void tgStringTbl::write(tgLongMapMemoryLoc& loc, int wide)
{
    if (!wide && needsWideForm()) {
        // The 32-bit form would cut the header words and lose texts.
        throw tgError(tgcCorruptedBaseDatabase, "String table too large for its 32-bit disk form");
    }
    tgLongByteTbl::write(loc, wide);
}

void tgStringTbl::read(tgLongMapMemoryLoc& loc, int wide)
{
    minimizeVM();
    emptyString = -1;
    tgLongByteTbl::read(loc, wide);
    try {
        checkTexts();
    } catch (...) {
        releaseAll();
        init(0);
        throw;
    }
}

void tgStringTbl::checkTexts() const
{
    // Every stretch of bytes that ends where a text cannot continue (before
    // a skipped tail, before a page that does not continue a run, or at the
    // used size) must end with a NUL, so that every text read from a valid
    // offset ends inside the table.
    const tgUInt8 used = getUsedSize();
    if (used == 0) {
        return;
    }
    const tgUInt8 lastUsed = (used - 1) >> 17;
    for (tgUInt8 p = 0; p <= lastUsed; p++) {
        const tgUInt8 start = p << 17;
        tgUInt8 end = start + kPage - getPageWaste(p);
        if (end > used) {
            end = used;
        }
        const bool continues = p < lastUsed && getPageWaste(p) == 0 && (getPageFlags(p + 1) & 1);
        if (continues || end <= start) {
            continue;
        }
        if (*getAddr(end - 1) != '\0') {
            throw tgError(tgcCorruptedBaseTbl);
        }
    }
}

tgPreDM5StringTbl::~tgPreDM5StringTbl() {}

// ---------------------------------------------------------------------------
// Compaction

void tgStringTbl::allocRefCount()
{
    delete refTbl;
    refTbl = nullptr;
    refTbl = new tgGenericLongIndexTbl<unsigned long long>();
    refTbl->resize(getUsedSize());
    updateEmptyStringIndex();
}

void tgStringTbl::freeRefCount()
{
    delete refTbl;
    refTbl = nullptr;
}

void tgStringTbl::incrRefCount(tgStringRef ref)
{
    if (!refTbl || !validateRef(ref)) {
        throwError(tgcInvalidStringIndex);
    }
    if (refTbl->get(ref) == kNone) {
        refTbl->set(ref, 1);
    }
}

bool tgStringTbl::getRefCount(tgStringRef ref) const
{
    return refTbl && ref < refTbl->getSize() && refTbl->get(ref) != kNone;
}

bool tgStringTbl::defragment()
{
    if (!refTbl) {
        return false;
    }
    if (emptyString >= 0) {
        refTbl->set(tgUInt8(emptyString), 1);
    }
    const tgUInt8 used = getUsedSize();
    if (used == 0) {
        return false;
    }
    bool all = true;
    for (tgUInt8 c = 0; c < used && all;) {
        const tgUInt8 len = std::strlen(getTextUnchecked(c));
        all = refTbl->get(c) != kNone;
        c = nextString(c, len);
    }
    if (all) {
        for (tgUInt8 c = 0; c < used;) {
            const tgUInt8 len = std::strlen(getTextUnchecked(c));
            refTbl->set(c, c);
            c = nextString(c, len);
        }
        return false;
    }
    startCompression();
    tgLongByteTbl& copy = *getCompressTbl();
    tgInt8 newEmpty = -2;
    for (tgUInt8 c = 0; c < used;) {
        const char* text = getTextUnchecked(c);
        const tgUInt8 len = std::strlen(text);
        if (refTbl->get(c) != kNone) {
            const tgUInt8 n = copy.append(reinterpret_cast<const unsigned char*>(text), tgUInt4(len + 1));
            refTbl->set(c, n);
            if (tgInt8(c) == emptyString) {
                newEmpty = tgInt8(n);
            }
        }
        c = nextString(c, len);
    }
    minimizeVM();
    try {
        if (db) {
            tgDatabaseStrings::postStringCompression(db);
        }
    } catch (...) {
        // The references rewritten so far point into the copy.
        finishCompression();
        emptyString = newEmpty;
        throw;
    }
    finishCompression();
    emptyString = newEmpty;
    return true;
}

tgStringRef tgStringTbl::getMappedStringRef(tgStringRef ref)
{
    if (refTbl && ref < refTbl->getSize()) {
        const tgUInt8 v = refTbl->get(ref);
        if (v < firstNoneRef) {
            return tgStringRef(v);
        }
    }
    if (!validateRef(ref)) {
        throwError(tgcInvalidStringIndex);
    }
    tgLongByteTbl* copy = getCompressTbl();
    if (!refTbl || !copy) {
        // Nothing moves outside a compaction.
        return ref;
    }
    // A string nobody counted: keep it.
    const char* text = getTextUnchecked(ref);
    const tgUInt8 len = std::strlen(text);
    const tgUInt8 n = copy->append(reinterpret_cast<const unsigned char*>(text), tgUInt4(len + 1));
    refTbl->set(ref, n);
    return tgStringRef(n);
}

}  // namespace Tesselgrid_4
