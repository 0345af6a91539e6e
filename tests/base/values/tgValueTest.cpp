// Values: every kind created, read, compared, copied across databases,
// saved and opened again (whole and lazily), undone and redone; the
// protocol errors, notifications, ownership through value arrays, one-bound
// ranges in undo records, and the two disk forms of 64-bit ranges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tgArrayValue.h"
#include "tgBaseMsgTable.h"
#include "tgColumnTestUtil.h"
#include "tgFeatureTbl.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"
#include "tgScalarValue.h"
#include "tgSession.h"
#include "tgStringTbl.h"
#include "tgVarArrayMemTbl.h"
#include "tgValueTestUtil.h"

using namespace tgValueTest;
using tgPagedTest::TempDir;

namespace {

tgIntRangeArray ranges(std::initializer_list<tgIntRange> l)
{
    tgIntRangeArray a;
    for (const tgIntRange& r : l)
        a.append(r);
    return a;
}

tgUInt8Range u8range(tgInt4 type, tgUInt8 lower, tgUInt8 upper)
{
    tgUInt8Range r{};
    r.type = type;
    r.lower = lower;
    r.upper = upper;
    return r;
}

// One value of every kind built in a database, and what it must read back.
struct Kind {
    const char* name;
    std::function<tgValue*(tgObject*)> make;
    std::function<void(tgValue*)> change;  // sets another content
};

std::vector<Kind> kinds()
{
    return {
        {"boolean", [](tgObject* d) { return tgBooleanValue::create(d, 2); },
         [](tgValue* v) { static_cast<tgBooleanValue*>(v)->set(0); }},
        {"int", [](tgObject* d) { return tgIntValue::create(d, -5); },
         [](tgValue* v) { static_cast<tgIntValue*>(v)->set(7); }},
        {"flt", [](tgObject* d) { return tgFltValue::create(d, 1.5f); },
         [](tgValue* v) { static_cast<tgFltValue*>(v)->set(-0.25f); }},
        {"dualInt", [](tgObject* d) { return tgDualIntValue::create(d, 3, 4); },
         [](tgValue* v) { static_cast<tgDualIntValue*>(v)->setSecond(40); }},
        {"uint8", [](tgObject* d) { return tgUInt8Value::create(d, 0x123456789ABCDEFull); },
         [](tgValue* v) { static_cast<tgUInt8Value*>(v)->set(1); }},
        {"intRange1", [](tgObject* d) { return tgIntRangeValue::create(d, tgIntRange(tgcGreaterThanRangeType, 7)); },
         [](tgValue* v) { static_cast<tgIntRangeValue*>(v)->set(tgIntRange(tgcLessThanEqualRangeType, -2)); }},
        {"intRange2", [](tgObject* d) { return tgIntRangeValue::create(d, tgIntRange(tgcClosedRangeType, 1, 9)); },
         [](tgValue* v) { static_cast<tgIntRangeValue*>(v)->set(tgIntRange(tgcOpenRangeType, -9, 9)); }},
        {"uint8Range1", [](tgObject* d) { return tgUInt8RangeValue::create(d, u8range(3, 1ull << 40, 1ull << 40)); },
         [](tgValue* v) { static_cast<tgUInt8RangeValue*>(v)->set(u8range(0, 5, 5)); }},
        {"uint8Range2", [](tgObject* d) { return tgUInt8RangeValue::create(d, u8range(4, 2, 1ull << 50)); },
         [](tgValue* v) { static_cast<tgUInt8RangeValue*>(v)->set(u8range(7, 0, 3)); }},
        {"string", [](tgObject* d) { return tgStringValue::create(d, "a stored text"); },
         [](tgValue* v) { static_cast<tgStringValue*>(v)->set("other"); }},
        {"boxArray",
         [](tgObject* d) {
             tgBoxArray a;
             a.append(tgBox(0, 0, 10, 20));
             a.append(tgBox(-5, -5, 5, 5));
             return tgBoxArrayValue::create(d, a);
         },
         [](tgValue* v) {
             tgBoxArray a;
             a.append(tgBox(1, 1, 2, 2));
             static_cast<tgBoxArrayValue*>(v)->set(a);
         }},
        {"intRangeArray",
         [](tgObject* d) {
             return tgIntRangeArrayValue::create(
                 d, ranges({tgIntRange(tgcLessThanRangeType, 4), tgIntRange(tgcOpenLeftRangeType, 0, 8)}));
         },
         [](tgValue* v) {
             static_cast<tgIntRangeArrayValue*>(v)->set(ranges({tgIntRange(tgcGreaterThanEqualRangeType, -1)}));
         }},
        {"valueArray",
         [](tgObject* d) {
             tgValueArray a;
             a.append(tgIntValue::create(d, 1));
             a.append(tgStringValue::create(d, "member"));
             return tgValueArrayValue::create(d, a);
         },
         [](tgValue* v) {
             tgValueArray a;
             a.append(tgIntValue::create(v->getDatabase(), 2));
             static_cast<tgValueArrayValue*>(v)->set(a);
         }},
    };
}

// A fresh value equal to v, in v's database, made independently (so that
// comparison is by content).
tgValue* twin(const Kind& k, tgObject* d) { return k.make(d); }

}  // namespace

TEST_F(ValueFixture, EveryKindReadsBackAndComparesByContent)
{
    ValueDB other;
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        tgValue* v = k.make(top());
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(v->isOwned());
        EXPECT_EQ(v->getOwner(1), nullptr);
        EXPECT_EQ(v->getOwner(0), nullptr);
        EXPECT_TRUE(v->isEqual(v));
        tgValue* same = twin(k, top());
        EXPECT_TRUE(v->isEqual(same));
        tgValue* there = twin(k, other.getObject());
        EXPECT_TRUE(v->isEqual(there)) << "equal content in another database";
        k.change(same);
        EXPECT_FALSE(v->isEqual(same));
    }
}

TEST_F(ValueFixture, ScalarContentAndEqualityEdges)
{
    EXPECT_EQ(tgBooleanValue::create(top(), 2)->get(), 2);
    EXPECT_FALSE(tgBooleanValue::create(top(), 2)->isEqual(tgBooleanValue::create(top(), 1)));
    EXPECT_FALSE(tgIntValue::create(top(), 5)->isEqual(tgFltValue::create(top(), 5.0f)));
    EXPECT_FALSE(tgIntValue::create(top(), 5)->isEqual(tgDualIntValue::create(top(), 5, 5)));
    tgFltValue* nan = tgFltValue::create(top(), std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(nan->isEqual(tgFltValue::create(top(), std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(tgFltValue::create(top(), 0.0f)->isEqual(tgFltValue::create(top(), -0.0f)));
    tgIntRange r;
    tgIntRangeValue::create(top(), tgIntRange(tgcGreaterThanRangeType, 7))->get(r);
    EXPECT_EQ(r, tgIntRange(tgcGreaterThanRangeType, 7));
    tgString s;
    tgStringValue::create(top(), "")->get(s);
    EXPECT_STREQ(s.getData(), "");
    tgIntRangeArray empty;
    tgIntRangeArray got = ranges({tgIntRange(tgcLessThanRangeType, 1)});
    tgIntRangeArrayValue::create(top(), empty)->get(got);
    EXPECT_EQ(got.getNumElements(), 0u);
}

TEST_F(ValueFixture, ProtocolErrors)
{
    tgIntValue* i = tgIntValue::create(top(), 1);
    tgFltValue* f = tgFltValue::create(top(), 1.0f);
    tgObject* item = db.items()->getObject(db.items()->create(0, 0));
    struct Case {
        const char* what;
        std::function<void()> fn;
        tgTest::tgMsg error;
    } cases[] = {
        {"create on a non-database object", [&] { tgIntValue::create(item, 1); }, tgcInvalidDatabase},
        {"create on null", [&] { tgIntValue::create(nullptr, 1); }, tgcInvalidDatabase},
        {"set through the wrong kind", [&] { reinterpret_cast<tgIntValue*>(f)->set(2); }, tgcInvalidValue},
        {"isEqual with a non-value", [&] { i->isEqual(reinterpret_cast<tgValue*>(item)); }, tgcInvalidValue},
        {"empty box array", [&] { tgBoxArrayValue::create(top(), tgBoxArray()); }, tgcEmptyArrayValue},
        {"empty value array", [&] { tgValueArrayValue::create(top(), tgValueArray()); }, tgcEmptyArrayValue},
        {"null member",
         [&] {
             tgValueArray a;
             a.append(nullptr);
             tgValueArrayValue::create(top(), a);
         },
         tgcInvalidObject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW_MSG(c.fn(), c.error);
    }
    EXPECT_EQ(f->get(), 1.0f);
}

TEST_F(ValueFixture, ValueArrayMembersOwnershipAndErrors)
{
    ValueDB other;
    tgIntValue* a = tgIntValue::create(top(), 1);
    tgIntValue* b = tgIntValue::create(top(), 2);
    tgValueArray members;
    members.append(a);
    members.append(b);
    tgValueArrayValue* arr = tgValueArrayValue::create(top(), members);
    EXPECT_TRUE(a->isOwned());
    EXPECT_EQ(a->getOwner(1), arr);
    EXPECT_EQ(a->getOwner(0), nullptr) << "the array itself is not owned";
    EXPECT_THROW_MSG(a->destroy(), tgcCantDestroyOwnedValue);

    tgValueArray bad;
    bad.append(tgIntValue::create(other.getObject(), 1));
    EXPECT_THROW_MSG(tgValueArrayValue::create(top(), bad), tgcValueNotInSameDatabase);
    bad.setNumElements(0);
    bad.append(arr);
    EXPECT_THROW_MSG(tgValueArrayValue::create(top(), bad), tgcInvalidValueArrayValue);
    bad.setNumElements(0);
    bad.append(a);
    EXPECT_THROW_MSG(tgValueArrayValue::create(top(), bad), tgcValueAlreadyOwned);

    // set keeps a current member and releases the replaced one.
    tgIntValue* c = tgIntValue::create(top(), 3);
    tgValueArray next;
    next.append(a);
    next.append(c);
    arr->set(next);
    EXPECT_TRUE(a->isOwned());
    EXPECT_FALSE(b->isOwned());
    EXPECT_TRUE(c->isOwned());
    EXPECT_THROW_MSG(arr->set(tgValueArray()), tgcEmptyArrayValue);

    // Copies: within the database members are copied too; across databases
    // refused.
    tgValue* cp = arr->copy();
    EXPECT_TRUE(cp->isEqual(arr));
    tgValueArray cpMembers;
    static_cast<tgValueArrayValue*>(cp)->get(cpMembers);
    ASSERT_EQ(cpMembers.getNumElements(), 2u);
    EXPECT_NE(cpMembers[0], a);
    EXPECT_EQ(cpMembers[0]->getOwner(1), cp);
    EXPECT_THROW_MSG(arr->copyTo(other.getObject()), tgcInvalidValueForCopy);

    // Destroying the array destroys its members.
    arr->destroy();
    EXPECT_FALSE(a->isValid());
    EXPECT_FALSE(c->isValid());
    EXPECT_TRUE(b->isValid());
}

TEST_F(ValueFixture, NotificationsOfCreateModifyDestroy)
{
    Recorder rec;
    tgDualIntValue* d = tgDualIntValue::create(top(), 1, 2);
    d->setSecond(5);
    d->destroy();
    const std::vector<std::string> expected = {"beginCreate",  "postCreate", "endCreate",    "preModify3",
                                               "postModify3",  "beginDestroy", "preDestroy", "endDestroy"};
    EXPECT_EQ(rec.log, expected);
}

// Every kind: destroy undone brings it back with its content, redo destroys
// it again; a modification undone restores the old content and redone the
// new one. One-bound ranges take the one-bound path on replay.
TEST_F(ValueFixture, UndoAndRedoOfEveryKind)
{
    tgUndoMgr* mgr = enableUndo(db);
    ValueDB ref;
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        tgValue* v = k.make(top());
        tgValue* before = k.make(ref.getObject());
        const tgUInt4 index = v->getIndex();
        tgValueTbl* vt = db.values();
        mgr->setCp(1);
        k.change(v);
        mgr->setCp(2);
        EXPECT_FALSE(v->isEqual(before));
        mgr->undo();
        EXPECT_TRUE(v->isEqual(before)) << "modification undone";
        mgr->redo();
        EXPECT_FALSE(v->isEqual(before)) << "modification redone";
        mgr->undo();
        mgr->setCp(3);
        v->destroy();
        mgr->setCp(4);
        EXPECT_FALSE(vt->isLive(index));
        mgr->undo();
        ASSERT_TRUE(vt->isLive(index));
        EXPECT_TRUE(vt->getValue(index)->isEqual(before)) << "destroy undone";
        mgr->redo();
        EXPECT_FALSE(vt->isLive(index)) << "destroy redone";
    }
}

TEST_F(ValueFixture, UndoOfCreateReleasesArrayMembers)
{
    tgUndoMgr* mgr = enableUndo(db);
    tgIntValue* a = tgIntValue::create(top(), 1);
    mgr->setCp(1);
    tgValueArray m;
    m.append(a);
    tgValueArrayValue* arr = tgValueArrayValue::create(top(), m);
    const tgUInt4 index = arr->getIndex();
    mgr->setCp(2);
    mgr->undo();
    EXPECT_FALSE(db.values()->isLive(index));
    EXPECT_TRUE(a->isValid());
    EXPECT_FALSE(a->isOwned());
}

TEST_F(ValueFixture, CopyToAnotherDatabase)
{
    ValueDB other;
    for (const Kind& k : kinds()) {
        if (std::string(k.name) == "valueArray")
            continue;
        SCOPED_TRACE(k.name);
        tgValue* v = k.make(top());
        tgValue* c = v->copyTo(other.getObject());
        EXPECT_EQ(c->getDataTbl()->getDatabase(), &other);
        EXPECT_TRUE(c->isEqual(v));
        EXPECT_FALSE(c->isOwned());
    }
    // A copied string is entered in the target's string table.
    tgStringValue* s = tgStringValue::create(top(), "only here");
    auto* c = static_cast<tgStringValue*>(s->copyTo(other.getObject()));
    tgString t;
    c->get(t);
    EXPECT_STREQ(t.getData(), "only here");
    EXPECT_NE(other.getStringTbl()->find("only here"), 0xFFFFFFFFFFFFFFFFull);
}

// Save and open again, whole and lazily; a value array's members find their
// owner again without owner data in the file.
TEST_F(ValueFixture, EveryKindSurvivesSaveAndReopenWholeAndLazily)
{
    setenv("TZ", "UTC", 1);
    tzset();
    TempDir dir;
    const std::string path = dir.file("values.db");
    std::vector<std::pair<tgUInt4, std::string>> made;
    ValueDB ref;
    std::vector<tgValue*> refs;
    for (const Kind& k : kinds()) {
        made.push_back({k.make(top())->getIndex(), k.name});
        refs.push_back(k.make(ref.getObject()));
    }
    saveAndReopenBothWays(db, path, [&](ValueDB& back, bool lazy) {
        EXPECT_EQ(back.getDataTbl(4) == nullptr, lazy);
        tgValueTbl* vt = back.values();
        for (size_t k = 0; k < made.size(); k++) {
            SCOPED_TRACE(made[k].second);
            ASSERT_TRUE(vt->isLive(made[k].first));
            tgValue* v = vt->getValue(made[k].first);
            EXPECT_TRUE(v->isEqual(refs[k]));
        }
        tgValueArray members;
        auto* arr = static_cast<tgValueArrayValue*>(vt->getValue(made.back().first));
        arr->get(members);
        ASSERT_EQ(members.getNumElements(), 2u);
        EXPECT_EQ(members[0]->getOwner(1), arr);
        // The padding follows the array: value k at the array's index + 1 + k.
        EXPECT_EQ(static_cast<tgIntValue*>(vt->getValue(made.back().first + 1000))->get(), 999);
    });
}

// The 64-bit range kind writes its ranges in both columns; a file holding
// only the older column reads into the same ranges.
TEST_F(ValueFixture, UInt8RangesWriteBothColumns)
{
    TempDir dir;
    const std::string path = dir.file("ranges.db");
    tgUInt8RangeValue::create(top(), u8range(4, 1, 1ull << 60));
    tgUInt8RangeValue::create(top(), u8range(1, 9, 9));
    db.save(tgString(path.c_str()));
    tgValueSubTbl* sub = db.values()->findValueSubTbl(tgcUInt8RangeValueSubType);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->findMemTbl(768), nullptr) << "the older column lives only while writing";
    ValueDB back('r');
    back.setFlags2(back.getFlags2() | tgDatabase::readBlindFlag);
    back.open(tgString(path.c_str()));
    tgValueSubTbl* rsub = back.values()->findValueSubTbl(tgcUInt8RangeValueSubType);
    ASSERT_NE(rsub, nullptr);
    tgUInt8Range r;
    static_cast<tgUInt8RangeValue*>(back.values()->getValue(0))->get(r);
    EXPECT_EQ(r, u8range(4, 1, 1ull << 60));
    static_cast<tgUInt8RangeValue*>(back.values()->getValue(1))->get(r);
    EXPECT_EQ(r, u8range(1, 9, 9));
}

// A file written with only the older 64-bit range column (24-byte records)
// reads into the same ranges.
TEST_F(ValueFixture, UInt8RangesReadFromTheOlderColumnAlone)
{
    TempDir dir;
    const std::string path = dir.file("old.db");
    const tgUInt8Range ranges[] = {u8range(4, 1, 1ull << 60), u8range(2, 7, 7), u8range(7, 0, 0)};
    for (const tgUInt8Range& r : ranges)
        tgUInt8RangeValue::create(top(), r);
    tgValueSubTbl* sub = db.values()->findValueSubTbl(tgcUInt8RangeValueSubType);
    tgMemberTbl* current = sub->removeMemTbl(769);
    ASSERT_NE(current, nullptr);
    db.save(tgString(path.c_str()));
    sub->addMemTbl(*current, 769, tgColumn::stored);

    ValueDB back('r');
    back.setFlags2(back.getFlags2() | tgDatabase::readBlindFlag);
    back.open(tgString(path.c_str()));
    for (tgUInt4 i = 0; i < 3; i++) {
        tgUInt8Range r;
        static_cast<tgUInt8RangeValue*>(back.values()->getValue(i))->get(r);
        EXPECT_EQ(r, ranges[i]) << i;
    }
}

// A damaged file whose value entries point beyond their sub-tables, or
// whose value arrays name members beyond the table, is refused as corrupted
// instead of being read outside the tables.
TEST_F(ValueFixture, DamagedReferencesAreCorruptedDatabaseErrors)
{
    for (int which = 0; which < 2; which++) {
        SCOPED_TRACE(which ? "array member" : "sub-table entry");
        TempDir dir;
        const std::string path = dir.file("bad.db");
        ValueDB* d = new ValueDB;
        tgValueTbl* vt = d->values();
        tgIntValue* i = tgIntValue::create(d->getObject(), 1);
        tgValueArray m;
        m.append(tgIntValue::create(d->getObject(), 2));
        tgValueArrayValue* arr = tgValueArrayValue::create(d->getObject(), m);
        if (which == 0) {
            vt->setRow(i->getIndex(), 5000);
        } else {
            auto* col = static_cast<tgVarArrayMemTbl<tgUInt4>*>(
                vt->findValueSubTbl(tgcValueArrayValueSubType)->findMemTbl(768));
            const tgUInt4 bad = 123456;
            col->set(vt->getRow(arr->getIndex()), &bad, 1);
        }
        d->save(tgString(path.c_str()));
        d->purge();
        ValueDB back('r');
        back.setFlags2(back.getFlags2() | tgDatabase::readBlindFlag);
        EXPECT_THROW_MSG(
            {
                back.open(tgString(path.c_str()));
                back.values();
            },
            tgcCorruptedDatabase);
    }
}

// A value held by a value array that an owner of another table holds: the
// immediate owner is the array, the first owner that is not a value is the
// holder; the same after saving and opening again, with no owner data in
// the file.
TEST_F(ValueFixture, OwnersThroughValueArraysAndOwnerTables)
{
    setenv("TZ", "UTC", 1);
    tzset();
    TempDir dir;
    const std::string path = dir.file("owners.db");
    HolderDB* d = new HolderDB;
    tgIntValue* member = tgIntValue::create(d->getObject(), 5);
    tgValueArray m;
    m.append(member);
    tgValueArrayValue* arr = tgValueArrayValue::create(d->getObject(), m);
    EXPECT_EQ(member->getOwner(0), nullptr) << "array not owned yet";
    tgUInt4 h = d->holders()->create(arr);
    EXPECT_EQ(member->getOwner(1), arr);
    EXPECT_EQ(member->getOwner(0), d->holders()->getObject(h));
    const tgUInt4 mi = member->getIndex(), ai = arr->getIndex();
    // Padding so that the file is read lazily by default.
    for (int k = 0; k < 20000; k++)
        tgIntValue::create(d->getObject(), k);
    d->save(tgString(path.c_str()));
    d->purge();
    for (const bool lazy : {true, false}) {
        SCOPED_TRACE(lazy ? "lazy" : "whole");
        HolderDB back('r');
        if (!lazy)
            back.setFlags2(back.getFlags2() | tgDatabase::readBlindFlag);
        back.open(tgString(path.c_str()));
        tgValueTbl* vt = back.values();
        EXPECT_EQ(vt->getValue(mi)->getOwner(1), vt->getValue(ai));
        EXPECT_EQ(vt->getValue(mi)->getOwner(0), back.holders()->getObject(h));
        EXPECT_EQ(vt->getValue(ai)->getOwner(1), back.holders()->getObject(h));
    }
}

// Live 64-bit, range and string values make the database record the
// features of the kinds that came with later revisions; destroyed ones do
// not.
TEST_F(ValueFixture, DetectedFeaturesOfNewKinds)
{
    tgFeatureTbl::initialize();
    const tgUInt4 featureSlot = db.addDataTbl(100, 26);
    const tgUInt4 policySlot = db.addDataTbl(101, 27);
    tgDatabase::dtIndexMap[tgcWaferDBType][12] = featureSlot;
    tgDatabase::dtIndexMap[tgcWaferDBType][13] = policySlot;
    tgValueTbl* vt = db.values();
    tgFeatureDBTbl* features = tgFeatureDBTbl::get(&db);
    ASSERT_NE(features, nullptr);
    tgStringValue::create(top(), "gone")->destroy();
    tgIntValue::create(top(), 1);
    vt->detectFeatures();
    EXPECT_EQ(features->find(12), tgNullIndex);
    EXPECT_EQ(features->find(24), tgNullIndex);
    tgIntRangeValue::create(top(), tgIntRange(tgcLessThanRangeType, 3));
    vt->detectFeatures();
    EXPECT_NE(features->find(12), tgNullIndex);
    EXPECT_EQ(features->find(24), tgNullIndex);
    tgIntRangeArrayValue::create(top(), tgIntRangeArray());
    vt->detectFeatures();
    EXPECT_NE(features->find(24), tgNullIndex);
    tgFeatureCacheTbl::drop(&db);
    tgDatabase::dtIndexMap[tgcWaferDBType][12] = tgNullIndex;
    tgDatabase::dtIndexMap[tgcWaferDBType][13] = tgNullIndex;
}

// Compacting the value table renumbers the members of value arrays: every
// array still yields the same member values.
TEST_F(ValueFixture, ValueArraysFollowCompaction)
{
    TempDir dir;
    const std::string path = dir.file("holes.db");
    std::vector<tgValue*> gaps;
    for (int k = 0; k < 10; k++)
        gaps.push_back(tgIntValue::create(top(), k));
    tgValueArray m;
    m.append(tgIntValue::create(top(), 100));
    m.append(tgStringValue::create(top(), "kept"));
    tgValueArrayValue* arr = tgValueArrayValue::create(top(), m);
    tgIntValue* after = tgIntValue::create(top(), 200);
    (void)arr;
    (void)after;
    for (tgValue* g : gaps)
        g->destroy();
    db.save(tgString(path.c_str()));

    ValueDB back('r');
    back.setFlags2(back.getFlags2() | tgDatabase::readBlindFlag);
    back.open(tgString(path.c_str()));
    tgValueTbl* vt = back.values();
    ASSERT_EQ(vt->findObjectPageTbl(0), nullptr) << "no handle made yet";
    vt->defragment(1);
    ASSERT_EQ(vt->getNumUsed(), 4u);
    tgValueArrayValue* moved = nullptr;
    for (tgUInt4 i = 0; i < vt->getNumUsed(); i++)
        if (vt->getSubType(i) == tgcValueArrayValueSubType)
            moved = static_cast<tgValueArrayValue*>(vt->getValue(i));
    ASSERT_NE(moved, nullptr);
    tgValueArray got;
    moved->get(got);
    ASSERT_EQ(got.getNumElements(), 2u);
    ASSERT_NE(got[0], nullptr);
    ASSERT_NE(got[1], nullptr);
    EXPECT_EQ(static_cast<tgIntValue*>(got[0])->get(), 100);
    tgString t;
    static_cast<tgStringValue*>(got[1])->get(t);
    EXPECT_STREQ(t.getData(), "kept");
    EXPECT_EQ(got[0]->getOwner(1), moved);
}

// A stored integer range that no constructor would make (unknown type, or
// upper below lower) is refused when the file is read.
TEST_F(ValueFixture, DamagedRangeArrayElementsAreRefusedOnRead)
{
    const tgInt4 damaged[][3] = {{9, 0, 0}, {tgcClosedRangeType, 5, 1}};
    for (const auto& fields : damaged) {
        SCOPED_TRACE(fields[0]);
        TempDir dir;
        const std::string path = dir.file("ranges.db");
        ValueDB* d = new ValueDB;
        tgValueTbl* vt = d->values();
        tgIntRangeArrayValue* v =
            tgIntRangeArrayValue::create(d->getObject(), ranges({tgIntRange(tgcLessThanRangeType, 1)}));
        tgIntRange bad;
        std::memcpy(static_cast<void*>(&bad), fields, sizeof bad);
        auto* col = static_cast<tgVarArrayMemTbl<tgIntRange>*>(
            vt->findValueSubTbl(tgcIntRangeArrayValueSubType)->findMemTbl(768));
        col->set(vt->getRow(v->getIndex()), &bad, 1);
        d->save(tgString(path.c_str()));
        d->purge();
        ValueDB back('r');
        back.setFlags2(back.getFlags2() | tgDatabase::readBlindFlag);
        EXPECT_THROW_MSG(
            {
                back.open(tgString(path.c_str()));
                back.values();
            },
            fields[0] == 9 ? tgcInvalidTypeForRange : tgcInvalidBoundsForRange);
    }
}

// Getters take only a live value of exactly their kind, as setters do: the
// row of another kind's handle or of a destroyed value would address
// another table's entries, or lie past the end of this one.
TEST_F(ValueFixture, GettersRefuseOtherKindsAndDestroyedValues)
{
    tgIntValue* i = tgIntValue::create(top(), 1);
    tgBoxArray boxes;
    boxes.append(tgBox(0, 0, 1, 1));
    tgBoxArrayValue* b = tgBoxArrayValue::create(top(), boxes);
    // Destroyed values, each the last entry of its sub-table.
    tgStringValue* goneString = tgStringValue::create(top(), "gone");
    tgIntRangeArrayValue* goneRanges =
        tgIntRangeArrayValue::create(top(), ranges({tgIntRange(tgcLessThanRangeType, 1)}));
    tgDualIntValue* goneDual = tgDualIntValue::create(top(), 1, 2);
    goneString->destroy();
    goneRanges->destroy();
    goneDual->destroy();
    tgString text;
    tgIntRange range;
    tgUInt8Range range8;
    tgBoxArray gotBoxes;
    tgIntRangeArray gotRanges;
    tgValueArray gotValues;
    struct Case {
        const char* what;
        std::function<void()> fn;
    } cases[] = {
        {"flt through an int", [&] { reinterpret_cast<tgFltValue*>(i)->get(); }},
        {"boolean through an int", [&] { reinterpret_cast<tgBooleanValue*>(i)->get(); }},
        {"uint8 through an int", [&] { reinterpret_cast<tgUInt8Value*>(i)->get(); }},
        {"dual int through an int", [&] { reinterpret_cast<tgDualIntValue*>(i)->getSecond(); }},
        {"range through an int", [&] { reinterpret_cast<tgIntRangeValue*>(i)->get(range); }},
        {"uint8 range through an int", [&] { reinterpret_cast<tgUInt8RangeValue*>(i)->get(range8); }},
        {"string through an int", [&] { reinterpret_cast<tgStringValue*>(i)->get(text); }},
        {"range array through a box array", [&] { reinterpret_cast<tgIntRangeArrayValue*>(b)->get(gotRanges); }},
        {"value array through a box array", [&] { reinterpret_cast<tgValueArrayValue*>(b)->get(gotValues); }},
        {"box array through an int", [&] { reinterpret_cast<tgBoxArrayValue*>(i)->get(gotBoxes); }},
        {"destroyed string", [&] { goneString->get(text); }},
        {"destroyed range array", [&] { goneRanges->get(gotRanges); }},
        {"destroyed dual int", [&] { goneDual->getFirst(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW_MSG(c.fn(), tgcInvalidValue);
    }
    EXPECT_EQ(i->get(), 1);
    b->get(gotBoxes);
    EXPECT_EQ(gotBoxes.getNumElements(), 1u);
}

// Box and range arrays written by a machine of the other byte order: each
// 32-bit field of an element is reversed on its own, so the fields keep
// their order.
TEST_F(ValueFixture, BoxAndRangeArraysOfTheOtherByteOrder)
{
    using tgColumnTest::ImageItem;
    tgBoxArray oneBox;
    oneBox.append(tgBox(0, 0, 1, 1));
    tgBoxArrayValue* b0 = tgBoxArrayValue::create(top(), oneBox);
    tgBoxArrayValue* b1 = tgBoxArrayValue::create(top(), oneBox);
    const tgIntRangeArray oneRange = ranges({tgIntRange(tgcLessThanRangeType, 1)});
    tgIntRangeArrayValue* r0 = tgIntRangeArrayValue::create(top(), oneRange);
    tgIntRangeArrayValue* r1 = tgIntRangeArrayValue::create(top(), oneRange);
    struct Kind {
        tgValueSubTypeEnum subtype;
        std::vector<std::vector<tgInt4>> entries;
    } images[] = {
        {tgcBoxArrayValueSubType, {{-1, 2, 300, 0x01020304}, {5, 6, 7, 8, -0x7F000000, 0, 0x00FF00FF, 1}}},
        {tgcIntRangeArrayValueSubType,
         {{tgcClosedRangeType, -1, 0x01020304}, {tgcGreaterThanRangeType, 7, 7, tgcOpenRangeType, 0, 0x00010000}}},
    };
    TempDir dir;
    for (const Kind& k : images) {
        std::vector<ImageItem> items = tgColumnTest::counterItems(2);
        items.push_back({768, tgColumnTest::wordArrayColumn(k.entries)});
        const std::string path = dir.file(("reversed" + std::to_string(k.subtype)).c_str());
        tgPagedTest::writeBytes(path, tgColumnTest::sectionImage(true, 8, items));
        tgValueSubTbl* sub = db.values()->findValueSubTbl(k.subtype);
        ASSERT_NE(sub, nullptr);
        tgColumnTest::withReadLoc(path, 0, 0, 1, [&](tgLongMapMemoryLoc& loc) { sub->read(loc); });
    }
    tgBoxArray boxes;
    b0->get(boxes);
    ASSERT_EQ(boxes.getNumElements(), 1u);
    EXPECT_EQ(boxes[0], tgBox(-1, 2, 300, 0x01020304));
    b1->get(boxes);
    ASSERT_EQ(boxes.getNumElements(), 2u);
    EXPECT_EQ(boxes[0], tgBox(5, 6, 7, 8));
    EXPECT_EQ(boxes[1], tgBox(-0x7F000000, 0, 0x00FF00FF, 1));
    tgIntRangeArray got;
    r0->get(got);
    ASSERT_EQ(got.getNumElements(), 1u);
    EXPECT_EQ(got[0], tgIntRange(tgcClosedRangeType, -1, 0x01020304));
    r1->get(got);
    ASSERT_EQ(got.getNumElements(), 2u);
    EXPECT_EQ(got[0], tgIntRange(tgcGreaterThanRangeType, 7));
    EXPECT_EQ(got[1], tgIntRange(tgcOpenRangeType, 0, 0x00010000));
}
