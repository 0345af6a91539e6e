// Constraint parameters: creation checked against the definition's value
// type, the ownership of their values, value changes with notifications,
// copies within and between databases, destruction with undo, and feature
// 40.
#include "tgBaseMsgTable.h"
#include "tgConstraintTestUtil.h"
#include "tgMsgMatchers.h"

#include "tgArrayValue.h"

using namespace tgConstraintTest;

namespace {

typedef ConstraintFixture ConstraintParamFixture;

tgConstraintParamDefDBTbl* defsOf(ConstraintDB& db) { return tgConstraintParamDefDBTbl::get(&db, 1); }

}  // namespace

TEST_F(ConstraintParamFixture, CreateChecksTheValueAndCountsTheDefinition)
{
    ConstraintDB& db = *new ConstraintDB;
    tgConstraintParamDef* numCuts = paramDef(tgcNumCutsConstraintParamType);
    ASSERT_NE(numCuts, nullptr);
    EXPECT_THROW_MSG(tgConstraintParam::create(numCuts, db.fltValue(1.5f)), tgcValueInvalidForConstraintParamDef);
    EXPECT_THROW_MSG(tgConstraintParam::create(numCuts, nullptr), tgcInvalidValue,
                     ::testing::HasSubstr("invalid Tesselgrid"));
    tgIntValue* v = db.intValue(3);
    EXPECT_THROW_MSG(tgConstraintParam::create(nullptr, v), tgcInvalidConstraintParamDef,
                     ::testing::HasSubstr("invalid Tesselgrid"));
    EXPECT_FALSE(v->isOwned());

    ParamRecorder rec;
    tgConstraintParam* p = tgConstraintParam::create(numCuts, v);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"beginCreate", "postCreate", "endCreate"}));
    EXPECT_EQ(p->getTypeNumber(), tgUInt4(tgcConstraintParamType));
    EXPECT_TRUE(p->isConstraintParam());
    EXPECT_TRUE(v->isOwned());
    EXPECT_EQ(v->getOwner(1), p);
    EXPECT_EQ(p->getValue(), v);
    EXPECT_EQ(p->getDef(), numCuts);
    EXPECT_FALSE(p->isOwned());
    EXPECT_THROW_MSG(tgConstraintParam::create(numCuts, v), tgcValueAlreadyOwned);
    // The value is held: it cannot be destroyed on its own.
    EXPECT_THROW_MSG(v->destroy(), tgcCantDestroyOwnedValue);

    tgConstraintParamDefDBTbl* defs = defsOf(db);
    const tgUInt4 e = defs->findDefIndex(numCuts->getIndex());
    ASSERT_NE(e, tgNullIndex);
    EXPECT_EQ(defs->getRefCount(e), 1u);
    tgConstraintParam::create(numCuts, db.intValue(4));
    EXPECT_EQ(defs->getRefCount(e), 2u);
    EXPECT_EQ(db.live(defs), 1u);
    p->destroy();
    EXPECT_EQ(defs->getRefCount(e), 1u);
    EXPECT_FALSE(db.values()->isLive(v->getIndex()));
    EXPECT_THROW_MSG(p->destroy(), tgcInvalidConstraintParam);
    db.purge();
}

TEST_F(ConstraintParamFixture, SetAndReplaceValue)
{
    ConstraintDB& db = *new ConstraintDB;
    ConstraintDB& other = *new ConstraintDB;
    tgConstraintParamDef* numCuts = paramDef(tgcNumCutsConstraintParamType);
    tgIntValue* first = db.intValue(1);
    tgConstraintParam* p = tgConstraintParam::create(numCuts, first);

    // Checks come before any change, in their order.
    tgIntValue* held = db.intValue(9);
    tgConstraintParam::create(numCuts, held);
    struct Case {
        const char* what;
        std::function<tgValue*()> value;
        tgTest::tgMsg setError;
        tgTest::tgMsg replaceError;
    } cases[] = {
        {"invalid", [] { return nullptr; }, tgcInvalidValue, tgcInvalidValue},
        {"owned elsewhere", [&] { return held; }, tgcValueAlreadyOwned, tgcValueAlreadyOwned},
        {"other database", [&] { return other.intValue(2); }, tgcValueNotInSameDatabase, tgcValueNotInSameDatabase},
        {"wrong type", [&] { return db.fltValue(2.0f); }, tgcValueInvalidForConstraintParamDef,
         tgcValueInvalidForConstraintParamDef},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tgValue* v = c.value();
        EXPECT_THROW_MSG(p->setValue(v), c.setError);
        EXPECT_THROW_MSG(p->replaceValue(v), c.replaceError);
        EXPECT_EQ(p->getValue(), first);
    }

    ParamRecorder rec;
    // Replacing with the value held already returns it and keeps it.
    EXPECT_EQ(p->replaceValue(first), first);
    EXPECT_TRUE(first->isOwned());
    EXPECT_EQ(rec.log, (std::vector<std::string>{"preModify2", "postModify2"}));

    tgIntValue* second = db.intValue(2);
    EXPECT_EQ(p->replaceValue(second), first);
    EXPECT_FALSE(first->isOwned());
    EXPECT_EQ(first->get(), 1);
    EXPECT_TRUE(second->isOwned());

    tgIntValue* third = db.intValue(3);
    p->setValue(third);
    EXPECT_FALSE(db.values()->isLive(second->getIndex()));
    EXPECT_EQ(static_cast<tgIntValue*>(p->getValue())->get(), 3);
    // The released value may go to another owner.
    tgConstraintParam* q = tgConstraintParam::create(numCuts, first);
    EXPECT_EQ(q->getValue(), first);
    db.purge();
    other.purge();
}

TEST_F(ConstraintParamFixture, CopiesWithinAndBetweenDatabases)
{
    ConstraintDB& db = *new ConstraintDB;
    ConstraintDB& other = *new ConstraintDB;
    tgConstraintParamDef* width = paramDef(tgcWidthConstraintParamType);
    tgConstraintParam* p = tgConstraintParam::create(width, db.intValue(7));

    tgConstraintParam* same = p->copy();
    EXPECT_NE(same, p);
    EXPECT_NE(same->getValue(), p->getValue());
    EXPECT_EQ(static_cast<tgIntValue*>(same->getValue())->get(), 7);
    EXPECT_EQ(defsOf(db)->getRefCount(defsOf(db)->findDefIndex(width->getIndex())), 2u);

    p->replaceValue(db.intValue(8));
    EXPECT_EQ(tgConstraintParamDefDBTbl::get(&other, 0) ? db.live(tgConstraintParamDefDBTbl::get(&other, 0)) : 0u, 0u);
    tgConstraintParam* there = p->copyTo(other.top());
    EXPECT_EQ(there->getPageDatabase(), &other);
    EXPECT_FALSE(there->isOwned());
    EXPECT_EQ(there->getDef(), width);
    EXPECT_EQ(static_cast<tgIntValue*>(there->getValue())->get(), 8);
    tgConstraintParamDefDBTbl* otherDefs = defsOf(other);
    const tgUInt4 e = otherDefs->findDefIndex(width->getIndex());
    ASSERT_NE(e, tgNullIndex);
    tgString name;
    otherDefs->getName(e, name);
    EXPECT_STREQ(name.getData(), "width");
    EXPECT_EQ(otherDefs->getValueType(e), tgUInt4(tgcIntValueType));
    EXPECT_EQ(otherDefs->getRefCount(e), 1u);

    // Arrays of values stay in their database; the checks precede changes.
    tgValueArray members;
    members.append(db.intValue(1));
    tgValue* array = tgValueArrayValue::create(db.top(), members);
    tgConstraintParamDef* arrayDef = tgConstraintParamDef::create(tgString("arrayParam"), tgType(tgcValueArrayValueType));
    tgConstraintParam* a = tgConstraintParam::create(arrayDef, array);
    const tgUInt4 otherValues = db.live(other.values());
    EXPECT_THROW_MSG(a->copyTo(other.top()), tgcInvalidValueForCopy);
    EXPECT_EQ(db.live(other.values()), otherValues);
    EXPECT_NE(a->copy(), nullptr);
    EXPECT_THROW_MSG(p->copyTo(db.values()->getValue(p->getValue()->getIndex())), tgcInvalidDatabase);
    db.purge();
    other.purge();
}

TEST_F(ConstraintParamFixture, UndoOfDestroyAndOfValueChanges)
{
    ConstraintDB& db = *new ConstraintDB;
    tgUndoMgr* undo = db.enableUndo();
    tgConstraintParamTbl* pt = db.params();
    tgIntValue* v = db.intValue(5);
    tgConstraintParam* p = tgConstraintParam::create(paramDef(tgcLengthConstraintParamType), v);
    const tgUInt4 i = p->getIndex(), value = v->getIndex(), entry = pt->getDefIndex(i);
    tgConstraintParamDefDBTbl* defs = defsOf(db);

    undo->reset();
    p->destroy();
    EXPECT_FALSE(pt->isLive(i));
    EXPECT_EQ(defs->getRefCount(entry), 0u);
    undo->setCp(1);
    undo->undo();
    ASSERT_TRUE(pt->isLive(i));
    EXPECT_EQ(pt->getValueIndex(i), value);
    EXPECT_EQ(pt->getDefIndex(i), entry);
    EXPECT_EQ(defs->getRefCount(entry), 1u);
    EXPECT_TRUE(db.values()->isOwned(value));
    EXPECT_EQ(static_cast<tgIntValue*>(pt->getParam(i)->getValue())->get(), 5);
    undo->redo();
    EXPECT_FALSE(pt->isLive(i));
    undo->undo();

    tgIntValue* next = db.intValue(6);
    undo->reset();
    pt->getParam(i)->setValue(next);
    undo->setCp(2);
    undo->undo();
    EXPECT_EQ(pt->getValueIndex(i), value);
    EXPECT_TRUE(db.values()->isOwned(value));
    ASSERT_TRUE(db.values()->isLive(next->getIndex()));
    EXPECT_FALSE(db.values()->isOwned(next->getIndex()));
    undo->redo();
    EXPECT_EQ(pt->getValueIndex(i), next->getIndex());
    EXPECT_FALSE(db.values()->isLive(value));
    db.purge();
}

TEST_F(ConstraintParamFixture, WidthLengthTableTypeTwoRecordsFeature40)
{
    struct Case {
        tgUInt4 type;
        int value;
        bool feature;
    } cases[] = {
        {tgcWidthLengthTableTypeConstraintParamType, 2, true},
        {tgcWidthLengthTableTypeConstraintParamType, 1, false},
        {tgcNumCutsConstraintParamType, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.value);
        ConstraintDB& db = *new ConstraintDB;
        tgConstraintParam::create(paramDef(c.type), db.intValue(c.value));
        db.params()->detectFeatures();
        tgFeatureDBTbl* f = tgFeatureDBTbl::get(&db);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->find(40) != tgNullIndex, c.feature);
        db.purge();
    }
}
