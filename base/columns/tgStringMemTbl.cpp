#include "tgStringMemTbl.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "tgBaseMsgs.h"
#include "tgBaseTbl.h"
#include "tgDatabaseStrings.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

// ---------------------------------------------------------------------------
// String hashes

tgBaseStringHashTbl::tgBaseStringHashTbl(const tgStringTbl& strings, tgUInt4 size)
    : tgRowProbing<tgHashTbl<unsigned int, tgSTPHashPolicy>>(size), strings(strings)
{
}

tgBaseStringHashTbl::~tgBaseStringHashTbl() {}

tgUInt4 tgBaseStringHashTbl::find(const char* text) const
{
    tgUInt4 h1, h2;
    tgStringOffsetHashTbl::hashText(text, h1, h2);
    return probeRows(h1, h2, [&](tgUInt4 row) { return compare(row, text); });
}

tgUInt4 tgBaseStringHashTbl::find(const tgStringTbl* tbl, tgUInt8 offset) const
{
    return find(tbl->getText(offset));
}

tgUInt4 tgBaseStringHashTbl::findSlot(const tgString& text, tgBaseStringHashTblSlotId& slot) const
{
    tgUInt4 h1, h2, end, firstDeleted;
    tgStringOffsetHashTbl::hashText(text, h1, h2);
    const char* t = text.getData();
    const tgUInt4 row = probeRows(h1, h2, [&](tgUInt4 r) { return compare(r, t); }, &end, &firstDeleted);
    slot.slot = row == tgNullIndex && firstDeleted != tgNullIndex ? firstDeleted : end;
    return row;
}

tgUInt4 tgBaseStringHashTbl::findSlot(const tgStringTbl* tbl, tgUInt8 offset, tgBaseStringHashTblSlotId& slot) const
{
    return findSlot(tgString(tbl->getText(offset)), slot);
}

void tgBaseStringHashTbl::doHash(tgUInt8 offset, tgUInt4& slot, tgUInt4& step) const
{
    tgUInt4 h1, h2;
    tgStringOffsetHashTbl::hashText(strings.getText(offset), h1, h2);
    tgSTPHashPolicy::endHash(h1, h2, size, slot, step);
}

bool tgBaseStringHashTbl::doCompare(tgUInt8 offset, const void* text) const
{
    return std::strcmp(strings.getText(offset), static_cast<const char*>(text)) == 0;
}

tgStringHashTbl::~tgStringHashTbl() {}

void tgStringHashTbl::hash(unsigned int entry, tgUInt4& slot, tgUInt4& step) const
{
    doHash(cells.get(entry), slot, step);
}

bool tgStringHashTbl::compare(unsigned int entry, const void* key) const
{
    const tgUInt8 c = cells.get(entry);
    return c < tgStringTbl::firstNoneRef && doCompare(c, key);
}

// ---------------------------------------------------------------------------
// tgInternalStringMemTbl, tgStringMemTbl

tgInternalStringMemTbl::tgInternalStringMemTbl(tgDatabase* db) : db(db), strings(nullptr)
{
    if (db) {
        tgDatabaseStrings::registerStringAccessor(db, this);
    }
}

tgInternalStringMemTbl::~tgInternalStringMemTbl() {}

void tgInternalStringMemTbl::countStringRef(tgStringTbl* t)
{
    visitOwnerTbl(*this, [&](tgUInt4 i) { countString(t, get(i)); });
}

void tgInternalStringMemTbl::postStringCompression(tgStringTbl* t)
{
    visitOwnerTbl(*this, [&](tgUInt4 i) {
        const tgUInt8 c = get(i);
        const tgUInt8 n = mapString(t, c);
        if (n != c) {
            set(i, n);
        }
    });
}

void tgInternalStringMemTbl::adjustStringRef(tgStringTbl*)
{
    visitOwnerTbl(*this, [&](tgUInt4 i) {
        const tgUInt8 c = get(i);
        if (namesString(c)) {
            set(i, c);
        }
    });
}

tgStringTbl& tgInternalStringMemTbl::stringTbl() const
{
    if (!strings) {
        tgStringTbl::throwError(tgcInvalidStringIndex);
    }
    return *strings;
}

bool tgInternalStringMemTbl::isLive(tgUInt4 i) const { return tgIsLiveEntry(owner, i); }

tgStringMemTbl::~tgStringMemTbl() { delete hashTbl; }

void tgStringMemTbl::postStringCompression(tgStringTbl* t)
{
    tgInternalStringMemTbl::postStringCompression(t);
    destroyHashTbl();
}

void tgStringMemTbl::setStringTbl(tgStringTbl* tbl)
{
    if (tbl != strings) {
        destroyHashTbl();
        strings = tbl;
    }
}

void tgStringMemTbl::initDynamicData()
{
    if (holdsData() && !hashTbl && strings) {
        initHashTbl();
    }
}

void tgStringMemTbl::read(tgLongMapMemoryLoc& loc)
{
    destroyHashTbl();
    tgInternalStringMemTbl::read(loc);
}

void tgStringMemTbl::initHashTbl() const
{
    const tgStringTbl& st = stringTbl();
    destroyHashTbl();
    std::unique_ptr<tgStringHashTbl> h(new tgStringHashTbl(st, tbl, 32));
    const tgUInt4 n = holdsData() ? getOwnerCount() : 0;
    for (tgUInt4 i = 0; i < n; i++) {
        if (isLive(i) && get(i) < tgStringTbl::firstNoneRef && isFindable(i)) {
            h->add(i);
        }
    }
    hashTbl = h.release();
}

void tgStringMemTbl::destroyHashTbl() const
{
    delete hashTbl;
    hashTbl = nullptr;
}

tgUInt4 tgStringMemTbl::find(const tgString& text) const
{
    if (!hashTbl) {
        initHashTbl();
    }
    return hashTbl->find(text);
}

tgUInt8 tgStringMemTbl::calcVMSize() const
{
    return tgInternalStringMemTbl::calcVMSize() + sizeof(hashTbl) + (hashTbl ? hashTbl->calcVMSize() : 0);
}

// ---------------------------------------------------------------------------
// tgInternalStringRefTbl

tgInternalStringRefTbl::tgInternalStringRefTbl(tgDatabase* db) : db(db)
{
    if (db) {
        tgDatabaseStrings::registerStringAccessor(db, this);
    }
}

tgInternalStringRefTbl::~tgInternalStringRefTbl() {}

void tgInternalStringRefTbl::countStringRef(tgStringTbl* t)
{
    const tgUInt4 n = cells.getSize();
    for (tgUInt4 i = 0; i < n; i++) {
        countString(t, cells.get(i));
    }
}

void tgInternalStringRefTbl::postStringCompression(tgStringTbl* t)
{
    const tgUInt4 n = cells.getSize();
    for (tgUInt4 i = 0; i < n; i++) {
        const tgUInt8 c = cells.get(i);
        const tgUInt8 m = mapString(t, c);
        if (m != c) {
            cells.set(i, m);
        }
    }
}

void tgInternalStringRefTbl::adjustStringRef(tgStringTbl*)
{
    const tgUInt4 n = cells.getSize();
    for (tgUInt4 i = 0; i < n; i++) {
        const tgUInt8 c = cells.get(i);
        if (namesString(c)) {
            cells.set(i, c);
        }
    }
}

void tgInternalStringRefTbl::read(tgLongMapMemoryLoc& loc, tgUInt4 count)
{
    if (count > cells.getSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    cells.read(loc, count);
}

void tgInternalStringRefTbl::write(tgLongMapMemoryLoc& loc, tgUInt4 count)
{
    if (count > cells.getSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    cells.write(loc, count);
}

// ---------------------------------------------------------------------------
// tgVarArrayMemTbl<tgStringRef>

namespace {

const tgUInt4 narrowNone = 0xFFFFFFFFu;

// The 32-bit element of a reference: none stays none (it would otherwise
// come back as the offset 0xFFFFFFFF widened with zeros). An offset that the
// narrow form cannot hold means the wide form should have been chosen:
// refuse it rather than store a different offset.
tgUInt4 narrowRef(tgUInt8 ref)
{
    if (ref >= tgStringTbl::firstNoneRef) {
        return narrowNone;
    }
    if (ref >= narrowNone) {
        throw tgError(tgcInternalError, "string reference fits the 32-bit array form", __FILE__, __LINE__);
    }
    return tgUInt4(ref);
}
tgUInt8 widenRef(tgUInt4 ref) { return ref == narrowNone ? tgStringRef::none : tgUInt8(ref); }

}  // namespace

tgVarArrayMemTbl<tgStringRef>::tgVarArrayMemTbl(tgDatabase* db) : db(db), wideForm(-1)
{
    if (db) {
        tgDatabaseStrings::registerStringAccessor(db, this);
    }
}

bool tgVarArrayMemTbl<tgStringRef>::isWide(bool writing) const
{
    if (wideForm >= 0) {
        return wideForm != 0;
    }
    return db && tgDatabaseStrings::hasWideStrings(db, writing);
}

tgVarArrayMemTbl<tgStringRef>::~tgVarArrayMemTbl() {}

namespace {

// Applies fn to every element of entry i's array in place.
template <class Fn>
void forEachElement(tgByteArrayTbl& bytes, tgUInt4 i, tgUInt4 count, const Fn& fn)
{
    unsigned char* p = bytes.get(i);
    for (tgUInt4 k = 0; k < count; k++) {
        tgUInt8 v;
        std::memcpy(&v, p + 8 * size_t(k), 8);
        const tgUInt8 n = fn(v);
        if (n != v) {
            std::memcpy(p + 8 * size_t(k), &n, 8);
        }
    }
}

}  // namespace

void tgVarArrayMemTbl<tgStringRef>::countStringRef(tgStringTbl* t)
{
    visitOwnerTbl(*this, [&](tgUInt4 i) {
        forEachElement(getBytes(), i, getCount(i), [&](tgUInt8 v) {
            countString(t, v);
            return v;
        });
    });
}

void tgVarArrayMemTbl<tgStringRef>::postStringCompression(tgStringTbl* t)
{
    visitOwnerTbl(*this, [&](tgUInt4 i) {
        forEachElement(getBytes(), i, getCount(i), [&](tgUInt8 v) { return mapString(t, v); });
    });
}

void tgVarArrayMemTbl<tgStringRef>::adjustStringRef(tgStringTbl*)
{
    // The arrays are read; nothing changes.
    visitOwnerTbl(*this, [&](tgUInt4 i) {
        forEachElement(getBytes(), i, getCount(i), [](tgUInt8 v) { return v; });
    });
}

void tgVarArrayMemTbl<tgStringRef>::write(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::write(loc);
    if (!holdsData()) {
        return;
    }
    const tgUInt4 count = getOwnerCount();
    if (isWide(true)) {
        tgVarArrayMemIO::write(bytes, loc, count);
        return;
    }
    tgByteArrayTbl narrow;
    narrow.resize(count);
    for (tgUInt4 e = 0; e < count && e < bytes.getSize(); e++) {
        const unsigned char* p = bytes.get(e);
        const tgUInt4 n = getCount(e);
        if (!p) {
            continue;
        }
        unsigned char* q = narrow.alloc(e, 4 * n);
        for (tgUInt4 k = 0; k < n; k++) {
            tgUInt8 v;
            std::memcpy(&v, p + 8 * k, 8);
            const tgUInt4 w = narrowRef(v);
            std::memcpy(q + 4 * k, &w, 4);
        }
    }
    tgVarArrayMemIO::write(narrow, loc, count);
}

void tgVarArrayMemTbl<tgStringRef>::read(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::read(loc);
    if (!holdsData()) {
        return;
    }
    const tgUInt4 count = getOwnerCount();
    if (isWide(false)) {
        tgVarArrayMemIO::read(bytes, loc, count, 8);
        return;
    }
    if (count > bytes.getSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    tgByteArrayTbl narrow;
    narrow.resize(bytes.getSize());
    tgVarArrayMemIO::read(narrow, loc, count, 4);
    for (tgUInt4 e = 0; e < count; e++) {
        bytes.destroy(e);
        const unsigned char* p = narrow.get(e);
        const tgUInt4 n = p ? narrow.getLength(e) / 4 : 0;
        if (n == 0) {
            continue;
        }
        unsigned char* q = bytes.alloc(e, 8 * n);
        for (tgUInt4 k = 0; k < n; k++) {
            tgUInt4 w;
            std::memcpy(&w, p + 4 * k, 4);
            const tgUInt8 v = widenRef(w);
            std::memcpy(q + 8 * k, &v, 8);
        }
    }
}

}  // namespace Tesselgrid_4
