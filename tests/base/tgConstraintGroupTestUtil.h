// Test support for constraint groups: a database kind (of any database type)
// with owners in three domains (slot 0), a table that refuses constraint
// groups (slot 1), a stand-in constraint table (slot 8), the group, member
// and header tables (slots 9-11), the group definition table (slot 12) and
// a feature table (slot 13).
// Its header table binds headers by name in the databases listed in refs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseObservers.h"
#include "tgConstraintGroup.h"
#include "tgConstraintGroupDef.h"
#include "tgConstraintGroupHeader.h"
#include "tgConstraintGroupMem.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgFixtureTestUtil.h"
#include "tgObserverDispatcher.h"
#include "tgTestDatabase.h"
#include "tgUndoMgr.h"

namespace tgCGroupTest {

using namespace tgTest;

constexpr tgUInt4 modType = itemType + 46;  // module-domain counterpart
constexpr tgUInt4 constraintType = 212;     // SimpleConstraint
constexpr tgUInt4 ownerSlot = 0, noGroupSlot = 1, constraintSlot = 8, defSlot = 12, featureSlot = 13;

// Owners in three domains (block, occurrence, module), one page table each.
class OwnerTbl : public tgDataTbl {
public:
    OwnerTbl(tgDatabase* db, tgUInt4 slot)
        : tgDataTbl(db, slot, tgType(static_cast<tgTypeEnum>(itemType)), 100, &freeList, 1,
                    tgDomain(tgcBlockDomain), 3, 0)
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
    void linkConstraintGroup(tgUInt4 o, tgUInt4 g) override { links.push_back("link " + key(o, g)); }
    void unlinkConstraintGroup(tgUInt4 o, tgUInt4 g) override { links.push_back("unlink " + key(o, g)); }
    static std::string key(tgUInt4 o, tgUInt4 g) { return std::to_string(o) + "/" + std::to_string(g); }
    tgIndexMemTbl freeList;
    std::vector<std::string> links;
};

class NoGroupTbl : public ItemTbl {
public:
    using ItemTbl::ItemTbl;
    bool allowConstraint() const override { return false; }
};

// Constraints: a session definition index and a hard flag each.
class ConstraintTbl : public tgDataTbl, public tgConstraintGroupConstraintInfo {
public:
    explicit ConstraintTbl(tgDatabase* db)
        : tgDataTbl(db, 8, tgType(static_cast<tgTypeEnum>(constraintType)), 20, &freeList, 3,
                    tgDomain(tgcNoDomain), 1, 0)
    {
        addMemTbl(freeList, 770, tgColumn::stored);
        addMemTbl(def, 771, tgColumn::stored);
        addMemTbl(hard, 772, tgColumn::stored);
    }
    tgUInt4 create(tgUInt4 sessionDef, bool isHard)
    {
        tgUInt4 i = alloc();
        def.set(i, sessionDef);
        hard.set(i, isHard ? 1 : 0);
        setSlotBytes(i, 1);
        postCreate(i, 1);
        return i;
    }
    void destroy(tgUInt4 i) override
    {
        tgConstraintGroupMemTbl::destroyMembersOf(database, i, 8);
        preDestroy(i, 1);
        free(i);
    }
    tgUInt4 getGroupConstraintSessionDef(tgUInt4 c) const override { return def.get(c); }
    bool isGroupConstraintHard(tgUInt4 c) const override { return hard.get(c) != 0; }
    tgConstraint* handle(tgUInt4 i) { return reinterpret_cast<tgConstraint*>(getObject(i)); }
    tgIndexMemTbl freeList, def, hard;
};

class GroupDB;

// Binds a header to the group of its name in the first listed database
// that has one.
class HeaderTbl : public tgConstraintGroupHeaderTbl {
public:
    using tgConstraintGroupHeaderTbl::tgConstraintGroupHeaderTbl;
    void bind(tgUInt4 h) override;
    tgUInt4 binds = 0;
};

class GroupDB : public tgDatabase {
public:
    static const tgUInt8 ids[14];
    explicit GroupDB(char mode = 'w', tgUInt4 dbType = tgcWaferDBType) : tgDatabase(14, 0, ids, dbType, mode)
    {
        tgDatabase::dtIndexMap[dbType][17] = defSlot;
        tgDatabase::dtIndexMap[dbType][12] = featureSlot;
    }
    tgUInt2 getSchemaRev() const override { return 1; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        tgDataTbl* t;
        if (key == tgNullIndex)
            t = new tgDatabaseTbl(this, tgType(static_cast<tgTypeEnum>(dbObjectType)), slot);
        else if (slot == ownerSlot)
            t = new OwnerTbl(this, slot);
        else if (slot == noGroupSlot)
            t = new NoGroupTbl(this, slot);
        else if (slot == constraintSlot)
            t = new ConstraintTbl(this);
        else if (slot == 9)
            t = new tgConstraintGroupTbl(this);
        else if (slot == 10)
            t = new tgConstraintGroupMemTbl(this);
        else if (slot == 11)
            t = new HeaderTbl(this);
        else if (slot == defSlot)
            t = new tgConstraintGroupDefDBTbl(this, slot);
        else if (slot == featureSlot)
            t = new tgFeatureDBTbl(this, slot);
        else
            t = new ItemTbl(this, slot);
        setDataTblPtr(slot, t);
        return t;
    }
    void prePurge() override
    {
        if (tgDataTbl* t = getDataTbl(defSlot))
            t->prePurge();
    }
    // Reads table by table, whatever the file's size.
    void setUpRead(const tgString& fileName, int& readWhole, int& useReadCache) override
    {
        tgDatabase::setUpRead(fileName, readWhole, useReadCache);
        if (lazy)
            readWhole = 0;
    }
    OwnerTbl* owners() { return static_cast<OwnerTbl*>(createDataTbl(ownerSlot, ownerSlot)); }
    NoGroupTbl* noGroups() { return static_cast<NoGroupTbl*>(createDataTbl(noGroupSlot, noGroupSlot)); }
    ConstraintTbl* constraints() { return static_cast<ConstraintTbl*>(createDataTbl(constraintSlot, constraintSlot)); }
    tgConstraintGroupTbl* groups() { return tgConstraintGroupTbl::get(this); }
    tgConstraintGroupMemTbl* mems() { return tgConstraintGroupMemTbl::get(this); }
    HeaderTbl* headers() { return static_cast<HeaderTbl*>(tgConstraintGroupHeaderTbl::get(this)); }
    tgConstraintGroupDefDBTbl* defs() { return tgConstraintGroupDefDBTbl::get(this, 1); }
    tgUndoMgr* enableUndo() { return tgFixtureTest::enableUndo(*this); }

    std::vector<GroupDB*> refs;
    bool lazy = false;
};
inline const tgUInt8 GroupDB::ids[14] = {100, 101, 102, 103, 104, 105, 106, 107, 20, 21, 22, 24, 39, 26};

inline void HeaderTbl::bind(tgUInt4 h)
{
    binds++;
    tgString name;
    getName(h, name);
    for (GroupDB* db : static_cast<GroupDB*>(database)->refs) {
        tgUInt4 index;
        tgConstraintGroupTbl* table;
        tgConstraintGroupTbl::find(db, name, index, table, 1);
        if (index != tgNullIndex) {
            bindRaw(h, index, table);
            return;
        }
    }
}

using tgFixtureTest::errorOf;

// Stands as the dispatcher of T's events while it lives and logs each with
// the index it names ("postCreate 3"); with withModType, modifications carry
// their type ("preModify3 5").
template <class T, bool withModType>
class DispatchRecorder : public tgObserverDispatcher<T> {
public:
    typedef typename tgObserverTraits<T>::modType M;
    DispatchRecorder() { tgObserverDispatcher<T>::slot().ptr = this; }
    ~DispatchRecorder() { tgObserverDispatcher<T>::slot().ptr = nullptr; }
    void dispatchPostCreateObservers(tgDataTbl*, unsigned i) override { add("postCreate", i); }
    void dispatchPreDestroyObservers(tgDataTbl*, unsigned i) override { add("preDestroy", i); }
    void dispatchPreModifyObservers(tgDataTbl*, unsigned i, M m, unsigned) override
    {
        add(modified("preModify", m), i);
    }
    void dispatchPostModifyObservers(tgDataTbl*, unsigned i, M m, unsigned) override
    {
        add(modified("postModify", m), i);
    }
    void dispatchBeginCreateObservers(tgDataTbl*, unsigned i, unsigned) override { add("beginCreate", i); }
    void dispatchEndCreateObservers(tgDataTbl*, unsigned i, unsigned) override { add("endCreate", i); }
    void dispatchBeginDestroyObservers(tgDataTbl*, unsigned i, unsigned) override { add("beginDestroy", i); }
    void dispatchEndDestroyObservers(tgDataTbl*, unsigned i, unsigned) override { add("endDestroy", i); }
    static std::string modified(const char* what, M m) { return what + (withModType ? std::to_string(m) : ""); }
    void add(const std::string& what, unsigned i) { log.push_back(what + " " + std::to_string(i)); }
    std::vector<std::string> log;
};

inline std::string nameOf(const tgConstraintGroup* g)
{
    tgString n;
    g->getName(n);
    return n.getData();
}

struct CGroupFixture : ::testing::Test {
    CGroupFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
        tgObjectV::regObject(new ItemV(modType, tgcModDomain), modType, 0, tgNullIndex);
        if (tgObjectV::get(constraintType)->getType() == tgType(tgcUnknownType))
            tgObjectV::regObject(new ItemV(constraintType, tgcNoDomain), constraintType, 8, tgNullIndex);
        db = new GroupDB;
        dbObj = db->getObject();
        owners = db->owners();
    }
    ~CGroupFixture() override
    {
        for (GroupDB* d : extra)
            d->purge();
        if (db)
            db->purge();
    }
    GroupDB* another(tgUInt4 dbType)
    {
        extra.push_back(new GroupDB('w', dbType));
        return extra.back();
    }
    // Owner entry i in domain d (0 block, 1 occurrence, 2 module).
    tgObject* owner(tgUInt4 i, tgUInt4 d = 0) { return owners->getObject(i, d); }
    tgConstraintGroupDef* userDef(const char* name, std::vector<tgUInt4> owners, std::vector<tgUInt4> dbs,
                                  int unique = 0)
    {
        tgManagedTypeArray o;
        for (tgUInt4 v : owners)
            o.append(tgObjectDefTblUtil::fromRaw(v));
        tgSubset<tgDBType> d;
        for (tgUInt4 v : dbs)
            d.append(tgDBType(static_cast<tgDBTypeEnum>(v)));
        return tgConstraintGroupDef::create(tgString(name), o, d, unique);
    }
    static tgConstraintGroupDef* builtIn(tgConstraintGroupTypeEnum t) { return tgConstraintGroupDef::get(t); }
    // The members of g: "c<index>" for constraints, "g<name>" for groups,
    // "h<name>" for headers, a trailing '*' for implicit members.
    static std::vector<std::string> members(const tgConstraintGroup* g)
    {
        std::vector<std::string> out;
        tgIter<tgConstraintGroupMem> it(g->getMembers());
        while (tgConstraintGroupMem* m = it.getNext()) {
            tgObject* o = m->getObject();
            std::string s;
            if (o->getTypeNumber() == tgcConstraintGroupType) {
                s = "g" + nameOf(static_cast<tgConstraintGroup*>(o));
            } else if (o->getTypeNumber() == tgcConstraintGroupHeaderType) {
                tgString n;
                static_cast<tgConstraintGroupHeader*>(o)->getName(n);
                s = std::string("h") + n.getData();
            } else {
                s = "c" + std::to_string(o->getIndex());
            }
            out.push_back(s + (m->isImplicit() ? "*" : ""));
        }
        return out;
    }
    GroupDB* db;
    tgObject* dbObj;
    OwnerTbl* owners;
    std::vector<GroupDB*> extra;
};

}  // namespace tgCGroupTest
