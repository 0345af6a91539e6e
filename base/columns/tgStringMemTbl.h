// String columns: one tgStringRef per entry of the owner table (the offset
// of a text in the database's string table), in the long index column form.
// tgStringMemTbl adds a lookup by text (tgStringHashTbl), built on first use
// and dropped by minimizeVM; its owners insert an entry into the hash after
// setting its cell and take it out before clearing or changing the cell,
// whenever the hash exists. tgInternalStringRefTbl is a free-standing array
// of string references; tgVarArrayMemTbl<tgStringRef> a column of arrays of
// string references.
//
// The database's string table is handed to a table with setStringTbl; a
// table used for texts without one refuses with base error 222.
#pragma once

#include "tgAutoName.h"
#include "tgBaseCompression.h"
#include "tgGenericLongIndexTbl.h"
#include "tgHashTbl.h"
#include "tgLongIndexMemTbl.h"
#include "tgNameRef.h"
#include "tgString.h"
#include "tgTypes.h"
#include "tgVarArrayMemTbl.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgStringTbl;

// A slot number reported by findSlot.
class tgBaseStringHashTblSlotId {
public:
    static const tgUInt4 none = 0xFFFFFFFF;
    tgUInt4 slot = none;
};

// Hashes of entry indices keyed by the text their cell names in a string
// table; derived tables say how an entry is hashed and compared.
class tgBaseStringHashTbl : public tgRowProbing<tgHashTbl<unsigned int, tgSTPHashPolicy>> {
public:
    // size slots rounded up to a power of two (2 gives 4), all empty.
    tgBaseStringHashTbl(const tgStringTbl& strings, tgUInt4 size);
    ~tgBaseStringHashTbl() override;

    tgUInt8 calcVMSize() const override { return 4 * tgUInt8(size) + 40; }

    // The entry whose text equals text, or 0xFFFFFFFF.
    tgUInt4 find(const tgString& text) const { return find(text.getData()); }
    tgUInt4 find(const char* text) const;
    // The same for the text stored at offset of tbl.
    tgUInt4 find(const tgStringTbl* tbl, tgUInt8 offset) const;
    // As find; when absent, slot is the first deleted slot met, else the
    // empty slot that ended the probe. Nothing is inserted or marked.
    tgUInt4 findSlot(const tgString& text, tgBaseStringHashTblSlotId& slot) const;
    tgUInt4 findSlot(const tgStringTbl* tbl, tgUInt8 offset, tgBaseStringHashTblSlotId& slot) const;

    // The text hash and comparison of the string at offset.
    void doHash(tgUInt8 offset, tgUInt4& slot, tgUInt4& step) const;
    bool doCompare(tgUInt8 offset, const void* text) const;

    const tgStringTbl& getStringTbl() const { return strings; }

protected:
    const tgStringTbl& strings;
};

class tgStringHashTbl : public tgBaseStringHashTbl {
public:
    tgStringHashTbl(const tgStringTbl& strings, const tgGenericLongIndexTbl<unsigned int>& cells, tgUInt4 size)
        : tgBaseStringHashTbl(strings, size), cells(cells)
    {
    }
    ~tgStringHashTbl() override;

    tgUInt8 calcVMSize() const override { return tgBaseStringHashTbl::calcVMSize() + 8; }
    void hash(unsigned int entry, tgUInt4& slot, tgUInt4& step) const override;
    // key: a NUL-terminated text.
    bool compare(unsigned int entry, const void* key) const override;

private:
    const tgGenericLongIndexTbl<unsigned int>& cells;
};

// A column of string references (or none).
class tgInternalStringMemTbl : public tgLongIndexBaseMemTbl, public tgStringAccessor {
public:
    // Registers with db as a string accessor.
    explicit tgInternalStringMemTbl(tgDatabase* db);
    ~tgInternalStringMemTbl() override;
    tgInternalStringMemTbl(const tgInternalStringMemTbl&) = delete;
    tgInternalStringMemTbl& operator=(const tgInternalStringMemTbl&) = delete;

    void setStringTbl(tgStringTbl* tbl) { strings = tbl; }
    tgStringTbl* getStringTbl() const { return strings; }
    tgDatabase* getDatabase() const { return db; }

    // String minimisation over the owner's live entries.
    void countStringRef(tgStringTbl* t) override;
    void postStringCompression(tgStringTbl* t) override;
    void adjustStringRef(tgStringTbl* t) override;

protected:
    // The string table (base error 222 when none was given).
    tgStringTbl& stringTbl() const;
    bool isLive(tgUInt4 i) const;

    tgDatabase* db;
    tgStringTbl* strings;
};

class tgStringMemTbl : public tgInternalStringMemTbl {
public:
    explicit tgStringMemTbl(tgDatabase* db) : tgInternalStringMemTbl(db), hashTbl(nullptr) {}
    ~tgStringMemTbl() override;

    // The hash is dropped when the string table changes.
    void setStringTbl(tgStringTbl* tbl);
    void initDynamicData() override;
    tgUInt8 calcVMSize() const override;
    void minimizeVM() override { destroyHashTbl(); }
    void read(tgLongMapMemoryLoc& loc) override;
    virtual bool isFindable(tgUInt4) const { return true; }
    // Rewrites, then drops the lookup hash.
    void postStringCompression(tgStringTbl* t) override;

    void initHashTbl() const;
    void destroyHashTbl() const;
    // The hash, null until built.
    tgStringHashTbl* getHashTbl() const { return hashTbl; }
    // The live findable entry holding text, or 0xFFFFFFFF (builds the hash).
    tgUInt4 find(const tgString& text) const;

private:
    mutable tgStringHashTbl* hashTbl;
};

// String references (or none) not tied to an owner table; its user sets the
// number of cells and passes it to the disk operations.
class tgInternalStringRefTbl : public tgStringAccessor {
public:
    // Registers with db as a string accessor.
    explicit tgInternalStringRefTbl(tgDatabase* db);
    ~tgInternalStringRefTbl() override;
    // Every cell that names a string.
    void countStringRef(tgStringTbl* t) override;
    void postStringCompression(tgStringTbl* t) override;
    void adjustStringRef(tgStringTbl* t) override;

    void resize(tgUInt4 count) { cells.resize(count); }
    tgUInt8 get(tgUInt4 i) const { return cells.get(i); }
    void set(tgUInt4 i, tgUInt8 ref) { cells.set(i, ref); }
    // The long index table form of count cells; a count beyond the cells is
    // refused (base error 254).
    tgUInt8 calcDiskSize(tgUInt4 count) const { return cells.calcDiskSize(count); }
    void read(tgLongMapMemoryLoc& loc, tgUInt4 count);
    void write(tgLongMapMemoryLoc& loc, tgUInt4 count);
    tgUInt8 calcVMSize() const { return cells.calcVMSize() + 8; }
    tgDatabase* getDatabase() const { return db; }

private:
    tgGenericLongIndexTbl<unsigned int> cells;
    tgDatabase* db;
};

// Arrays of string references, 8 bytes per element in memory. On disk the
// elements are 8 bytes in the wide form and the low 32 bits otherwise (a
// none element is stored as 0xFFFFFFFF and read back as none). The form is
// the database's (its file's when reading, its next save's when writing)
// unless setWideForm fixed it; without a database it is the narrow one.
template <>
class tgVarArrayMemTbl<tgStringRef> : public tgVarArrayMemBaseTbl<tgStringRef>, public tgStringAccessor {
public:
    // Registers with db as a string accessor.
    explicit tgVarArrayMemTbl(tgDatabase* db = nullptr);
    ~tgVarArrayMemTbl() override;
    // Every element of every live entry's array that names a string.
    void countStringRef(tgStringTbl* t) override;
    void postStringCompression(tgStringTbl* t) override;
    void adjustStringRef(tgStringTbl* t) override;

    void write(tgLongMapMemoryLoc& loc) override;
    void read(tgLongMapMemoryLoc& loc) override;

    void setWideForm(int wide) { wideForm = wide ? 1 : 0; }
    int getWideForm() const { return wideForm > 0 ? 1 : 0; }
    tgDatabase* getDatabase() const { return db; }

private:
    bool isWide(bool writing) const;

    tgDatabase* db;
    int wideForm;  // -1: the database's form
};

}  // namespace Tesselgrid_4
