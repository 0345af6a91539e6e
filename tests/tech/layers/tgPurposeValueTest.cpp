// Purpose values: numbers held as values, and the reserved-use counts of
// the technology's purposes that follow them through changes, copies,
// destruction, undo and the file.
#include <gtest/gtest.h>

#include "tgFeatureArray.h"
#include "tgFeatureTbl.h"
#include "tgPurpose.h"
#include "tgPurposeTbl.h"
#include "tgPurposeValue.h"
#include "tgScalarValue.h"
#include "tgTechTestUtil.h"
#include "tgValueTbl.h"

using namespace tgTechTest;

struct tgPurposeValues : TechTest {
    static tgUInt4 uses(tgTech* t, tgPurposeTypeEnum type)
    {
        tgPurposeTbl* p = static_cast<tgPurposeTbl*>(data(t)->createDataTbl(tgcPurposeTechDataType));
        return p->getReservedCount(p->getReserved(type));
    }
    static bool hasFeature(tgTech* t, tgUInt4 id)
    {
        unsigned rev = 0;
        tgFeatureArray features;
        t->getFeatures(rev, features);
        for (tgUInt4 k = 0; k < features.getNumElements(); k++)
            if (features[k]->getID() == id)
                return true;
        return false;
    }
};

TEST_F(tgPurposeValues, ReservedNumbersCountAsUses)
{
    tgTech* t = makeTech("T");
    tgPurposeValue* v = tgPurposeValue::create(t, tgvPurposeNumberNo);
    EXPECT_EQ(v->get(), tgvPurposeNumberNo);
    EXPECT_EQ(v->getSubType(), unsigned(tgcPurposeValueSubType));
    EXPECT_EQ(uses(t, tgcNoPurposeType), 1u);
    v->set(5);
    EXPECT_EQ(v->get(), 5u);
    EXPECT_EQ(uses(t, tgcNoPurposeType), 0u);
    v->set(tgvPurposeNumberAny);
    EXPECT_EQ(uses(t, tgcAnyPurposeType), 1u);
    tgValue* copy = v->copy();
    EXPECT_TRUE(copy->isEqual(v));
    EXPECT_EQ(uses(t, tgcAnyPurposeType), 2u);
    copy->destroy();
    EXPECT_EQ(uses(t, tgcAnyPurposeType), 1u);
    // Another kind of value is refused.
    tgValue* other = tgIntValue::create(t, 3);
    EXPECT_THROW_MSG(static_cast<tgPurposeValue*>(other)->set(1), tgcInvalidValue);
}

TEST_F(tgPurposeValues, UndoBringsTheUsesBackWithTheValues)
{
    tgTech* t = makeTech("T");
    t->enableUndo(1, tgcUndoModelPreCheckpoint);
    t->setCp(1);
    tgPurposeValue* v = tgPurposeValue::create(t, tgvPurposeNumberNo);
    t->setCp(2);
    v->set(tgvPurposeNumberAny);
    t->setCp(3);
    static_cast<tgValue*>(v)->destroy();
    EXPECT_EQ(uses(t, tgcAnyPurposeType), 0u);
    // Re-created by undo, the value counts again.
    t->undo();
    EXPECT_EQ(uses(t, tgcAnyPurposeType), 1u);
    t->undo();
    EXPECT_EQ(uses(t, tgcAnyPurposeType), 0u);
    EXPECT_EQ(uses(t, tgcNoPurposeType), 1u);
    EXPECT_EQ(v->get(), tgvPurposeNumberNo);
    t->undo();
    EXPECT_EQ(uses(t, tgcNoPurposeType), 0u);
    t->redo();
    t->redo();
    EXPECT_EQ(uses(t, tgcAnyPurposeType), 1u);
    EXPECT_EQ(v->get(), tgvPurposeNumberAny);
}

TEST_F(tgPurposeValues, ValuesAndTheirUsesGoThroughTheFile)
{
    tgTech* t = makeTech("T");
    tgPurposeValue::create(t, tgvPurposeNumberNo);
    tgPurposeValue* plain = tgPurposeValue::create(t, 7);
    const tgUInt4 plainIndex = plain->getIndex();
    t->save();
    EXPECT_TRUE(hasFeature(t, 24));
    t->purge();
    tgTech* r = tgTech::open(name("T"), 'r');
    EXPECT_EQ(uses(r, tgcNoPurposeType), 1u);
    tgValueTbl* values = tgValueTbl::get(data(r));
    EXPECT_EQ(static_cast<tgPurposeValue*>(values->getValue(plainIndex))->get(), 7u);
    ASSERT_NE(tgPurpose::find(r, tgvPurposeNumberNo), nullptr);
}
