// The database kinds of the value tests: a wafer-kind database whose slot 4
// is the value table (slots 0-3 plain item tables), and one with owners of
// one value each in slot 8, as constraints are.
#pragma once

#include "tgTestKinds.h"
#include "tgValueTbl.h"

namespace tgValueTest {

using namespace tgTest;

const tgTestKind& valueKind();
const tgTestKind& holderKind();

class ValueDB : public tgTestDB {
public:
    explicit ValueDB(char mode = 'w') : tgTestDB(valueKind(), mode) {}
    tgValueTbl* values() { return table<tgValueTbl>(4); }
    ItemTbl* items() { return table<ItemTbl>(0); }

protected:
    ValueDB(const tgTestKind& kind, char mode) : tgTestDB(kind, mode) {}
};

// Owners of one value each, as constraints are.
class HolderTbl : public tgDataTbl, public tgValueOwnerTbl {
public:
    HolderTbl(tgDatabase* db, tgUInt4 slot);
    // A new holder owning v.
    tgUInt4 create(tgValue* v);
    tgUInt4 getOwnedValue(tgUInt4 i) const override { return value.get(i); }
    tgIndexMemTbl freeList;
    tgIndexMemTbl value;
};

class HolderDB : public ValueDB {
public:
    explicit HolderDB(char mode = 'w') : ValueDB(holderKind(), mode) {}
    HolderTbl* holders() { return table<HolderTbl>(8); }
};

}  // namespace tgValueTest
