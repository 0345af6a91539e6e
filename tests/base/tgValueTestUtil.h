// Test support for values: a wafer-kind database whose slot 4 is the value
// table (slots 0-3 plain item tables), an observer that logs every value
// event, and a fixture with undo.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseObservers.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgFixtureTestUtil.h"
#include "tgObserver.h"
#include "tgScalarValue.h"
#include "tgTestDatabase.h"
#include "tgUndoMgr.h"
#include "tgValue.h"
#include "tgValueTbl.h"

namespace tgValueTest {

using namespace tgTest;

class ValueDB : public tgDatabase {
public:
    static const tgUInt8 ids[5];
    explicit ValueDB(char mode = 'w', tgUInt4 slots = 5, const tgUInt8* slotIDs = ids)
        : tgDatabase(slots, 0, slotIDs, tgcWaferDBType, mode)
    {
    }
    tgUInt2 getSchemaRev() const override { return 1; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        tgDataTbl* t;
        if (key == tgNullIndex)
            t = new tgDatabaseTbl(this, tgType(static_cast<tgTypeEnum>(dbObjectType)), slot);
        else if (slot == tgValueTbl::valueDataType)
            t = new tgValueTbl(this);
        else
            t = new ItemTbl(this, slot);
        setDataTblPtr(slot, t);
        return t;
    }
    void getDataTypeName(tgUInt4 slot, tgString& name) const override
    {
        name = slot == tgValueTbl::valueDataType ? "Value" : "Item";
    }
    tgValueTbl* values() { return static_cast<tgValueTbl*>(createDataTbl(4, 4)); }
    ItemTbl* items() { return static_cast<ItemTbl*>(createDataTbl(0, 0)); }
};
inline const tgUInt8 ValueDB::ids[5] = {12, 13, 14, 15, 16};

// Slot 8 holds owners of one value each, as constraints do.
class HolderTbl : public tgDataTbl, public tgValueOwnerTbl {
public:
    HolderTbl(tgDatabase* db, tgUInt4 slot)
        : tgDataTbl(db, slot, tgType(static_cast<tgTypeEnum>(itemType)), 12 + slot, &freeList, 2,
                    tgDomain(tgcBlockDomain), 1, 0)
    {
        addMemTbl(freeList, 770, tgColumn::stored);
        addMemTbl(value, 771, tgColumn::stored);
    }
    // A new holder owning v.
    tgUInt4 create(tgValue* v)
    {
        tgUInt4 i = alloc();
        setSlotBytes(i, 1);
        value.set(i, v->getIndex());
        v->getValueTbl()->takeOwnership(v->getIndex(), getDataType(), i);
        postCreate(i, 1);
        return i;
    }
    tgUInt4 getOwnedValue(tgUInt4 i) const override { return value.get(i); }
    tgIndexMemTbl freeList;
    tgIndexMemTbl value;
};

class HolderDB : public ValueDB {
public:
    static const tgUInt8 ids[9];
    explicit HolderDB(char mode = 'w') : ValueDB(mode, 9, ids) {}
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        if (slot != tgValueTbl::constraintDataType || key == tgNullIndex)
            return ValueDB::allocDataTbl(slot, key);
        tgDataTbl* t = new HolderTbl(this, slot);
        setDataTblPtr(slot, t);
        return t;
    }
    HolderTbl* holders() { return static_cast<HolderTbl*>(createDataTbl(8, 8)); }
};
inline const tgUInt8 HolderDB::ids[9] = {12, 13, 14, 15, 16, 17, 18, 19, 20};

typedef tgFixtureTest::EventRecorder<tgValue> Recorder;

struct ValueFixture : ::testing::Test {
    ValueFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
        db.values();
    }
    tgObject* top() { return db.getObject(); }
    tgUndoMgr* enableUndo(tgDatabase& d) { return tgFixtureTest::enableUndo(d); }
    static tgUInt4 errorOf(const std::function<void()>& fn) { return tgFixtureTest::errorOf(fn); }
    ValueDB db;
};

// Pads db with integer values (so that its file is too large to be read
// whole by default), saves it to path and runs check on the file opened
// lazily, then read whole.
inline void saveAndReopenBothWays(ValueDB& db, const std::string& path,
                                  const std::function<void(ValueDB& back, bool lazy)>& check)
{
    for (int k = 0; k < 20000; k++)
        tgIntValue::create(db.getObject(), k);
    db.save(tgString(path.c_str()));
    ASSERT_GT(std::filesystem::file_size(path), tgDatabase::wholeReadLimit);
    for (const bool lazy : {true, false}) {
        SCOPED_TRACE(lazy ? "lazy" : "whole");
        ValueDB back('r');
        if (!lazy)
            back.setFlags2(back.getFlags2() | tgDatabase::readBlindFlag);
        back.open(tgString(path.c_str()));
        ASSERT_EQ(back.isPartiallyLoaded(), lazy);
        check(back, lazy);
    }
}

}  // namespace tgValueTest
