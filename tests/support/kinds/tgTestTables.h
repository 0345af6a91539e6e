// The tables the test database kinds hold: items of the block domain (with
// sub-tables for two kinds of item), items listed by value, tables of one
// column of each column type, and owners of properties, groups and values
// in one or three domains. The object types are the test's own: items are
// of type 19 (Rect), their occurrence-domain counterparts 23 further on.
#pragma once

#include "tgBitMemTbl.h"
#include "tgCollection.h"
#include "tgDataTbl.h"
#include "tgIndexMemTbl.h"
#include "tgLongIndexMemTbl.h"
#include "tgObject.h"
#include "tgSubDataTbl.h"
#include "tgVarArrayMemTbl.h"
#include "tgVarMemTbl.h"

namespace tgTest {

using namespace Tesselgrid_4;

// Object types used by the test tables (types of the block domain; their
// occurrence-domain counterparts are 23 further on).
constexpr tgUInt4 itemType = 19;     // Rect
constexpr tgUInt4 dbObjectType = 4;  // Design

// Behaviour of a test object type: its type and domain.
class ItemV : public tgObjectV {
public:
    ItemV(tgUInt4 t, tgDomainEnum d) : t(t), d(d) {}
    tgType getType() const override { return tgType(static_cast<tgTypeEnum>(t)); }
    tgDomain getDomain(const tgObject*) const override { return tgDomain(d); }
    tgUInt4 t;
    tgDomainEnum d;
};

// Registers the item types of the block and occurrence domains.
void registerTestTypes();

class ItemSubTbl : public tgSubDataTbl {
public:
    explicit ItemSubTbl(tgUInt8 id);
    tgIndexMemTbl freeList;
    tgVarMemTbl<tgInt4> width;
};

// Items of data type dataType (identifier 12 + dataType in files): a kind
// and a value each. Entries of kind 0 have no sub-table; kinds 1 and 2 use
// sub-tables 0 and 1.
class ItemTbl : public tgDataTbl {
public:
    ItemTbl(tgDatabase* db, tgUInt4 dataType);

    // A new entry of kind k, with its slot bytes and bookkeeping.
    tgUInt4 create(tgUInt4 k, tgInt4 v);
    void destroy(tgUInt4 i) override;
    tgUInt4 getSubDataTblIndex(tgUInt4 i) const override;
    tgUInt8 getSubDataID(tgUInt4 k) const override { return 2000 + k; }
    void makeSubTbl(tgUInt4 k) override;

    tgIndexMemTbl freeList;
    tgIndexMemTbl kind;
    tgVarMemTbl<tgInt4> value;
};

// Items whose collections walk the entries whose value equals the owner's
// index, through the table's own collection operations.
class ListTbl : public ItemTbl {
public:
    using ItemTbl::ItemTbl;
    void getIterFirst(tgBaseIter& it) const override;
    void getIterNext(tgBaseIter& it) const override;

private:
    tgUInt4 nextFrom(tgUInt4 from, tgUInt4 owner) const;
};

// Items whose objects cannot carry properties.
class NoPropTbl : public ItemTbl {
public:
    using ItemTbl::ItemTbl;
    bool allowProp() const override { return false; }
};

// Items of data type dataType with one column of type Col (column 771),
// identifier id in files.
template <class Col>
class ColumnTbl : public tgDataTbl {
public:
    ColumnTbl(tgDatabase* db, tgUInt4 dataType, tgUInt8 id)
        : tgDataTbl(db, dataType, tgType(static_cast<tgTypeEnum>(itemType)), id, &freeList, 2, tgDomain(tgcBlockDomain),
                    1, 0)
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

// Objects of object type type in slot slot, one page table per domain (the
// block domain and the next ones), that carry nothing but their free list;
// id is the table's identifier in files.
class OwnerTbl : public tgDataTbl {
public:
    OwnerTbl(tgDatabase* db, tgUInt4 slot, tgUInt8 id, tgUInt4 type = itemType, tgUInt4 domains = 3);
    // A new owner's entry.
    tgUInt4 create();
    void destroy(tgUInt4 i) override;
    tgIndexMemTbl freeList;
};

}  // namespace tgTest
