// The per-database string table: every text the database stores, kept once,
// NUL-terminated and back to back in a long byte table, and referred to by
// the 64-bit offset of its first byte (tgStringRef). Texts are found again
// through an offset hash that stores only offsets and compares the texts in
// place; offsets up to 0xFFFFFFFD go to a part with 32-bit slots, larger
// ones to a part with 64-bit slots. The empty string is stored at most once.
#pragma once

#include <atomic>

#include "tgByteTbl.h"
#include "tgHashTbl.h"
#include "tgLongByteTbl.h"
#include "tgNameRef.h"
#include "tgPublishedPtr.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgStringTbl;
template <class T>
class tgGenericLongIndexTbl;

// One part of the offset hash: slots of offsets (T = unsigned int or
// unsigned long long) keyed by the text stored at the offset.
template <class T>
class tgStringOffsetBaseHashTbl : public tgHashTbl<T, tgSTPHashPolicy> {
public:
    tgStringOffsetBaseHashTbl(const tgStringTbl& tbl, tgUInt4 slots);
    ~tgStringOffsetBaseHashTbl() override;

    void hash(T offset, tgUInt4& slot, tgUInt4& step) const override;
    // key: a NUL-terminated text.
    bool compare(T offset, const void* key) const override;

    // The offset whose text equals text, or all ones (as 64 bits); slot
    // receives the slot of the hit, or the insertion slot (the first deleted
    // slot passed, else the empty slot that ended the probe).
    tgUInt8 probe(const char* text, tgUInt4 h1, tgUInt4 h2, tgUInt4& slot) const;
    // Stores offset in a slot found by probe, then grows fourfold when more
    // than half the slots are used or deleted.
    void addAtSlot(T offset, tgUInt4 slot);

private:
    const tgStringTbl& tbl;
};

extern template class tgStringOffsetBaseHashTbl<unsigned int>;
extern template class tgStringOffsetBaseHashTbl<unsigned long long>;

// Insertion slots found in the two parts.
struct tgStringOffsetHashTblSlotId {
    tgUInt4 narrow = 0xFFFFFFFF;
    tgUInt4 wide = 0xFFFFFFFF;
};

class tgStringOffsetHashTbl {
public:
    // Offsets up to this value go to the narrow part.
    static const tgUInt8 maxNarrowOffset = 0xFFFFFFFDull;

    // Sized for a table of n used bytes.
    tgStringOffsetHashTbl(const tgStringTbl& tbl, tgUInt8 n);
    ~tgStringOffsetHashTbl();
    tgStringOffsetHashTbl(const tgStringOffsetHashTbl&) = delete;
    tgStringOffsetHashTbl& operator=(const tgStringOffsetHashTbl&) = delete;

    // The offset of an equal text, or all ones.
    tgUInt8 find(const tgString& text) const { return find(text.getData()); }
    tgUInt8 find(const char* text) const;
    tgUInt8 find(const tgStringTbl* other, tgUInt8 offset) const;
    // As find; on a miss slots receives the insertion slot of each part.
    tgUInt8 findSlot(const tgString& text, tgStringOffsetHashTblSlotId& slots) const
    {
        return findSlot(text.getData(), slots);
    }
    tgUInt8 findSlot(const char* text, tgStringOffsetHashTblSlotId& slots) const;
    tgUInt8 findSlot(const tgStringTbl* other, tgUInt8 offset, tgStringOffsetHashTblSlotId& slots) const;

    // Adds an offset (nothing when present), growing its part first when
    // more than half of it is used or deleted.
    void add(tgUInt8 offset);
    // Stores an offset in the slot that findSlot reported for its part.
    void addAtSlot(tgUInt8 offset, const tgStringOffsetHashTblSlotId& slots);

    tgUInt8 calcVMSize() const;

    const tgStringOffsetBaseHashTbl<unsigned int>& getNarrow() const { return narrow; }
    const tgStringOffsetBaseHashTbl<unsigned long long>& getWide() const { return wide; }

    // Slot counts of the two parts for a table of n used bytes.
    static tgUInt4 getHashTbl4Size(tgUInt8 n);
    static tgUInt4 getHashTbl8Size(tgUInt8 n);

    // The two hashes of a text (bytes taken as signed).
    static void hashText(const char* text, tgUInt4& h1, tgUInt4& h2)
    {
        tgUInt4 a = 0, b = 0;
        for (const signed char* c = reinterpret_cast<const signed char*>(text); *c; ++c) {
            const tgUInt4 k = tgUInt4(tgInt4(*c)) * 1446209u;
            a = a * 1973u + k;
            b = b * 733u + k;
        }
        h1 = a;
        h2 = b;
    }

private:
    tgStringOffsetBaseHashTbl<unsigned int> narrow;
    tgStringOffsetBaseHashTbl<unsigned long long> wide;
};

class tgStringTbl : public tgLongByteTbl {
public:
    // References at or above this value name no string.
    static const tgUInt8 firstNoneRef = 0xFFFFFFFFFFFFFFFEull;

    explicit tgStringTbl(tgDatabase* db = nullptr);
    ~tgStringTbl() override;

    // The reference of text, appending it when absent.
    tgStringRef add(const tgString& text) { return add(text.getData()); }
    tgStringRef add(const char* text);
    // The reference here of the text that ref names in other (ref itself
    // when other is this table); base error 222 when ref names no string.
    tgStringRef add(const tgStringTbl* other, tgStringRef ref);
    // The reference of an equal text, or all ones.
    tgStringRef find(const tgString& text) const { return find(text.getData()); }
    tgStringRef find(const char* text) const;
    tgStringRef find(const tgStringTbl* other, tgStringRef ref) const;

    // True when ref is the start of a stored string.
    bool validateRef(tgUInt8 ref) const;
    // The text at a valid reference (base error 222 otherwise). The pointer
    // stays valid until the next add.
    const char* getText(tgUInt8 ref) const;
    // The text at a reference known to be valid.
    const char* getTextUnchecked(tgUInt8 ref) const { return reinterpret_cast<const char*>(getAddr(ref)); }

    // The disk form in the chosen width (see setWideForm). Reading checks
    // that every stored text ends inside the table (base error 254) and
    // leaves the table empty when it does not.
    void read(tgLongMapMemoryLoc& loc) { read(loc, wideForm); }
    void write(tgLongMapMemoryLoc& loc) { write(loc, wideForm); }
    void read(tgLongMapMemoryLoc& loc, int wide) override;
    void write(tgLongMapMemoryLoc& loc, int wide) override;

    // Whether the table is read and written with 64-bit header words; the
    // database sets it from its data-model features.
    void setWideForm(int wide) { wideForm = wide ? 1 : 0; }
    int getWideForm() const { return wideForm; }
    // True when the table has outgrown the 32-bit form (capacity above
    // 0xFFFFFFFE bytes).
    bool needsWideForm() const { return getCapacity() > 0xFFFFFFFEull; }

    // Determines the empty-string position when it is not yet known.
    void updateEmptyStringIndex() const;
    // -1 not determined, -2 no empty string, else its offset.
    tgInt8 getEmptyStringIndex() const { return emptyString; }

    void initHashTbl() const;
    // The offset hash, built first when missing (safe while other threads
    // look texts up).
    const tgStringOffsetHashTbl& ensureHashTbl() const;
    void initDynamicData() const;
    // Drops the offset hash; the next look-up builds it again.
    void minimizeVM() const;
    tgUInt8 calcVMSize() const override;
    const tgStringOffsetHashTbl* getHashTbl() const { return hashTbl.get(); }

    tgDatabase* getDatabase() const { return db; }

    // Compaction, driven by the database's string minimisation. Between
    // allocRefCount and freeRefCount a reference table has one cell per
    // byte offset: all ones for a string not referenced, 1 for a counted
    // one, and after defragment the string's new offset.
    void allocRefCount();
    // Counts a reference (base error 222 when it names no string).
    void incrRefCount(tgStringRef ref);
    bool getRefCount(tgStringRef ref) const;
    bool hasRefCount() const { return refTbl != nullptr; }
    // Drops every string not counted (the empty string is kept) and lets the
    // database rewrite its registered references; true when the table was
    // compacted. With every string counted nothing moves and each string
    // maps to itself.
    bool defragment();
    // The new offset of a reference after defragment; a valid string that
    // was not counted is kept (appended to the compacted copy while the
    // rewrite runs); base error 222 for a reference that names no string.
    tgStringRef getMappedStringRef(tgStringRef ref);
    void freeRefCount();

    [[noreturn]] static void throwError(tgUInt4 id);

private:
    // Where the string after the one at offset c (of length len) starts.
    tgUInt8 nextString(tgUInt8 c, tgUInt8 len) const { return getNextOffset(c + len + 1); }
    // Appends text with its NUL and records it in the hash.
    tgUInt8 appendText(const char* text, const tgStringOffsetHashTblSlotId& slots);
    // Every text of a table read from a file must end inside it.
    void checkTexts() const;

    tgDatabase* db;
    // Built on first look-up, possibly by one of several reading threads.
    mutable tgPublishedPtr<tgStringOffsetHashTbl> hashTbl;
    mutable std::atomic<tgInt8> emptyString;
    int wideForm;
    tgGenericLongIndexTbl<unsigned long long>* refTbl;
};

// The string store in its older form (a byte table with 32-bit offsets),
// which the database core creates and writes beside the string table when
// its data-model features call for it.
class tgPreDM5StringTbl : public tgByteTbl {
public:
    tgPreDM5StringTbl() : tgByteTbl(0) {}
    ~tgPreDM5StringTbl() override;
};

}  // namespace Tesselgrid_4
