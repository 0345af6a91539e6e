// Dual-integer one-dimensional table values: the two tables are set, undone
// and compared independently and in their roles.
#include <gtest/gtest.h>

#include "tg1DTblValue.h"
#include "tgBaseMsgTable.h"
#include "tgDualInt1DTblValue.h"
#include "tgMsgMatchers.h"
#include "tgTblValueTestUtil.h"

using namespace tgValueTest;
using namespace tgTblValueTest;

namespace {

typedef tgDualInt1DTblValue::Tbl Tbl;

Tbl tblA() { return make1D<int, int>("a", {{1, 10}, {2, 20}, {3, 30}}, 5, tgcSnapUpInterpolateType); }
Tbl tblB() { return make1D<int, int>("b", {{7, -7}}, -1, tgcInclusiveSnapDownInterpolateType); }
Tbl tblC() { return make1D<int, int>("c", {}, 0); }

void expectTables(tgDualInt1DTblValue* v, const Tbl& first, const Tbl& second)
{
    Tbl a, b;
    v->getFirst(a);
    v->getSecond(b);
    EXPECT_TRUE(a == first);
    EXPECT_TRUE(b == second);
}

}  // namespace

TEST_F(TblValueFixture, DualInt1DTblSetsAndUndoesEachTableAlone)
{
    tgUndoMgr* mgr = enableUndo(db);
    auto* v = tgDualInt1DTblValue::create(top(), tblA(), tblB());
    expectTables(v, tblA(), tblB());  // different numbers of items and names
    mgr->setCp(1);
    v->setFirst(tblC());
    mgr->setCp(2);
    v->setSecond(tblA());
    mgr->setCp(3);
    expectTables(v, tblC(), tblA());
    mgr->undo();
    expectTables(v, tblC(), tblB());
    mgr->undo();
    expectTables(v, tblA(), tblB());
    mgr->redo();
    mgr->redo();
    expectTables(v, tblC(), tblA());
}

TEST_F(TblValueFixture, DualInt1DTblEquality)
{
    auto withDefault = [](Tbl t, int def) {
        t.setDefaultValue(def);
        return t;
    };
    auto* v = tgDualInt1DTblValue::create(top(), tblA(), tblB());
    struct Case {
        const char* what;
        Tbl first;
        Tbl second;
        bool equal;
    } cases[] = {
        {"same", tblA(), tblB(), true},
        {"roles swapped", tblB(), tblA(), false},
        {"first default differs", withDefault(tblA(), 6), tblB(), false},
        {"second default differs", tblA(), withDefault(tblB(), 0), false},
        {"second has no items", tblA(), tblC(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(v->isEqual(tgDualInt1DTblValue::create(top(), c.first, c.second)), c.equal);
    }
}

TEST_F(TblValueFixture, DualInt1DTblHandleChecks)
{
    auto* other = tgInt1DTblValue::create(top(), tblA());
    auto* wrong = reinterpret_cast<tgDualInt1DTblValue*>(other);
    Tbl t;
    EXPECT_THROW_MSG(wrong->setFirst(tblA()), tgcInvalidValue);
    EXPECT_THROW_MSG(wrong->setSecond(tblA()), tgcInvalidValue);
    EXPECT_THROW_MSG(wrong->getSecond(t), tgcInvalidValue);
    EXPECT_THROW_MSG(tgDualInt1DTblValue::create(nullptr, tblA(), tblB()), tgcInvalidDatabase);
}
