// One-dimensional table values of numbers: only the items in use are
// stored, the caller's allocation is kept on reading, equality by content
// (floats as numbers, names by text), and the handle checks.
#include <gtest/gtest.h>

#include <limits>

#include "tg1DTblValue.h"
#include "tgBaseMsgTable.h"
#include "tgLongIndexMemTbl.h"
#include "tgMsgMatchers.h"
#include "tgScalarValue.h"
#include "tgStringTbl.h"
#include "tgTblValueTestUtil.h"

using namespace tgValueTest;
using namespace tgTblValueTest;

namespace {

const float qnan = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST_F(TblValueFixture, OneDTblStoresTheItemsInUse)
{
    auto five = make1D<int, int>("t", {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}}, 0, tgcSnapDownInterpolateType,
                                 tgcSnapUpExtrapolateType, tgcSnapDownExtrapolateType, 9);
    auto* v = tgInt1DTblValue::create(top(), five);
    tgInt1DTblValue::Tbl fresh;
    v->get(fresh);
    EXPECT_EQ(fresh.getNumItems(), 5u);
    EXPECT_EQ(fresh.getNumAllocated(), 5u);
    EXPECT_TRUE(fresh == five);
    EXPECT_EQ(fresh.find(3), 30);

    // A roomier table keeps its slots; its items become the stored ones.
    auto roomy = make1D<int, int>("other", {{7, 7}}, 99, tgcLinearInterpolateType, tgcLinearExtrapolateType,
                                  tgcLinearExtrapolateType, 12);
    v->get(roomy);
    EXPECT_EQ(roomy.getNumAllocated(), 12u);
    EXPECT_TRUE(roomy == five);

    // Allocation takes no part in equality of values.
    auto tight = make1D<int, int>("t", {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}}, 0);
    EXPECT_TRUE(v->isEqual(tgInt1DTblValue::create(top(), tight)));

    // A table without items, read over one that had items.
    auto empty = make1D<int, int>("none", {}, -3, tgcInclusiveSnapUpInterpolateType);
    auto* e = tgInt1DTblValue::create(top(), empty);
    v->get(roomy);
    e->get(roomy);
    EXPECT_EQ(roomy.getNumItems(), 0u);
    EXPECT_TRUE(roomy == empty);
    EXPECT_EQ(roomy.find(4), -3);
}

TEST_F(TblValueFixture, OneDTblEquality)
{
    auto ints = [](const char* name, int def, int lastValue) {
        return make1D<int, int>(name, {{1, 1}, {2, lastValue}}, def);
    };
    auto flts = [](float header, float value, float def) {
        return make1D<float, float>("f", {{header, value}}, def);
    };
    auto mixed = [](float value) { return make1D<int, float>("m", {{1, value}}, 0.0f); };
    auto ci = [this](const tgInt1DTblValue::Tbl& t) -> tgValue* { return tgInt1DTblValue::create(top(), t); };
    auto cf = [this](const tgFlt1DTblValue::Tbl& t) -> tgValue* { return tgFlt1DTblValue::create(top(), t); };
    auto cm = [this](const tgIntFltTblValue::Tbl& t) -> tgValue* { return tgIntFltTblValue::create(top(), t); };
    struct Case {
        const char* what;
        tgValue* a;
        tgValue* b;
        bool equal;
    } cases[] = {
        {"same", ci(ints("n", 0, 2)), ci(ints("n", 0, 2)), true},
        {"names differ in case", ci(ints("Name", 0, 2)), ci(ints("name", 0, 2)), false},
        {"default differs", ci(ints("n", 0, 2)), ci(ints("n", 1, 2)), false},
        {"a value differs", ci(ints("n", 0, 2)), ci(ints("n", 0, 3)), false},
        {"types differ", ci(ints("n", 0, 2)),
         ci(make1D<int, int>("n", {{1, 1}, {2, 2}}, 0, tgcSnapUpInterpolateType)), false},
        {"float 0.0 and -0.0", cf(flts(0.0f, -0.0f, 0.0f)), cf(flts(-0.0f, 0.0f, -0.0f)), true},
        {"float NaN item", cf(flts(1.0f, qnan, 0.0f)), cf(flts(1.0f, qnan, 0.0f)), false},
        {"float NaN default", cf(flts(1.0f, 1.0f, qnan)), cf(flts(1.0f, 1.0f, qnan)), false},
        {"float NaN header", cf(flts(qnan, 1.0f, 0.0f)), cf(flts(qnan, 1.0f, 0.0f)), false},
        {"int-float NaN item", cm(mixed(qnan)), cm(mixed(qnan)), false},
        {"int-float -0.0", cm(mixed(-0.0f)), cm(mixed(0.0f)), true},
        {"other kind, same numbers", ci(make1D<int, int>("m", {{1, 0}}, 0)), cm(mixed(0.0f)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a->isEqual(c.b), c.equal);
        EXPECT_EQ(c.b->isEqual(c.a), c.equal);
    }
}

TEST_F(TblValueFixture, OneDTblHandleChecksAndDamagedName)
{
    auto t = make1D<float, float>("x", {{1, 2}}, 0);
    auto* v = tgFlt1DTblValue::create(top(), t);
    auto* other = tgInt1DTblValue::create(top(), make1D<int, int>("y", {{1, 2}}, 0));
    auto* gone = tgFlt1DTblValue::create(top(), t);
    gone->destroy();
    tgObject* item = db.items()->getObject(db.items()->create(0, 0));
    tgFlt1DTblValue::Tbl got;
    EXPECT_THROW_MSG(reinterpret_cast<tgFlt1DTblValue*>(other)->set(t), tgcInvalidValue);
    EXPECT_THROW_MSG(gone->set(t), tgcInvalidValue);
    EXPECT_THROW_MSG(reinterpret_cast<tgFlt1DTblValue*>(other)->get(got), tgcInvalidValue);
    EXPECT_THROW_MSG(gone->get(got), tgcInvalidValue);
    EXPECT_THROW_MSG(tgFlt1DTblValue::create(item, t), tgcInvalidDatabase);
    EXPECT_THROW_MSG(tgIntFltTblValue::create(nullptr, make1D<int, float>("z", {}, 0)), tgcInvalidDatabase);

    // A name reference the string table does not hold (damaged data).
    tgValueTbl* vt = db.values();
    auto* names = static_cast<tgLongIndexBaseMemTbl*>(vt->findValueSubTbl(tgcFlt1DTblValueSubType)->findMemTbl(768));
    names->set(vt->getRow(v->getIndex()), 0xFFFFFFF0ull);
    EXPECT_THROW_MSG(v->get(got), tgcInvalidStringIndex);
    EXPECT_THROW_MSG(v->copyTo(ValueDB().getObject()), tgcInvalidStringIndex);
    // Setting a new table replaces the damaged name; undo records stay whole.
    enableUndo(db)->setCp(1);
    v->set(t);
    v->get(got);
    EXPECT_TRUE(got == t);
}

TEST_F(TblValueFixture, OneDTblCopyEntersTheNameInTheTarget)
{
    ValueDB other;
    auto t = make1D<int, float>("only in the source", {{3, 1.5f}}, 0.5f);
    auto* v = tgIntFltTblValue::create(top(), t);
    EXPECT_EQ(other.createStringTbl()->find("only in the source"), 0xFFFFFFFFFFFFFFFFull);
    auto* c = static_cast<tgIntFltTblValue*>(v->copyTo(other.getObject()));
    EXPECT_NE(other.getStringTbl()->find("only in the source"), 0xFFFFFFFFFFFFFFFFull);
    tgIntFltTblValue::Tbl got;
    c->get(got);
    EXPECT_TRUE(got == t);
}
