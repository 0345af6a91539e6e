// Test support for constraint groups: a recorder of the dispatched events,
// and a fixture over databases of the constraint-group kind
// (tgCGroupTestKind.h).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgBaseObservers.h"
#include "tgConstraintGroup.h"
#include "tgConstraintGroupDef.h"
#include "tgConstraintGroupHeader.h"
#include "tgConstraintGroupMem.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgFixtureTestUtil.h"
#include "tgMsgMatchers.h"
#include "tgObserverDispatcher.h"
#include "tgCGroupTestKind.h"
#include "tgUndoMgr.h"

namespace tgCGroupTest {

using namespace tgTest;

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
    LinkOwnerTbl* owners;
    std::vector<GroupDB*> extra;
};

}  // namespace tgCGroupTest
