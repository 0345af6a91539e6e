// Properties: chains per owner, names and domain fallback, the owner's
// has-properties flag, notifications, undo and redo of every scalar kind,
// text forms, and the property table's section round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgBaseObservers.h"
#include "tgColumnTestUtil.h"
#include "tgDatabaseTbl.h"
#include "tgDefragmentMap.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgObserver.h"
#include "tgPagedTestUtil.h"
#include "tgProp.h"
#include "tgPropTbl.h"
#include "tgAppProp.h"
#include "tgEnumProp.h"
#include "tgHierProp.h"
#include "tgPropTestUtil.h"
#include "tgRangeProp.h"
#include "tgScalarProp.h"
#include "tgSession.h"
#include "tgStringTbl.h"
#include "tgTestKinds.h"
#include "tgUndoMgr.h"

using namespace tgTest;
using tgColumnTest::withReadLoc;
using tgColumnTest::withWriteLoc;
using tgPagedTest::TempDir;

using namespace tgPropTest;

TEST_F(PropFixture, KindsAreRegisteredAtStartUp)
{
    for (tgUInt4 t = tgcFirstPropType; t < tgcFirstPropType + tgcNumPropSubTypes; t++) {
        const tgObjectV* v = tgObjectV::get(t);
        EXPECT_TRUE(v->isProp()) << t;
        EXPECT_EQ(static_cast<tgUInt4>(static_cast<tgTypeEnum>(v->getType())), t);
        EXPECT_EQ(v->dataTblIndex, 0u);
        EXPECT_EQ(v->subTblIndex, t - tgcFirstPropType);
    }
}

TEST_F(PropFixture, ChainOrderHeadFirstThenNewestToOldest)
{
    tgObject* o = owner(owners->create());
    tgIntProp::create(o, "p1", 1);
    tgIntProp::create(o, "p2", 2);
    tgProp* p3 = tgIntProp::create(o, "p3", 3);
    EXPECT_EQ(names(o), (std::vector<std::string>{"p1", "p3", "p2"}));
    tgProp::find(o, "p1", 0)->destroy();
    EXPECT_EQ(names(o), (std::vector<std::string>{"p3", "p2"}));
    tgIntProp::create(o, "p4", 4);
    EXPECT_EQ(names(o), (std::vector<std::string>{"p3", "p4", "p2"}));

    tgCollection<tgProp, tgObject> c(o);
    EXPECT_EQ(c.getCount(), 3u);
    EXPECT_TRUE(c.includes(p3));
    EXPECT_FALSE(c.includes(nullptr));
    tgObject* other = owner(owners->create());
    tgCollection<tgProp, tgObject> otherColl(other);
    EXPECT_FALSE(otherColl.includes(p3));
    EXPECT_TRUE(otherColl.isEmpty());
    EXPECT_EQ(p3->getOwner(), o);
}

TEST_F(PropFixture, NamesAreUniquePerOwnerAndDomain)
{
    tgUInt4 i = owners->create();
    tgIntProp::create(owner(i, 0), "w", 1);
    tgProp* occ = tgIntProp::create(owner(i, 1), "w", 2);
    EXPECT_EQ(occ->getDomain(), tgDomain(tgcOccDomain));
    EXPECT_THROW_MSG(tgIntProp::create(owner(i, 0), "w", 3), tgcPropNameUsed);
    EXPECT_THROW_MSG(occ->setName("w"), tgcPropNameUsed);
    occ->setName("v");
    tgString n;
    occ->getName(n);
    EXPECT_STREQ(n.getData(), "v");
    EXPECT_EQ(tgProp::find(owner(i, 1), "v", 0), occ);
    EXPECT_EQ(tgProp::find(owner(i, 1), "V", 0), nullptr);  // names are exact
    EXPECT_EQ(tgProp::find(owner(i, 1), "never entered", 1), nullptr);
}

// Occurrence falls back to block then module; block to module only; module
// and tables of one domain never fall back.
TEST_F(PropFixture, DomainFallback)
{
    tgUInt4 i = owners->create();
    tgProp* inBlock = tgIntProp::create(owner(i, 0), "b", 1);
    tgProp* inMod = tgIntProp::create(owner(i, 2), "m", 2);
    tgProp* modB = tgIntProp::create(owner(i, 2), "b", 3);
    tgIntProp::create(owner(i, 1), "o", 4);
    struct Case {
        tgUInt4 domain;
        const char* name;
        int fallback;
        tgProp* expected;
    } cases[] = {
        {1, "b", 1, inBlock}, {1, "m", 1, inMod}, {1, "b", 0, nullptr}, {0, "m", 1, inMod}, {0, "o", 1, nullptr},
        {2, "o", 1, nullptr}, {2, "b", 1, modB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.domain << " " << c.name << " " << c.fallback);
        EXPECT_EQ(tgProp::find(owner(i, c.domain), c.name, c.fallback), c.expected);
    }
    // The property table has one page table: a property's own properties
    // never fall back, even when one sits in another domain.
    tgPropTbl* pt = db.props();
    tgProp* holder = tgHierProp::create(owner(i, 1), "holder");
    tgUInt8 ref = db.getStringTbl()->add("inBlock");
    pt->preCreate(holder->getIndex(), 0, tgDomain(tgcBlockDomain), ref, tgcHierPropSubType);
    EXPECT_EQ(tgProp::find(holder, "inBlock", 1), nullptr);
    EXPECT_NE(pt->find(holder->getIndex(), 0, tgDomain(tgcOccDomain), "inBlock", 1), tgNullIndex);

    // The has-properties flag of an object without properties answers first.
    tgObject* bare = owner(owners->create());
    EXPECT_FALSE(bare->hasProp());
    EXPECT_EQ(tgProp::find(bare, "b", 1), nullptr);
}

TEST_F(PropFixture, HasPropertiesFlagFollowsEveryDomain)
{
    tgUInt4 i = owners->create();
    tgProp* b = tgIntProp::create(owner(i, 0), "x", 1);
    tgProp* o = tgIntProp::create(owner(i, 1), "x", 1);
    EXPECT_TRUE(owner(i)->hasProp());
    b->destroy();
    EXPECT_TRUE(owner(i)->hasProp());
    o->destroy();
    EXPECT_FALSE(owner(i)->hasProp());
    tgCollection<tgProp, tgObject> coll(owner(i));
    EXPECT_EQ(coll.getCount(), 0u);

    // The database object keeps owner 0 and its own flag.
    tgObject* dbo = db.getObject();
    tgProp* p = tgIntProp::create(dbo, "top", 7);
    EXPECT_EQ(db.props()->getOwner(p->getIndex()), 0u);
    EXPECT_TRUE(dbo->hasProp());
    EXPECT_EQ(p->getOwner(), dbo);
}

TEST_F(PropFixture, DestroyingTheOwnerDestroysItsPropertiesOfThatDomain)
{
    tgUInt4 i = owners->create();
    tgIntProp::create(owner(i, 0), "a", 1);
    tgIntProp::create(owner(i, 0), "b", 2);
    tgProp* keep = tgIntProp::create(owner(i, 1), "c", 3);
    Recorder rec;
    owners->destroy(i);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"beginDestroy", "preDestroy", "endDestroy", "beginDestroy",
                                                 "preDestroy", "endDestroy"}));
    EXPECT_TRUE(db.props()->isLive(keep->getIndex()));
    EXPECT_EQ(db.props()->getNumUsed() - db.props()->getNumDeleted(), 1u);
}

TEST_F(PropFixture, OwnerChecksAndKindChecks)
{
    tgUInt4 i = owners->create();
    tgObject* o = owner(i);
    tgProp* f = tgFloatProp::create(o, "f", 1.5f);
    EXPECT_THROW_MSG(static_cast<tgIntProp*>(f)->setValue(3), tgcInvalidProp);
    EXPECT_EQ(static_cast<tgFloatProp*>(f)->getValue(), 1.5f);
    tgObject* np = db.noProps()->getObject(db.noProps()->create(0, 0));
    EXPECT_THROW_MSG(tgIntProp::create(np, "x", 1), tgcInvalidObjForProp);
    owners->destroy(owners->create());
    tgObject* dead = owner(i + 1);
    EXPECT_THROW_MSG(tgIntProp::create(dead, "x", 1), tgcInvalidObject);
    f->destroy();
    EXPECT_THROW_MSG(f->destroy(), tgcInvalidProp);
    EXPECT_THROW_MSG(f->setName("g"), tgcInvalidProp);
}

TEST_F(PropFixture, TextForms)
{
    setenv("TZ", "UTC", 1);
    tzset();
    tgObject* o = owner(owners->create());
    struct Case {
        tgProp* prop;
        const char* text;
    } cases[] = {
        {tgIntProp::create(o, "i", -7), "-7"},
        {tgFloatProp::create(o, "f", 0.1f), "0.1"},
        {tgDoubleProp::create(o, "d", 123456789.0), "1.23457e+08"},
        {tgBooleanProp::create(o, "b", 5), "true"},
        {tgBooleanProp::create(o, "c", 0), "false"},
        {tgStringProp::create(o, "s", "some text"), "some text"},
        {tgTimeProp::create(o, "t", 0), "Thu Jan  1 00:00:00 1970\n"},
    };
    for (const Case& c : cases) {
        tgString text;
        c.prop->getValue(text);
        EXPECT_STREQ(text.getData(), c.text);
    }
    EXPECT_EQ(static_cast<tgBooleanProp*>(cases[3].prop)->getValue(), 1);
    EXPECT_EQ(static_cast<tgBooleanProp*>(cases[4].prop)->getValue(), 0);
    // Only the property's own bit changes.
    static_cast<tgBooleanProp*>(cases[4].prop)->setValue(7);
    EXPECT_EQ(static_cast<tgBooleanProp*>(cases[3].prop)->getValue(), 1);
    static_cast<tgBooleanProp*>(cases[3].prop)->setValue(0);
    EXPECT_EQ(static_cast<tgBooleanProp*>(cases[4].prop)->getValue(), 1);
    EXPECT_EQ(static_cast<tgIntProp*>(cases[0].prop)->getValue(), -7);
}

TEST_F(PropFixture, SetValueNotifiesEvenWhenUnchangedAndStringsShareReferences)
{
    tgObject* o = owner(owners->create());
    tgIntProp* p = tgIntProp::create(o, "i", 4);
    Recorder rec;
    p->setValue(4);
    p->setName("j");
    EXPECT_EQ(rec.log, (std::vector<std::string>{"preModify3", "postModify3", "preModify2", "postModify2"}));

    tgStringProp* s1 = tgStringProp::create(o, "s1", "same");
    tgStringProp* s2 = tgStringProp::create(o, "s2", "same");
    s1->setValue("other");
    tgString t;
    s2->getValue(t);
    EXPECT_STREQ(t.getData(), "same");
    s1->getValue(t);
    EXPECT_STREQ(t.getData(), "other");
}

// Each scalar kind through undo and redo of create, modify and destroy;
// the re-created property takes its old index, name, owner, domain, value.
TEST_F(PropFixture, EveryScalarKindUndoesAndRedoes)
{
    setenv("TZ", "UTC", 1);
    tzset();
    struct Kind {
        const char* name;
        std::function<tgProp*(tgObject*)> create;
        std::function<void(tgProp*)> modify;
        const char* before;
        const char* after;
    } kinds[] = {
        {"int", [](tgObject* o) { return tgIntProp::create(o, "k", 1); },
         [](tgProp* p) { static_cast<tgIntProp*>(p)->setValue(2); }, "1", "2"},
        {"float", [](tgObject* o) { return tgFloatProp::create(o, "k", 1.5f); },
         [](tgProp* p) { static_cast<tgFloatProp*>(p)->setValue(2.5f); }, "1.5", "2.5"},
        {"string", [](tgObject* o) { return tgStringProp::create(o, "k", "one"); },
         [](tgProp* p) { static_cast<tgStringProp*>(p)->setValue("two"); }, "one", "two"},
        {"double", [](tgObject* o) { return tgDoubleProp::create(o, "k", 0.25); },
         [](tgProp* p) { static_cast<tgDoubleProp*>(p)->setValue(-3.0); }, "0.25", "-3"},
        {"boolean", [](tgObject* o) { return tgBooleanProp::create(o, "k", 1); },
         [](tgProp* p) { static_cast<tgBooleanProp*>(p)->setValue(0); }, "true", "false"},
        {"time", [](tgObject* o) { return tgTimeProp::create(o, "k", 86400); },
         [](tgProp* p) { static_cast<tgTimeProp*>(p)->setValue(0); }, "Fri Jan  2 00:00:00 1970\n",
         "Thu Jan  1 00:00:00 1970\n"},
    };
    tgUndoMgr* undo = enableUndo();
    tgPropTbl* pt = db.props();
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        tgUInt4 i = owners->create();
        tgObject* o = owner(i, 1);
        auto textOf = [&](tgProp* p) {
            tgString t;
            p->getValue(t);
            return std::string(t.getData());
        };
        auto only = [&]() -> tgProp* {
            tgProp* p = tgProp::find(o, "k", 0);
            EXPECT_NE(p, nullptr);
            return p;
        };
        undo->reset();
        tgProp* p = k.create(o);
        const tgUInt4 index = p->getIndex();
        undo->setCp(1);
        undo->undo();
        EXPECT_FALSE(pt->isLive(index));
        EXPECT_FALSE(o->hasProp());
        undo->redo();
        ASSERT_TRUE(pt->isLive(index));
        EXPECT_EQ(textOf(only()), k.before);

        undo->reset();
        k.modify(only());
        EXPECT_EQ(textOf(only()), k.after);
        undo->setCp(2);
        undo->undo();
        EXPECT_EQ(textOf(only()), k.before);
        undo->redo();
        EXPECT_EQ(textOf(only()), k.after);

        undo->reset();
        Recorder rec;
        only()->destroy();
        undo->setCp(3);
        undo->undo();
        tgProp* back = only();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getIndex(), index);
        EXPECT_EQ(back->getOwner(), o);
        EXPECT_EQ(back->getDomain(), tgDomain(tgcOccDomain));
        EXPECT_EQ(back->getTypeNumber(), tgcFirstPropType + pt->getSubType(index));
        EXPECT_EQ(textOf(back), k.after);
        EXPECT_TRUE(o->hasProp());
        undo->redo();
        EXPECT_FALSE(pt->isLive(index));
        EXPECT_EQ(tgProp::find(o, "k", 0), nullptr);
        EXPECT_EQ(rec.log.front(), "beginDestroy");
    }
}

TEST_F(PropFixture, UndoOfSetNameRestoresTheName)
{
    tgUndoMgr* undo = enableUndo();
    tgObject* o = owner(owners->create());
    tgProp* p = tgIntProp::create(o, "before", 1);
    undo->reset();
    p->setName("after");
    undo->setCp(1);
    undo->undo();
    EXPECT_EQ(tgProp::find(o, "before", 0), p);
    EXPECT_EQ(tgProp::find(o, "after", 0), nullptr);
}

// The look-up index grows with the heads and shrinks back to 32 slots when
// the last head goes.
TEST_F(PropFixture, LookupIndexShrinksWhenEmptied)
{
    std::vector<tgProp*> props;
    for (int k = 0; k < 40; k++)
        props.push_back(tgIntProp::create(owner(owners->create()), "x", k));
    const tgPropHashTbl* h = db.props()->getHashTbl();
    ASSERT_NE(h, nullptr);
    EXPECT_GT(h->getSize(), 32u);
    for (tgProp* p : props)
        p->destroy();
    EXPECT_EQ(h->getCount(), 0u);
    EXPECT_EQ(h->getSize(), 32u);
}

// Renumbering the owners rebuilds the index and empties the last-head cache,
// so that look-ups find the chains under their new keys.
TEST_F(PropFixture, LookupFollowsRenumberedOwners)
{
    std::vector<tgProp*> props;
    for (int k = 0; k < 4; k++)
        props.push_back(tgIntProp::create(owner(owners->create()), "x", k));
    tgPropTbl* pt = db.props();
    EXPECT_NE(pt->getLastHead(), tgNullIndex);
    tgDefragmentMap map(4);
    for (tgUInt4 k = 0; k < 4; k++)
        map.set(k, 3 - k);
    pt->postDefragment(1, map);
    EXPECT_EQ(pt->getLastHead(), tgNullIndex);
    for (tgUInt4 k = 0; k < 4; k++)
        EXPECT_EQ(pt->find(map[k], 1, tgDomain(tgcBlockDomain), "x", 0), props[k]->getIndex());
}

// Properties of thousands of owners in three domains (keys of neighbouring
// owners and of one owner in several domains side by side), saved and
// opened again: the read leaves the look-up index to the first look-up,
// which builds it at once for every head, and every property is found.
TEST_F(PropFixture, LookupIndexOverManyOwnersIsBuiltAtTheFirstLookUp)
{
    TempDir dir;
    const std::string path = dir.file("many.db");
    const tgUInt4 n = 3000;
    for (tgUInt4 k = 0; k < n; k++) {
        const tgUInt4 i = owners->create();
        tgIntProp::create(owner(i, k % 3), "a", int(k));
        if (k % 2)
            tgIntProp::create(owner(i, (k + 1) % 3), "b", int(k));
    }
    db.save(tgString(path.c_str()));

    PropDB back('r');
    back.open(tgString(path.c_str()));
    OwnerTbl* o = back.owners();
    tgPropTbl* pt = back.props();
    EXPECT_EQ(pt->getHashTbl(), nullptr);
    for (tgUInt4 k = 0; k < n; k++) {
        auto* a = static_cast<tgIntProp*>(tgProp::find(o->getObject(k, k % 3), "a", 0));
        ASSERT_NE(a, nullptr) << k;
        EXPECT_EQ(a->getValue(), int(k));
        tgProp* b = tgProp::find(o->getObject(k, (k + 1) % 3), "b", 0);
        EXPECT_EQ(b != nullptr, k % 2 == 1) << k;
        EXPECT_EQ(tgProp::find(o->getObject(k, (k + 2) % 3), "a", 0), nullptr) << k;
    }
    const tgPropHashTbl* h = pt->getHashTbl();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getCount(), n + n / 2);
    // Built for all its heads at once: at most half full.
    EXPECT_GE(h->getSize(), 2 * h->getCount());
}

// Creation notifies begin, post and end; destruction begin, pre and end.
TEST_F(PropFixture, CreateAndDestroyNotifications)
{
    tgObject* o = owner(owners->create());
    Recorder rec;
    tgProp* p = tgDoubleProp::create(o, "d", 1.0);
    p->destroy();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"beginCreate", "postCreate", "endCreate", "beginDestroy",
                                                 "preDestroy", "endDestroy"}));
}

// The table's section: columns, flags, value sub-tables and item 772.
TEST_F(PropFixture, SectionRoundTrip)
{
    setenv("TZ", "UTC", 1);
    tzset();
    tgUInt4 i = owners->create();
    tgIntProp::create(owner(i, 0), "i", -3);
    tgFloatProp::create(owner(i, 1), "f", 2.5f);
    tgStringProp::create(owner(i, 0), "s", "text");
    tgProp* gone = tgDoubleProp::create(owner(i, 0), "d", 9.0);
    tgBooleanProp::create(owner(i, 0), "b", 1);
    tgTimeProp::create(owner(i, 2), "t", 86400);
    tgIntProp::create(db.getObject(), "top", 1);
    tgDoubleRangeProp::create(owner(i, 0), "r", 0.0, 0.5, 1.0);
    tgTimeRangeProp::create(owner(i, 1), "tr", 0, 4294967296L, 8589934592L);
    tgStringArray enums(2);
    enums.setNumElements(2);
    enums[0] = "lo";
    enums[1] = "hi";
    tgEnumProp::create(owner(i, 0), "e", "hi", enums);
    const unsigned char bytes[] = {'a', 0, 'b'};
    tgAppProp::create(owner(i, 0), "app", "kind", tgByteArray(bytes, 3));
    gone->destroy();
    tgPropTbl* pt = db.props();
    tgDataTbl* dbt = db.doGetDatabaseTbl();

    for (int level : {0, 6}) {
        SCOPED_TRACE(level);
        TempDir dir;
        const std::string path = dir.file("props");
        withWriteLoc(path, level, 0, [&](tgLongMapMemoryLoc& loc) { pt->write(loc); });
        dbt->setFlags(0, dbt->getFlags(0) & ~tgDataTbl::hasPropsFlag);
        tgPropTbl back(&db);
        withReadLoc(path, level, 0, 0, [&](tgLongMapMemoryLoc& loc) { back.read(loc); });
        EXPECT_TRUE(db.getObject()->hasProp());
        ASSERT_EQ(back.getNumUsed(), pt->getNumUsed());
        for (tgUInt4 p = 0; p < pt->getNumUsed(); p++) {
            SCOPED_TRACE(p);
            ASSERT_EQ(back.getFlags(p), pt->getFlags(p));
            if (pt->isDeleted(p))
                continue;
            EXPECT_EQ(back.getName(p), pt->getName(p));
            EXPECT_EQ(back.getOwner(p), pt->getOwner(p));
            EXPECT_EQ(back.getOwnerTbl(p), pt->getOwnerTbl(p));
            EXPECT_EQ(back.getNext(p), pt->getNext(p));
            tgString a, b;
            pt->getPropSubTbl(pt->getSubType(p))->getValue(p, a);
            back.getPropSubTbl(back.getSubType(p))->getValue(p, b);
            EXPECT_STREQ(a.getData(), b.getData());
        }
        EXPECT_EQ(static_cast<tgTimeRangeProp*>(back.getObject(back.find(i, 1, tgDomain(tgcOccDomain), "tr", 0)))
                      ->getUpperBound(),
                  8589934592L);
        tgAppProp* app = static_cast<tgAppProp*>(back.getObject(back.find(i, 1, tgDomain(tgcBlockDomain), "app", 0)));
        tgByteArray got;
        app->getValue(got);
        EXPECT_TRUE(got == tgByteArray(bytes, 3));
        EXPECT_EQ(back.findFirst(i, 1, tgDomain(tgcBlockDomain)), pt->findFirst(i, 1, tgDomain(tgcBlockDomain)));
    }
}

// While the database carries the conflict flag, nobody hears of properties.
TEST_F(PropFixture, ConflictFlagSilencesNotifications)
{
    tgObject* o = owner(owners->create());
    Recorder rec;
    db.setFlags2(db.getFlags2() | tgDatabase::appDefConflictFlag);
    tgIntProp* p = tgIntProp::create(o, "i", 1);
    p->setValue(2);
    p->destroy();
    EXPECT_TRUE(rec.log.empty());
    db.setFlags2(db.getFlags2() & ~tgDatabase::appDefConflictFlag);
    tgIntProp::create(o, "j", 1);
    EXPECT_FALSE(rec.log.empty());
}

// A whole database saved and opened again: chains, values of every kind
// written, and the database object's has-properties flag (item 772).
TEST_F(PropFixture, SaveAndReopen)
{
    setenv("TZ", "UTC", 1);
    tzset();
    TempDir dir;
    const std::string path = dir.file("props.db");
    tgUInt4 i = owners->create();
    tgIntProp::create(owner(i, 0), "a", 1);
    tgStringProp::create(owner(i, 0), "b", "text");
    tgIntRangeProp::create(owner(i, 1), "c", 0, 5, 9);
    tgStringArray enums(2);
    enums.setNumElements(2);
    enums[0] = "x";
    enums[1] = "y";
    tgEnumProp::create(owner(i, 2), "d", "y", enums);
    const unsigned char bytes[] = {1, 0, 2};
    tgAppProp::create(db.getObject(), "e", "t", tgByteArray(bytes, 3));
    db.save(tgString(path.c_str()));

    PropDB back('r');
    back.open(tgString(path.c_str()));
    EXPECT_TRUE(back.getObject()->hasProp());
    OwnerTbl* o = back.owners();
    struct Case {
        tgObject* owner;
        const char* name;
        const char* text;
    } cases[] = {
        {o->getObject(i, 0), "a", "1"},  {o->getObject(i, 0), "b", "text"}, {o->getObject(i, 1), "c", "5"},
        {o->getObject(i, 2), "d", "y"},  {back.getObject(), "e", "\1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tgProp* p = tgProp::find(c.owner, c.name, 0);
        ASSERT_NE(p, nullptr);
        tgString t;
        p->getValue(t);
        EXPECT_STREQ(t.getData(), c.text);
        EXPECT_EQ(p->getOwner(), c.owner);
    }
    tgCollection<tgProp, tgObject> blockProps(o->getObject(i, 0));
    EXPECT_EQ(blockProps.getCount(), 2u);
}

// One property of every kind (nested ones under a hierarchical property)
// in a file too large to be read whole: opened lazily, where the property,
// name and string tables are read only when first touched, and opened with
// the whole file read at once. Both give back the same chains, kinds,
// values and bounds.
TEST_F(PropFixture, EveryKindSurvivesSaveAndReopenWholeAndLazily)
{
    setenv("TZ", "UTC", 1);
    tzset();
    TempDir dir;
    const std::string path = dir.file("kinds.db");
    const tgUInt4 i = owners->create();
    tgObject* blk = owner(i, 0);
    tgIntProp::create(blk, "int", -7);
    tgIntRangeProp::create(blk, "intRange", -3, 2, 40);
    tgFloatProp::create(blk, "float", 1.25f);
    tgFloatRangeProp::create(blk, "floatRange", -1.5f, 0.5f, 2.5f);
    tgStringProp::create(blk, "string", "a stored text");
    const unsigned char bytes[] = {0, 255, 7};
    tgAppProp::create(blk, "app", "blob", tgByteArray(bytes, 3));
    tgDoubleProp::create(owner(i, 1), "double", 1e-300);
    tgDoubleRangeProp::create(owner(i, 1), "doubleRange", -2.0, 0.125, 8.0);
    tgBooleanProp::create(owner(i, 1), "boolean", 1);
    tgHierProp* hier = tgHierProp::create(owner(i, 2), "hier");
    tgTimeProp::create(hier, "time", 1700000000L);
    tgTimeRangeProp::create(hier, "timeRange", 0L, 86400L, 1L << 40);
    tgStringArray enums(3);
    enums.setNumElements(3);
    enums[0] = "red";
    enums[1] = "green";
    enums[2] = "blue";
    tgEnumProp::create(hier, "enum", "green", enums);
    // Padding on other owners so that the file stays open and its tables
    // are read one by one.
    for (tgUInt4 k = 0; k < 4000; k++) {
        tgObject* o = owner(owners->create(), k % 3);
        tgIntProp::create(o, "pad", static_cast<int>(k));
        tgStringProp::create(o, ("text" + std::to_string(k % 50)).c_str(), ("value " + std::to_string(k)).c_str());
    }

    struct Expected {
        tgUInt4 domain;  // 0 block, 1 occurrence, 2 module (under "hier")
        std::string name;
        tgUInt4 subtype;
        std::string text;
    };
    std::vector<Expected> expected;
    auto collect = [&](tgObject* o, tgUInt4 d) {
        tgCollection<tgProp, tgObject> c(o);
        tgIter<tgProp> it(c);
        while (tgProp* p = it.getNext()) {
            tgString n, v;
            p->getName(n);
            p->getValue(v);
            expected.push_back({d, n.getData(), p->getSubType(), v.getData()});
        }
    };
    collect(owner(i, 0), 0);
    collect(owner(i, 1), 1);
    collect(hier, 2);
    ASSERT_EQ(expected.size(), 12u);
    db.save(tgString(path.c_str()));
    ASSERT_GT(std::filesystem::file_size(path), tgDatabase::wholeReadLimit);

    for (const bool lazy : {true, false}) {
        SCOPED_TRACE(lazy ? "lazy" : "whole");
        PropDB back('r');
        if (!lazy)
            back.setFlags2(back.getFlags2() | tgDatabase::readBlindFlag);
        back.open(tgString(path.c_str()));
        ASSERT_EQ(back.isPartiallyLoaded(), lazy);
        EXPECT_EQ(back.getDataTbl(0) == nullptr, lazy);  // the property table not yet made
        OwnerTbl* o = back.owners();
        tgProp* h = tgProp::find(o->getObject(i, 2), "hier", 0);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->getSubType(), tgUInt4(tgcHierPropSubType));
        tgObject* holders[3] = {o->getObject(i, 0), o->getObject(i, 1), h};
        for (tgUInt4 d = 0; d < 3; d++) {
            std::vector<std::string> before, after = names(holders[d]);
            for (const Expected& e : expected)
                if (e.domain == d)
                    before.push_back(e.name);
            EXPECT_EQ(after, before) << "chain order of domain " << d;
        }
        for (const Expected& e : expected) {
            SCOPED_TRACE(e.name);
            tgProp* p = tgProp::find(holders[e.domain], e.name.c_str(), 0);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->getSubType(), e.subtype);
            EXPECT_EQ(p->getOwner(), holders[e.domain]);
            tgString t;
            p->getValue(t);
            EXPECT_EQ(std::string(t.getData()), e.text);
        }
        auto* ir = static_cast<tgIntRangeProp*>(tgProp::find(holders[0], "intRange", 0));
        EXPECT_EQ(ir->getLowerBound(), -3);
        EXPECT_EQ(ir->getUpperBound(), 40);
        auto* fr = static_cast<tgFloatRangeProp*>(tgProp::find(holders[0], "floatRange", 0));
        EXPECT_EQ(fr->getLowerBound(), -1.5f);
        EXPECT_EQ(fr->getValue(), 0.5f);
        EXPECT_EQ(fr->getUpperBound(), 2.5f);
        auto* dr = static_cast<tgDoubleRangeProp*>(tgProp::find(holders[1], "doubleRange", 0));
        EXPECT_EQ(dr->getLowerBound(), -2.0);
        EXPECT_EQ(dr->getUpperBound(), 8.0);
        auto* tr = static_cast<tgTimeRangeProp*>(tgProp::find(holders[2], "timeRange", 0));
        EXPECT_EQ(tr->getValue(), 86400L);
        EXPECT_EQ(tr->getUpperBound(), 1L << 40);
        EXPECT_EQ(static_cast<tgDoubleProp*>(tgProp::find(holders[1], "double", 0))->getValue(), 1e-300);
        EXPECT_EQ(static_cast<tgTimeProp*>(tgProp::find(holders[2], "time", 0))->getValue(), 1700000000L);
        tgString pad;
        tgProp::find(o->getObject(i + 4000, 3999 % 3), "text49", 0)->getValue(pad);
        EXPECT_STREQ(pad.getData(), "value 3999");
    }
}

// A property that owns properties: destroying it destroys its members, and
// undo brings back the whole tree.
TEST_F(PropFixture, PropertiesOwnedByAPropertyGoWithIt)
{
    tgObject* o = owner(owners->create(), 1);
    tgUndoMgr* undo = enableUndo();
    tgHierProp* h = tgHierProp::create(o, "h");
    tgIntProp::create(h, "m1", 1);
    tgHierProp* inner = tgHierProp::create(h, "m2");
    tgIntProp::create(inner, "deep", 3);
    EXPECT_EQ(h->getDomain(), tgDomain(tgcOccDomain));
    EXPECT_EQ(tgProp::find(h, "m1", 0)->getDomain(), tgDomain(tgcOccDomain));
    tgString text;
    h->getValue(text);
    EXPECT_STREQ(text.getData(), "tgHierProp");
    tgPropTbl* pt = db.props();
    const tgUInt4 live = pt->getNumUsed() - pt->getNumDeleted();
    ASSERT_EQ(live, 4u);

    undo->reset();
    Recorder rec;
    h->destroy();
    EXPECT_EQ(pt->getNumUsed() - pt->getNumDeleted(), 0u);
    EXPECT_FALSE(o->hasProp());
    EXPECT_EQ(std::count(rec.log.begin(), rec.log.end(), "beginDestroy"), 4);
    undo->setCp(1);
    undo->undo();
    EXPECT_EQ(pt->getNumUsed() - pt->getNumDeleted(), live);
    tgProp* back = tgProp::find(o, "h", 0);
    ASSERT_EQ(back, h);
    tgProp* m2 = tgProp::find(back, "m2", 0);
    ASSERT_NE(m2, nullptr);
    tgProp* deep = tgProp::find(m2, "deep", 0);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(static_cast<tgIntProp*>(deep)->getValue(), 3);
    undo->redo();
    EXPECT_EQ(pt->getNumUsed() - pt->getNumDeleted(), 0u);
}

// Only the single-thread model reads or writes the last-head cache.
TEST_F(PropFixture, LastHeadCacheOnlyUnderSingleThreadModel)
{
    tgObject* a = owner(owners->create());
    tgObject* b = owner(owners->create());
    tgProp* pa = tgIntProp::create(a, "x", 1);
    tgProp* pb = tgIntProp::create(b, "x", 1);
    tgPropTbl* pt = db.props();
    pt->resetLookup();
    tgSessionData::threadUseModel = tgcMultipleReadersThreadUseModel;
    EXPECT_EQ(pt->findFirst(a->getIndex(), 1, tgDomain(tgcBlockDomain)), pa->getIndex());
    EXPECT_EQ(pt->getLastHead(), tgNullIndex);
    tgSessionData::threadUseModel = tgcSingleThreadUseModel;
    EXPECT_EQ(pt->findFirst(b->getIndex(), 1, tgDomain(tgcBlockDomain)), pb->getIndex());
    EXPECT_EQ(pt->getLastHead(), pb->getIndex());
}

// Compacting the property table itself renumbers the chains and the value
// rows; look-ups, walks and values still agree afterwards.
TEST_F(PropFixture, CompactedTableKeepsChainsAndValues)
{
    tgObject* o = owner(owners->create());
    std::vector<tgProp*> gone;
    for (int k = 0; k < 6; k++) {
        std::string n = "p" + std::to_string(k);
        tgProp* p = tgStringProp::create(o, n.c_str(), n.c_str());
        if (k % 2 == 0)
            gone.push_back(tgIntProp::create(owner(owners->create()), n.c_str(), k));
        (void)p;
    }
    tgPropTbl* pt = db.props();
    EXPECT_NE(pt->findFirst(o->getIndex(), 1, tgDomain(tgcBlockDomain)), tgNullIndex);
    for (tgProp* p : gone)
        p->destroy();
    pt->defragment(1);
    EXPECT_EQ(pt->getNumDeleted(), 0u);
    EXPECT_EQ(pt->getLastHead(), tgNullIndex);
    std::vector<std::string> want = {"p0", "p5", "p4", "p3", "p2", "p1"};
    std::vector<std::string> got;
    for (tgUInt4 p = pt->findFirst(o->getIndex(), 1, tgDomain(tgcBlockDomain)); p != tgNullIndex;
         p = pt->getNext(p)) {
        tgString v;
        pt->getPropSubTbl(pt->getSubType(p))->getValue(p, v);
        got.push_back(v.getData());
    }
    EXPECT_EQ(got, want);
    EXPECT_NE(pt->find(o->getIndex(), 1, tgDomain(tgcBlockDomain), "p3", 0), tgNullIndex);
}
