// Name columns: one tgNameRef per entry of the owner table, referring to the
// database's name table instead of holding text (see tgAutoName.h for the
// cell values). An entry without an explicit name gets an automatic name,
// the table's prefix followed by a decimal number, kept as a number only.
// Lookups by name go through a hash over the entries (tgNameHashTbl), built
// on first use and dropped by minimizeVM.
//
// tgNameMemTbl payload: the index column form, then, when the owner has
// entries, the count of foreign-numbered automatic names as a signed 32-bit
// word. tgInternalNameMemTbl stores the index column form only.
// tgInternalNameRefMemTbl and tgInternalNameRefTbl hold plain references.
//
// The database's name table is handed to a table with setNameTbl; a table
// used for names without one refuses with base error 223.
#pragma once

#include "tgAutoName.h"
#include "tgBaseCompression.h"
#include "tgGenericIndexTbl.h"
#include "tgIndexMemTbl.h"
#include "tgNameHashTbl.h"
#include "tgNameRef.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgNameSpace;
class tgNameTbl;
class tgNameMem;
class tgNameBase;
class tgScalarName;
class tgVectorName;
class tgVectorBitName;
class tgSimpleName;
class tgBundleName;
class tgName;

typedef tgAutoName<tgUInt4> tgNameAuto;

// The lookup hash of a name column: entry indices, hashed by the name their
// cell refers to (or by the automatic number).
class tgNameHashTbl : public tgRowProbing<tgBaseNameHashTbl> {
public:
    tgNameHashTbl(const tgNameTbl& tbl, const tgGenericIndexTbl<unsigned int>& cells, unsigned int size);
    ~tgNameHashTbl() override;

    tgUInt8 calcVMSize() const override;
    void hash(unsigned int entry, tgUInt4& slot, tgUInt4& step) const override;
    using tgBaseNameHashTbl::hash;

    // The entry whose cell is automatic with that number, or 0xFFFFFFFF.
    tgUInt4 findAutoName(tgUInt4 number) const;

    int compareScalar(tgUInt4 row, const tgScalarName& name) const override;
    int compareVector(tgUInt4 row, const tgNameBase& name, tgUInt4 start, tgUInt4 stop, tgUInt4 step) const override;
    int compareVectorBit(tgUInt4 row, const tgNameBase& name, tgUInt4 bit) const override;
    int compareBundle(tgUInt4 row, const tgBundleName& name) const override;
    int compareNames(tgUInt4 row, const tgNameTbl& other, tgUInt4 otherEntry) const override;
    // One name member, with its case rule.
    virtual int compareScalarMem(tgUInt4 row, const tgNameMem& mem) const;
    virtual int compareVectorMem(tgUInt4 row, const tgNameMem& mem, tgUInt4 start, tgUInt4 stop, tgUInt4 step) const;
    virtual int compareVectorBitMem(tgUInt4 row, const tgNameMem& mem, tgUInt4 bit) const;

    tgUInt4 getCell(tgUInt4 row) const { return cells.get(row); }

protected:
    // The name-table entry a row stands for, or 0xFFFFFFFF (automatic or
    // empty cell).
    tgUInt4 plainEntry(tgUInt4 row) const
    {
        const tgUInt4 c = cells.get(row);
        return tgNameAuto::isPlain(c) ? c >> 1 : tgNullIndex;
    }

    const tgGenericIndexTbl<unsigned int>& cells;
};

class tgNameMemTbl : public tgIndexBaseMemTbl, public tgNameAccessor {
public:
    tgNameMemTbl(const tgString& prefix, tgDatabase* db);
    ~tgNameMemTbl() override;
    tgNameMemTbl(const tgNameMemTbl&) = delete;
    tgNameMemTbl& operator=(const tgNameMemTbl&) = delete;

    // The database's name table; the hash is dropped when it changes.
    void setNameTbl(tgNameTbl* tbl);
    tgNameTbl* getNameTbl() const { return names; }
    tgDatabase* getDatabase() const { return db; }

    void initDynamicData() override;
    void read(tgLongMapMemoryLoc& loc) override;
    void write(tgLongMapMemoryLoc& loc) override;
    tgUInt8 calcDiskSize() const override;
    tgUInt8 calcVMSize() const override;
    void minimizeVM() override { destroyHashTbl(); }
    // The cell moves with the entry; the foreign-numbered count follows.
    // The hash is not touched: the owner drops or rebuilds it.
    void moveDown(tgUInt4 from, tgUInt4 to) override;
    // Derived tables keep entries out of every lookup by returning false.
    virtual bool isFindable(tgUInt4) const { return true; }
    // Name minimisation over the owner's live entries (plain cells only);
    // the lookup hash is dropped after the rewrite.
    void countNameRef(tgNameTbl* t) override;
    void postNameCompression(tgNameTbl* t) override;

    void getName(tgUInt4 index, tgSimpleName& name) const;
    void getName(tgUInt4 index, tgName& name) const;
    void getName(tgUInt4 index, tgScalarName& name) const;
    void getName(tgUInt4 index, tgVectorName& name) const;
    void getName(tgUInt4 index, tgVectorBitName& name) const;
    void getName(tgUInt4 index, tgBundleName& name) const;
    void getName(tgUInt4 index, const tgNameSpace& ns, tgString& out) const;
    // The same rules for a given reference, name table and prefix.
    static void getName(tgNameRef ref, tgNameTbl* tbl, const char* prefix, tgName& name);
    static void getName(tgNameRef ref, tgNameTbl* tbl, const char* prefix, const tgNameSpace& ns, tgString& out);
    // The reference in to of the plain reference ref of from.
    static tgNameRef mapNameRef(tgNameTbl* to, tgNameTbl* from, tgNameRef ref);

    // Adds the name to the name table: its reference, or none.
    tgNameRef createName(const tgScalarName& name);
    // The reference to store for a new name, or none when it is taken.
    tgNameRef validateName(const tgSimpleName& name) const;
    // The live entry with that name, or 0xFFFFFFFF.
    tgUInt4 find(const tgName& name) const;
    tgUInt4 find(const tgSimpleName& name) const;
    // An automatic reference for the entry at index.
    tgNameRef createAutoName(tgUInt4 index);

    // add stores an entry's reference after it is known; remove comes
    // before the reference changes or the entry goes away.
    void add(tgUInt4 index, tgNameRef ref);
    void remove(tgUInt4 index);

    void initHashTbl() const { initHashTbl(tgNullIndex); }
    void initHashTbl(tgUInt4 skip) const;
    void destroyHashTbl() const;
    const tgNameHashTbl* getHashTbl() const { return hashTbl; }

    const tgString& getPrefix() const { return prefix; }
    tgInt4 getForeignCount() const { return foreignCount; }
    tgUInt4 getAutoCounter() const { return counter; }

    // The automatic number of a scalar name that has the automatic syntax
    // of prefix (one case-sensitive member); false for any other name.
    static bool getAutoNumber(const tgString& prefix, tgUInt4 prefixLength, const tgScalarName& name,
                              tgUInt4& number);

protected:
    // The name table (base error 223 when none was given).
    tgNameTbl& nameTbl() const;
    // Whether entry i is a live entry of the owner.
    bool isLive(tgUInt4 i) const;
    bool holdsOwnAuto(tgUInt4 i) const { return i < getOwnerCount() && isLive(i) && tgNameAuto::isOwn(get(i), i); }
    tgNameHashTbl& ensureHashTbl() const;
    // A new, empty lookup hash of the given size over the cells.
    virtual tgNameHashTbl* newHashTbl(const tgNameTbl& tbl, tgUInt4 size) const;
    // Counts the foreign-numbered cells of the owner's entries.
    void recount();
    tgUInt4 findScalar(const tgScalarName* scalar, tgUInt4 number, bool isAuto) const;

    tgString prefix;
    tgUInt4 prefixLength;
    tgInt4 foreignCount;
    mutable tgNameHashTbl* hashTbl;
    mutable tgUInt4 counter;
    tgDatabase* db;
    tgNameTbl* names;
};

// The variant stored in the bare index column form; its foreign-numbered
// count is recomputed from the cells when read.
class tgInternalNameMemTbl : public tgNameMemTbl {
public:
    tgInternalNameMemTbl(const tgString& prefix, tgDatabase* db) : tgNameMemTbl(prefix, db) {}
    ~tgInternalNameMemTbl() override;

    void read(tgLongMapMemoryLoc& loc) override;
    void write(tgLongMapMemoryLoc& loc) override;
    tgUInt8 calcDiskSize() const override;
};

// A column of plain name references (or none), without automatic names.
class tgInternalNameRefMemTbl : public tgIndexBaseMemTbl, public tgNameAccessor {
public:
    explicit tgInternalNameRefMemTbl(tgDatabase* db);
    ~tgInternalNameRefMemTbl() override;
    void countNameRef(tgNameTbl* t) override;
    void postNameCompression(tgNameTbl* t) override;
    tgDatabase* getDatabase() const { return db; }

private:
    tgDatabase* db;
};

// Plain name references (or none) not tied to an owner table; its user sets
// the number of cells and passes it to the disk operations.
class tgInternalNameRefTbl : public tgNameAccessor {
public:
    // Registers with db as a name accessor.
    explicit tgInternalNameRefTbl(tgDatabase* db);
    // Registers nothing: owner visits the table from its own hooks.
    explicit tgInternalNameRefTbl(tgNameAccessor& owner);
    ~tgInternalNameRefTbl() override;
    // Every plain cell (cells hold twice the name index, or none).
    void countNameRef(tgNameTbl* t) override;
    void postNameCompression(tgNameTbl* t) override;

    void resize(tgUInt4 count) { cells.resize(count); }
    tgUInt4 get(tgUInt4 i) const { return cells.get(i); }
    void set(tgUInt4 i, tgUInt4 ref) { cells.set(i, ref); }
    // The index table form of count cells; reading refuses a count beyond
    // the cells (base error 254).
    tgUInt8 calcDiskSize(tgUInt4 count) const { return cells.calcDiskSize(count); }
    void read(tgLongMapMemoryLoc& loc, tgUInt4 count);
    void write(tgLongMapMemoryLoc& loc, tgUInt4 count);
    tgUInt8 calcVMSize() const { return cells.calcVMSize() + 8; }
    tgDatabase* getDatabase() const { return db; }

private:
    tgGenericIndexTbl<unsigned int> cells;
    tgDatabase* db;
};

}  // namespace Tesselgrid_4
