// Test support for the property tables: a wafer-kind database whose slot 0
// is the property table, owners in three domains, a table that refuses
// properties, an observer that logs every property event, and a fixture
// with undo.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseObservers.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgFixtureTestUtil.h"
#include "tgObserver.h"
#include "tgProp.h"
#include "tgPropTbl.h"
#include "tgTestDatabase.h"
#include "tgUndoMgr.h"

namespace tgPropTest {

using namespace tgTest;

constexpr tgUInt4 modType = itemType + 46;  // module-domain counterpart

// Owners in three domains (block, occurrence, module), one page table each;
// id is the table's identifier in files.
class OwnerTbl : public tgDataTbl {
public:
    OwnerTbl(tgDatabase* db, tgUInt4 slot, tgUInt8 id = 13)
        : tgDataTbl(db, slot, tgType(static_cast<tgTypeEnum>(itemType)), id, &freeList, 1, tgDomain(tgcBlockDomain),
                    3, 0)
    {
        addMemTbl(freeList, 770, tgColumn::stored);
    }
    tgUInt4 create()
    {
        tgUInt4 i = alloc();
        setSlotBytes(i, 1);
        postCreate(i, 1);
        return i;
    }
    void destroy(tgUInt4 i) override
    {
        preDestroy(i, 1);
        free(i);
    }
    tgIndexMemTbl freeList;
};

// A table whose objects cannot carry properties.
class NoPropTbl : public ItemTbl {
public:
    using ItemTbl::ItemTbl;
    bool allowProp() const override { return false; }
};

class PropDB : public tgDatabase {
public:
    static const tgUInt8 ids[3];
    explicit PropDB(char mode = 'w') : tgDatabase(3, 0, ids, tgcWaferDBType, mode) {}
    tgUInt2 getSchemaRev() const override { return 1; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        tgDataTbl* t;
        if (key == tgNullIndex)
            t = new tgDatabaseTbl(this, tgType(static_cast<tgTypeEnum>(dbObjectType)), slot);
        else if (slot == 0)
            t = new tgPropTbl(this);
        else if (slot == 1)
            t = new OwnerTbl(this, 1);
        else
            t = new NoPropTbl(this, slot);
        setDataTblPtr(slot, t);
        return t;
    }
    tgPropTbl* props() { return static_cast<tgPropTbl*>(createDataTbl(0, 0)); }
    OwnerTbl* owners() { return static_cast<OwnerTbl*>(createDataTbl(1, 1)); }
    NoPropTbl* noProps() { return static_cast<NoPropTbl*>(createDataTbl(2, 2)); }
};
inline const tgUInt8 PropDB::ids[3] = {12, 13, 14};

typedef tgFixtureTest::EventRecorder<tgProp> Recorder;

struct PropFixture : ::testing::Test {
    PropFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
        tgObjectV::regObject(new ItemV(modType, tgcModDomain), modType, 1, tgNullIndex);
        owners = db.owners();
        db.props();
    }
    // Owner entry i in domain d (0 block, 1 occurrence, 2 module).
    tgObject* owner(tgUInt4 i, tgUInt4 d = 0) { return owners->getObject(i, d); }
    std::vector<std::string> names(tgObject* o)
    {
        std::vector<std::string> out;
        tgCollection<tgProp, tgObject> c(o);
        tgIter<tgProp> it(c);
        while (tgProp* p = it.getNext()) {
            tgString n;
            p->getName(n);
            out.push_back(n.getData());
        }
        return out;
    }
    tgUndoMgr* enableUndo() { return tgFixtureTest::enableUndo(db); }
    static tgUInt4 errorOf(const std::function<void()>& fn) { return tgFixtureTest::errorOf(fn); }
    PropDB db;
    OwnerTbl* owners;
};

}  // namespace tgPropTest
