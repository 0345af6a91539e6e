// String-name columns: one tgStringNameRef per entry of the owner table:
// twice the string-table offset of a plain name, or the automatic name
// number n as 2n+1 (the table's prefix followed by n in decimal, never
// stored as text); see tgAutoName.h. Lookups by text go through a hash
// (tgStringNameHashTbl) built on first use and dropped by minimizeVM.
//
// tgStringNameMemTbl payload: the long index column form, then, when the
// owner has entries, the count of foreign-numbered automatic names as a
// signed 32-bit word. tgInternalStringNameMemTbl stores the long index
// column form only.
#pragma once

#include "tgStringMemTbl.h"

namespace Tesselgrid_4 {

typedef tgAutoName<tgUInt8> tgStringNameAuto;

// Entries hashed by their plain name's text or by their automatic number.
class tgStringNameHashTbl : public tgBaseStringHashTbl {
public:
    tgStringNameHashTbl(const tgStringTbl& strings, const tgGenericLongIndexTbl<unsigned int>& cells, tgUInt4 size)
        : tgBaseStringHashTbl(strings, size), cells(cells)
    {
    }
    ~tgStringNameHashTbl() override;

    tgUInt8 calcVMSize() const override { return tgBaseStringHashTbl::calcVMSize() + 8; }
    void hash(unsigned int entry, tgUInt4& slot, tgUInt4& step) const override;
    // key: a NUL-terminated text; automatic cells never equal a text.
    bool compare(unsigned int entry, const void* key) const override;

    // The entry whose cell is automatic with that number, or 0xFFFFFFFF.
    tgUInt4 findAutoName(tgUInt4 number) const;

    tgUInt8 getCell(tgUInt4 row) const { return cells.get(row); }

protected:
    const tgGenericLongIndexTbl<unsigned int>& cells;
};

class tgStringNameMemTbl : public tgLongIndexBaseMemTbl, public tgStringAccessor {
public:
    tgStringNameMemTbl(const tgString& prefix, tgDatabase* db);
    ~tgStringNameMemTbl() override;
    tgStringNameMemTbl(const tgStringNameMemTbl&) = delete;
    tgStringNameMemTbl& operator=(const tgStringNameMemTbl&) = delete;

    // The database's string table; the hash is dropped when it changes.
    void setStringTbl(tgStringTbl* tbl);
    tgStringTbl* getStringTbl() const { return strings; }
    tgDatabase* getDatabase() const { return db; }

    void initDynamicData() override;
    void read(tgLongMapMemoryLoc& loc) override;
    void write(tgLongMapMemoryLoc& loc) override;
    tgUInt8 calcDiskSize() const override;
    tgUInt8 calcVMSize() const override;
    void minimizeVM() override { destroyHashTbl(); }
    // The cell moves with the entry; the foreign-numbered count follows.
    void moveDown(tgUInt4 from, tgUInt4 to) override;
    virtual bool isFindable(tgUInt4) const { return true; }
    // String minimisation over the owner's live entries (plain cells only);
    // the lookup hash is dropped after the rewrite.
    void countStringRef(tgStringTbl* t) override;
    void postStringCompression(tgStringTbl* t) override;
    void adjustStringRef(tgStringTbl* t) override;

    // The string offset of a plain cell; none for others.
    tgStringRef getName(tgUInt4 index) const;
    // The name's text; base error 222 for an empty cell or an offset that
    // names no string.
    void getName(tgUInt4 index, tgString& out) const;
    // The reference to store for a new name, or none when it is taken.
    tgStringNameRef validateName(const tgString& text) const;
    tgStringNameRef createAutoName(tgUInt4 index);
    // search 0: 2*index+1 at once.
    tgStringNameRef createAutoName(tgUInt4 index, int search);
    // The live entry with that name, or 0xFFFFFFFF.
    tgUInt4 find(const tgString& text) const;

    void add(tgUInt4 index, tgStringNameRef ref);
    void remove(tgUInt4 index);

    virtual void initHashTbl() const { initHashTbl(tgNullIndex); }
    virtual void initHashTbl(tgUInt4 skip) const;
    void destroyHashTbl() const;
    const tgStringNameHashTbl* getHashTbl() const { return hashTbl; }

    const tgString& getPrefix() const { return prefix; }
    tgInt4 getForeignCount() const { return foreignCount; }
    tgUInt4 getAutoCounter() const { return counter; }

    // The automatic-name test: the first length characters of text equal
    // prefix, a decimal number without leading zeros (0 alone allowed)
    // follows to the end, and it is at most 2147483646 (larger numbers do
    // not fit a reference: such texts are plain names).
    static bool hasAutoNameSyntax(const tgString& prefix, tgUInt4 length, const tgString& text, tgUInt4& number);

    // The string table (base error 222 when none was given); derived
    // tables may name another one.
    virtual tgStringTbl& stringTbl() const;

protected:
    bool isLive(tgUInt4 i) const;
    bool holdsOwnAuto(tgUInt4 i) const
    {
        return i < getOwnerCount() && isLive(i) && tgStringNameAuto::isOwn(get(i), i);
    }
    // Whether entry i goes into a hash built skipping skip.
    bool isHashedEntry(tgUInt4 i, tgUInt4 skip) const
    {
        return i != skip && isLive(i) && tgStringNameAuto::isHashed(get(i), i) && isFindable(i);
    }
    // Builds the hash when missing.
    tgStringNameHashTbl& ensureHashTbl() const;
    // A new, empty lookup hash of the given size over the cells.
    virtual tgStringNameHashTbl* newHashTbl(const tgStringTbl& tbl, tgUInt4 size) const;
    void recount();

    tgString prefix;
    tgUInt4 prefixLength;
    tgInt4 foreignCount;
    mutable tgStringNameHashTbl* hashTbl;
    mutable tgUInt4 counter;
    tgDatabase* db;
    tgStringTbl* strings;
};

// The variant stored in the bare long index column form; its
// foreign-numbered count is recomputed from the cells when read.
class tgInternalStringNameMemTbl : public tgStringNameMemTbl {
public:
    tgInternalStringNameMemTbl(const tgString& prefix, tgDatabase* db) : tgStringNameMemTbl(prefix, db) {}
    ~tgInternalStringNameMemTbl() override;

    void read(tgLongMapMemoryLoc& loc) override;
    void write(tgLongMapMemoryLoc& loc) override;
    tgUInt8 calcDiskSize() const override;
};

}  // namespace Tesselgrid_4
