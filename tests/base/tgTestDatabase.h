// A small database kind for the tests of the object model: two built-in
// slots with a data table each (one of them with sub-tables and a second
// domain, one column of each kind), and the database table in an extension
// slot. The real kinds come with their own libraries.
#pragma once

#include "tgAppDataTbl.h"
#include "tgCollection.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgDatabaseTbl.h"
#include "tgIndexMemTbl.h"
#include "tgObject.h"
#include "tgStringTbl.h"
#include "tgSubDataTbl.h"
#include "tgBitMemTbl.h"
#include "tgLongIndexMemTbl.h"
#include "tgVarArrayMemTbl.h"
#include "tgVarMemTbl.h"

namespace tgTest {

using namespace Tesselgrid_4;

// Object types used by the test tables (types of the block domain; their
// occurrence-domain counterparts are 23 further on).
constexpr tgUInt4 itemType = 19;     // Rect
constexpr tgUInt4 dbObjectType = 4;  // Design

// Behaviour of the test item types: the block-domain type and its
// occurrence-domain counterpart.
class ItemV : public tgObjectV {
public:
    explicit ItemV(tgUInt4 t, tgDomainEnum d) : t(t), d(d) {}
    tgType getType() const override { return tgType(static_cast<tgTypeEnum>(t)); }
    tgDomain getDomain(const tgObject*) const override { return tgDomain(d); }
    tgUInt4 t;
    tgDomainEnum d;
};

inline void registerTestTypes()
{
    tgObjectV::regObject(new ItemV(itemType, tgcBlockDomain), itemType, 0, tgNullIndex);
    tgObjectV::regObject(new ItemV(itemType + 23, tgcOccDomain), itemType + 23, 0, tgNullIndex);
}

class ItemSubTbl : public tgSubDataTbl {
public:
    explicit ItemSubTbl(tgUInt8 id) : tgSubDataTbl(&freeList, 2, id)
    {
        addMemTbl(freeList, 999, tgColumn::stored);
        addMemTbl(width, 1000, tgColumn::stored | tgColumn::isMutable);
    }
    tgIndexMemTbl freeList;
    tgVarMemTbl<tgInt4> width;
};

// Entries of kind 0 have no sub-table; kinds 1 and 2 use sub-tables 0 and 1.
class ItemTbl : public tgDataTbl {
public:
    ItemTbl(tgDatabase* db, tgUInt4 dataType)
        : tgDataTbl(db, dataType, tgType(static_cast<tgTypeEnum>(itemType)), 12 + dataType, &freeList, 3,
                    tgDomain(tgcBlockDomain), 2, 2)
    {
        addMemTbl(freeList, 770, tgColumn::stored);
        addMemTbl(kind, 768, tgColumn::stored);
        addMemTbl(value, 769, tgColumn::stored);
    }

    // A new entry of kind k, with its slot bytes and bookkeeping.
    tgUInt4 create(tgUInt4 k, tgInt4 v)
    {
        tgUInt4 i = alloc();
        kind.set(i, k);
        value[i] = v;
        if (k) {
            tgUInt4 sub = k - 1;
            if (!getSubTbl(sub))
                makeSubTbl(sub);
            tgUInt4 s = getSubTbl(sub)->alloc();
            getSubIndexMemTbl().set(i, s);
        }
        setSlotBytes(i, 1);
        postCreate(i, 1);
        return i;
    }
    void destroy(tgUInt4 i) override
    {
        preDestroy(i, 1);
        tgUInt4 k = kind.get(i);
        if (k && getSubTbl(k - 1))
            getSubTbl(k - 1)->destroy(i);
        free(i);
    }
    tgUInt4 getSubDataTblIndex(tgUInt4 i) const override
    {
        tgUInt4 k = kind.get(i);
        return k ? k - 1 : tgNullIndex;
    }
    tgUInt8 getSubDataID(tgUInt4 k) const override { return 2000 + k; }
    void makeSubTbl(tgUInt4 k) override { (new ItemSubTbl(getSubDataID(k)))->initTbl(this, k); }

    tgIndexMemTbl freeList;
    tgIndexMemTbl kind;
    tgVarMemTbl<tgInt4> value;
};

// A table whose collections walk the entries whose value equals the owner's
// index, through the table's own collection operations.
class ListTbl : public ItemTbl {
public:
    using ItemTbl::ItemTbl;
    void getIterFirst(tgBaseIter& it) const override;
    void getIterNext(tgBaseIter& it) const override;

private:
    tgUInt4 nextFrom(tgUInt4 from, tgUInt4 owner) const
    {
        for (tgUInt4 i = from; i < numUsed; i++)
            if (!isDeleted(i) && static_cast<tgUInt4>(value[i]) == owner)
                return i;
        return tgNullIndex;
    }
};

class TestDB : public tgDatabase {
public:
    static const tgUInt8 builtInIDs[2];

    explicit TestDB(char mode = 'w') : tgDatabase(2, 0, builtInIDs, tgcWaferDBType, mode) {}

    tgUInt2 getSchemaRev() const override { return 1; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        tgDataTbl* t;
        if (key == tgNullIndex)
            t = new tgDatabaseTbl(this, tgType(static_cast<tgTypeEnum>(dbObjectType)), slot);
        else if (slot == 0)
            t = new ItemTbl(this, 0);
        else if (slot == 1)
            t = new ListTbl(this, 1);
        else
            t = new ItemTbl(this, slot);
        setDataTblPtr(slot, t);
        return t;
    }
    ItemTbl* items() { return static_cast<ItemTbl*>(createDataTbl(0, 0)); }
    ListTbl* lists() { return static_cast<ListTbl*>(createDataTbl(1, 1)); }
};

inline const tgUInt8 TestDB::builtInIDs[2] = {12, 13};

inline void ListTbl::getIterFirst(tgBaseIter& it) const
{
    it.setCurrentTbl(const_cast<ListTbl*>(this));
    it.setPosition(nextFrom(0, it.getOwnerIndex()));
}

inline void ListTbl::getIterNext(tgBaseIter& it) const
{
    it.setPosition(nextFrom(it.getPosition() + 1, it.getOwnerIndex()));
}

// A kind for the file tests: six built-in slots (the last two listed
// apart), the item table with its sub-tables in slot 0 and one table per
// further column type in slots 1-5, compressed files supported.
template <class Col>
class ColumnTbl : public tgDataTbl {
public:
    ColumnTbl(tgDatabase* db, tgUInt4 dataType, tgUInt8 id)
        : tgDataTbl(db, dataType, tgType(static_cast<tgTypeEnum>(itemType)), id, &freeList, 2,
                    tgDomain(tgcBlockDomain), 1, 0)
    {
        addMemTbl(freeList, 770, tgColumn::stored);
        addMemTbl(column, 771, tgColumn::stored);
    }
    tgIndexMemTbl freeList;
    Col column;
};

typedef ColumnTbl<tgLongIndexMemTbl> LongIndexTbl;
typedef ColumnTbl<tgBitMemTbl> BitTbl;
typedef ColumnTbl<tgVarArrayMemTbl<tgUInt4>> WordsTbl;
typedef ColumnTbl<tgVarMemTbl<double>> DoubleTbl;
typedef ColumnTbl<tgVarMemTbl<tgString>> TextTbl;

class FileDB : public tgDatabase {
public:
    static const tgUInt8 builtInIDs[6];

    // The kind's type may be changed for tests of behaviour that depends on
    // it (string minimisation is allowed only for some types).
    explicit FileDB(char mode = 'w', tgUInt4 dbType = tgcWaferDBType) : tgDatabase(6, 2, builtInIDs, dbType, mode) {}
    // A kind with further built-in slots (their identifiers in ids, the
    // first six as above).
    FileDB(char mode, tgUInt4 dbType, tgUInt4 builtIn, tgUInt4 listedApart, const tgUInt8* ids)
        : tgDatabase(builtIn, listedApart, ids, dbType, mode)
    {
    }

    tgUInt2 getSchemaRev() const override { return 3; }
    tgUInt2 getZSchemaRev() const override { return 4; }
    bool hasZSupport() const override { return true; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        tgDataTbl* t = nullptr;
        const tgUInt8 id = getSlotDataID(slot);
        if (key == tgNullIndex)
            t = new tgDatabaseTbl(this, tgType(static_cast<tgTypeEnum>(dbObjectType)), slot);
        else if (slot == 0)
            t = new ItemTbl(this, 0);
        else if (slot == 1)
            t = new LongIndexTbl(this, slot, id);
        else if (slot == 2)
            t = new BitTbl(this, slot, id);
        else if (slot == 3)
            t = new WordsTbl(this, slot, id);
        else if (slot == 4)
            t = new DoubleTbl(this, slot, id);
        else
            t = new TextTbl(this, slot, id);
        setDataTblPtr(slot, t);
        allocated++;
        return t;
    }
    ItemTbl* items() { return static_cast<ItemTbl*>(createDataTbl(0, 0)); }
    template <class T>
    T* tbl(tgUInt4 slot)
    {
        return static_cast<T*>(createDataTbl(slot, slot));
    }
    // Tables made so far (made on first use when the file is read lazily).
    tgUInt4 allocated = 0;
};

inline const tgUInt8 FileDB::builtInIDs[6] = {12, 13, 14, 15, 16, 17};

// Fills every table of the file kind with n entries of varied content:
// items of each kind (some with the properties flag, entry 2 destroyed when
// there are more than three), long indices with nulls, bits, word arrays of
// 0-3 fields, doubles, texts (some absent), and one stored string.
inline void fillColumns(FileDB& db, tgUInt4 n)
{
    ItemTbl* items = db.items();
    auto* longs = db.tbl<LongIndexTbl>(1);
    auto* bits = db.tbl<BitTbl>(2);
    auto* words = db.tbl<WordsTbl>(3);
    auto* doubles = db.tbl<DoubleTbl>(4);
    auto* texts = db.tbl<TextTbl>(5);
    for (tgUInt4 i = 0; i < n; i++) {
        const tgUInt8 v = tgUInt8(i) * 0x9E3779B97F4A7C15ull;
        items->create(i % 3, tgInt4(v));
        if (i % 5 == 0)
            items->setFlags(i, items->getFlags(i) | tgDataTbl::hasPropsFlag);
        longs->column.set(longs->alloc(), v % 7 ? v : tgNullIndex8);
        bits->column.set(bits->alloc(), v % 3 == 1);
        const tgUInt4 w[3] = {tgUInt4(v), 0x01020304u, tgUInt4(v >> 32)};
        words->column.set(words->alloc(), w, i % 4);
        doubles->column[doubles->alloc()] = double(i) * 0.5;
        const tgUInt4 t = texts->alloc();
        if (i % 2)
            texts->column.set(t, tgString(i % 4 == 1 ? "net" : "a longer text value"));
    }
    if (n > 3)
        items->destroy(2);
    if (n)
        db.createStringTbl()->add("stored string");
}

// The file kind of the test database with three tables of items: slots 0,
// 4 and 5 (data types 0, 4 and 5).
class AppDB : public FileDB {
public:
    explicit AppDB(char mode = 'w') : FileDB(mode) {}
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        if (key == tgNullIndex || (slot != 4 && slot != 5))
            return FileDB::allocDataTbl(slot, key);
        tgDataTbl* t = new ItemTbl(this, slot);
        setDataTblPtr(slot, t);
        allocated++;
        return t;
    }
    ItemTbl* items(tgUInt4 slot = 0) { return static_cast<ItemTbl*>(createDataTbl(slot, slot)); }
    tgAppDataTbl* appData(tgUInt4 slot = 0) { return items(slot)->createAppDataTbl(); }
};

}  // namespace tgTest
