// The table-valued kinds together: every kind created, read back, compared
// (within and across databases), copied to another database, undone and
// redone, saved and opened again whole and lazily; and stored contents that a
// damaged file can hold (arrays that disagree in length, headers out of
// order) give an error or a safe result, never a read outside the arrays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tg1DTblValue.h"
#include "tg2DTblValue.h"
#include "tgArray1DTblValue.h"
#include "tgBaseMsgTable.h"
#include "tgDualInt1DTblValue.h"
#include "tgIntRangeArray2DTblValue.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"
#include "tgScalarValue.h"
#include "tgStringTbl.h"
#include "tgTblValueTestUtil.h"
#include "tgVarArrayMemTbl.h"

using namespace tgValueTest;
using namespace tgTblValueTest;
using tgPagedTest::TempDir;

namespace {

const tgIntRange closed13(tgcClosedRangeType, 1, 3);
const tgIntRange above7(tgcGreaterThanRangeType, 7);
const tgIntRange atMostM1(tgcLessThanEqualRangeType, -1);
const tgIntRange open01(tgcOpenRangeType, 0, 1);

tgInt1DTblValue::Tbl int1D()
{
    return make1D<int, int>("delay", {{10, 1}, {20, 2}, {30, 3}}, 7, tgcSnapDownInterpolateType,
                            tgcSnapUpExtrapolateType, tgcSnapDownExtrapolateType, 5);
}
tgFlt1DTblValue::Tbl flt1D()
{
    return make1D<float, float>("slew", {{0.5f, 1.5f}, {1.0f, -2.0f}}, 0.25f, tgcLinearInterpolateType);
}
tgIntFltTblValue::Tbl intFlt() { return make1D<int, float>("load", {{1, 0.5f}, {4, 1.5f}}, -1.0f); }
tgDualInt1DTblValue::Tbl second1D()
{
    return make1D<int, int>("second", {{5, 50}}, 0, tgcInclusiveSnapUpInterpolateType);
}
tgIntDualIntArrayTblValue::Tbl pairs1D()
{
    return make1D<int, tgDualIntArray>("pairs", {{1, pairs({{1, 2}, {3, 4}})}, {2, pairs({})}, {3, pairs({{5, 6}})}},
                                       pairs({{9, 9}}));
}
tgIntRangeArray1DTblValue::Tbl ranges1D()
{
    return make1D<int, tgIntRangeArray>(
        "ranges", {{0, ranges({})}, {5, ranges({closed13, above7, atMostM1})}, {9, ranges({open01})}},
        ranges({tgIntRange(tgcGreaterThanEqualRangeType, 2)}));
}
tgInt2DTblValue::Tbl int2D()
{
    return make2D<int, int, int>("row", "col", {1, 5, 9}, {2, 6, 10, 14},
                                 [](tgUInt4 i, tgUInt4 j) { return int(i * 10 + j); }, -1);
}
tgFlt2DTblValue::Tbl flt2D()
{
    return make2D<float, float, float>("r", "c", {0.5f, 1.5f}, {1, 2, 3},
                                       [](tgUInt4 i, tgUInt4 j) { return float(i) + 0.25f * float(j); }, 2.5f,
                                       tgcLinearInterpolateType);
}
tgFltIntFltTblValue::Tbl fltIntFlt()
{
    return make2D<float, int, float>("f", "i", {0.1f, 0.2f, 0.3f}, {4, 8},
                                     [](tgUInt4 i, tgUInt4 j) { return float(i) - float(j); }, 0.0f);
}
tgIntRangeArray2DTblValue::Tbl ranges2D()
{
    return make2D<int, int, tgIntRangeArray>(
        "rr", "cc", {1, 2}, {10, 20, 30},
        [](tgUInt4 i, tgUInt4 j) {
            switch ((i * 3 + j) % 3) {
            case 0:
                return ranges({});
            case 1:
                return ranges({above7});
            default:
                return ranges({closed13, atMostM1, open01});
            }
        },
        ranges({tgIntRange(tgcLessThanRangeType, 100)}));
}

// Reads the value and compares with the table it was made from.
template <class H, class Tbl>
bool holds(tgValue* v, const Tbl& expected)
{
    Tbl got;
    static_cast<H*>(v)->get(got);
    return sameContent(got, expected);
}

struct Kind {
    const char* name;
    std::function<tgValue*(tgObject*)> make;
    std::function<void(tgValue*)> change;
    std::function<bool(tgValue*)> holdsMade;
};

// Kind K made from table f(), changed by renaming the table.
template <class H, class Tbl>
Kind kindOf(const char* name, Tbl (*f)())
{
    return {name, [f](tgObject* d) -> tgValue* { return H::create(d, f()); },
            [f](tgValue* v) {
                Tbl t = f();
                if constexpr (requires { t.setName(""); })
                    t.setName("renamed");
                else
                    t.setColName("renamed");
                static_cast<H*>(v)->set(t);
            },
            [f](tgValue* v) { return holds<H>(v, f()); }};
}

std::vector<Kind> kinds()
{
    Kind dual{"dualInt1D",
              [](tgObject* d) -> tgValue* { return tgDualInt1DTblValue::create(d, int1D(), second1D()); },
              [](tgValue* v) { static_cast<tgDualInt1DTblValue*>(v)->setSecond(int1D()); },
              [](tgValue* v) {
                  tgDualInt1DTblValue::Tbl a, b;
                  static_cast<tgDualInt1DTblValue*>(v)->getFirst(a);
                  static_cast<tgDualInt1DTblValue*>(v)->getSecond(b);
                  return a == int1D() && b == second1D();
              }};
    return {kindOf<tgInt1DTblValue>("int1D", int1D),
            kindOf<tgFlt1DTblValue>("flt1D", flt1D),
            kindOf<tgIntFltTblValue>("intFlt", intFlt),
            dual,
            kindOf<tgIntDualIntArrayTblValue>("pairs1D", pairs1D),
            kindOf<tgIntRangeArray1DTblValue>("ranges1D", ranges1D),
            kindOf<tgInt2DTblValue>("int2D", int2D),
            kindOf<tgFlt2DTblValue>("flt2D", flt2D),
            kindOf<tgFltIntFltTblValue>("fltIntFlt", fltIntFlt),
            kindOf<tgIntRangeArray2DTblValue>("ranges2D", ranges2D)};
}

// Replaces a stored array of a value, as a damaged file can supply it.
template <class T>
void setStored(tgValue* v, tgUInt8 id, const std::vector<T>& elems)
{
    tgValueTbl* vt = v->getValueTbl();
    tgMemberTbl* m = vt->findValueSubTbl(vt->getSubType(v->getIndex()))->findMemTbl(id);
    ASSERT_NE(m, nullptr);
    static_cast<tgVarArrayMemBaseTbl<T>*>(m)->set(vt->getRow(v->getIndex()), elems.data(),
                                                  static_cast<tgUInt4>(elems.size()));
}

}  // namespace

TEST_F(TblValueFixture, TableKindsReadBackCompareAndCopy)
{
    ValueDB other;
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        tgValue* v = k.make(top());
        EXPECT_TRUE(k.holdsMade(v));
        EXPECT_FALSE(v->isOwned());
        EXPECT_TRUE(v->isEqual(k.make(top())));
        EXPECT_TRUE(v->isEqual(k.make(other.getObject()))) << "names compared as text across databases";
        tgValue* changed = k.make(top());
        k.change(changed);
        EXPECT_FALSE(v->isEqual(changed));
        EXPECT_FALSE(k.holdsMade(changed));
        tgValue* copy = v->copyTo(other.getObject());
        EXPECT_EQ(copy->getDataTbl()->getDatabase(), &other);
        EXPECT_TRUE(copy->isEqual(v));
        EXPECT_TRUE(k.holdsMade(copy));
        EXPECT_TRUE(k.holdsMade(v->copy()));
    }
}

// A modification undone restores the old table and redone the new one; a
// destruction undone brings the value back with its tables. The range tables
// hold one-bound ranges, which the undo records carry in full.
TEST_F(TblValueFixture, TableKindsUndoAndRedo)
{
    tgUndoMgr* mgr = enableUndo(db);
    tgUInt4 cp = 1;
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        tgValue* v = k.make(top());
        const tgUInt4 index = v->getIndex();
        tgValueTbl* vt = db.values();
        mgr->setCp(cp++);
        k.change(v);
        mgr->setCp(cp++);
        EXPECT_FALSE(k.holdsMade(v));
        mgr->undo();
        EXPECT_TRUE(k.holdsMade(v)) << "modification undone";
        mgr->redo();
        EXPECT_FALSE(k.holdsMade(v)) << "modification redone";
        mgr->undo();
        mgr->setCp(cp++);
        v->destroy();
        mgr->setCp(cp++);
        ASSERT_FALSE(vt->isLive(index));
        mgr->undo();
        ASSERT_TRUE(vt->isLive(index));
        EXPECT_TRUE(k.holdsMade(vt->getValue(index))) << "destroy undone";
        mgr->redo();
        EXPECT_FALSE(vt->isLive(index)) << "destroy redone";
    }
}

TEST_F(TblValueFixture, TableKindsSurviveSaveAndReopenWholeAndLazily)
{
    TempDir dir;
    const std::string path = dir.file("tables.db");
    std::vector<std::pair<tgUInt4, Kind>> made;
    for (const Kind& k : kinds()) {
        made.push_back({k.make(top())->getIndex(), k});
        k.change(k.make(top()));  // a second entry in each sub-table
    }
    // A destroyed entry on each free list (chained through its name column).
    for (const Kind& k : kinds())
        k.make(top())->destroy();
    saveAndReopenBothWays(db, path, [&](ValueDB& back, bool) {
        tgValueTbl* vt = back.values();
        for (const auto& [index, k] : made) {
            SCOPED_TRACE(k.name);
            ASSERT_TRUE(vt->isLive(index));
            tgValue* v = vt->getValue(index);
            EXPECT_TRUE(k.holdsMade(v));
            EXPECT_TRUE(v->isEqual(k.make(top())));
        }
    });
}

// Arrays of one entry that disagree in length, as a damaged file can hold
// them: reading refuses them with 254 before touching the caller's table;
// comparing and recording undo stay within the arrays, and the value can
// still be destroyed and brought back.
TEST_F(TblValueFixture, TableKindsRefuseArraysThatDisagree)
{
    struct Case {
        const char* what;
        std::function<tgValue*(tgObject*)> make;
        std::function<void(tgValue*)> damage;
        std::function<void(tgValue*)> read;
    };
    auto read1D = [](tgValue* v) {
        tgInt1DTblValue::Tbl t;
        static_cast<tgInt1DTblValue*>(v)->get(t);
    };
    auto readRanges1D = [](tgValue* v) {
        tgIntRangeArray1DTblValue::Tbl t;
        static_cast<tgIntRangeArray1DTblValue*>(v)->get(t);
    };
    auto read2D = [](tgValue* v) {
        tgInt2DTblValue::Tbl t;
        static_cast<tgInt2DTblValue*>(v)->get(t);
    };
    auto readRanges2D = [](tgValue* v) {
        tgIntRangeArray2DTblValue::Tbl t;
        static_cast<tgIntRangeArray2DTblValue*>(v)->get(t);
    };
    auto make1D = [](tgObject* d) -> tgValue* { return tgInt1DTblValue::create(d, int1D()); };
    auto makeR1D = [](tgObject* d) -> tgValue* { return tgIntRangeArray1DTblValue::create(d, ranges1D()); };
    auto make2D = [](tgObject* d) -> tgValue* { return tgInt2DTblValue::create(d, int2D()); };
    auto makeR2D = [](tgObject* d) -> tgValue* { return tgIntRangeArray2DTblValue::create(d, ranges2D()); };
    const std::vector<Case> cases = {
        {"1D values shorter than headers", make1D, [](tgValue* v) { setStored<int>(v, 773, {1}); }, read1D},
        {"1D headers empty, values kept", make1D, [](tgValue* v) { setStored<int>(v, 772, {}); }, read1D},
        {"dual second values longer",
         [](tgObject* d) -> tgValue* { return tgDualInt1DTblValue::create(d, int1D(), second1D()); },
         [](tgValue* v) { setStored<int>(v, 779, {1, 2, 3}); },
         [](tgValue* v) {
             tgDualInt1DTblValue::Tbl t;
             static_cast<tgDualInt1DTblValue*>(v)->getFirst(t);
             EXPECT_TRUE(t == int1D()) << "the first table is whole";
             static_cast<tgDualInt1DTblValue*>(v)->getSecond(t);
         }},
        {"array 1D counts beyond the elements", makeR1D,
         [](tgValue* v) { setStored<tgUInt4>(v, 774, {0, 3, 5}); }, readRanges1D},
        {"array 1D fewer counts than headers", makeR1D, [](tgValue* v) { setStored<tgUInt4>(v, 774, {4}); },
         readRanges1D},
        {"array 1D headers empty", makeR1D, [](tgValue* v) { setStored<int>(v, 772, {}); }, readRanges1D},
        {"2D cells fewer than rows x columns", make2D, [](tgValue* v) { setStored<int>(v, 778, {1, 2}); }, read2D},
        {"2D row headers empty, cells kept", make2D, [](tgValue* v) { setStored<int>(v, 776, {}); }, read2D},
        {"range 2D counts short of the ranges", makeR2D,
         [](tgValue* v) { setStored<tgUInt4>(v, 779, {0, 0, 0, 0, 0, 1}); }, readRanges2D},
        {"range 2D column headers grown", makeR2D, [](tgValue* v) { setStored<int>(v, 777, {1, 2, 3, 4, 5}); },
         readRanges2D},
    };
    // The damaged values go through a file first.
    TempDir dir;
    const std::string path = dir.file("damaged.db");
    std::vector<std::pair<tgUInt4, tgUInt4>> made;  // sound, damaged
    for (const Case& c : cases) {
        const tgUInt4 sound = c.make(top())->getIndex();
        tgValue* v = c.make(top());
        c.damage(v);
        made.push_back({sound, v->getIndex()});
    }
    db.save(tgString(path.c_str()));
    ValueDB back('a');
    back.open(tgString(path.c_str()));
    tgValueTbl* vt = back.values();
    tgUndoMgr* mgr = enableUndo(back);
    tgUInt4 cp = 1;
    for (size_t k = 0; k < cases.size(); k++) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        tgValue* sound = vt->getValue(made[k].first);
        tgValue* v = vt->getValue(made[k].second);
        EXPECT_THROW_MSG(c.read(v), tgcCorruptedBaseTbl);
        EXPECT_THROW_MSG(v->copyTo(top()), tgcCorruptedBaseTbl);
        EXPECT_FALSE(v->isEqual(sound));
        EXPECT_FALSE(sound->isEqual(v));
        const tgUInt4 index = v->getIndex();
        mgr->setCp(cp++);
        v->destroy();
        mgr->setCp(cp++);
        mgr->undo();
        ASSERT_TRUE(vt->isLive(index)) << "the undo record was complete";
    }
}

// Headers in any order are stored as they are (nothing checks them), read
// back unchanged, and looking them up stays within the table.
TEST_F(TblValueFixture, TableKindsKeepHeadersOutOfOrder)
{
    auto t1 = make1D<int, int>("down", {{30, 3}, {10, 1}, {20, 2}, {20, 4}}, -1);
    auto* v1 = tgInt1DTblValue::create(top(), t1);
    auto t2 = make2D<float, int, float>("r", "c", {3.0f, 1.0f, 2.0f}, {9, 3},
                                        [](tgUInt4 i, tgUInt4 j) { return float(i * 2 + j); }, -1.0f);
    auto* v2 = tgFltIntFltTblValue::create(top(), t2);
    tgInt1DTblValue::Tbl back1;
    v1->get(back1);
    EXPECT_TRUE(back1 == t1);
    tgFltIntFltTblValue::Tbl back2;
    v2->get(back2);
    EXPECT_TRUE(sameContent(back2, t2));
    for (int key : {0, 5, 10, 15, 20, 25, 30, 35})
        (void)back1.find(key);
    for (float r : {0.0f, 1.5f, 2.5f, 4.0f})
        for (int c : {0, 5, 10})
            (void)back2.find(r, c);
}

// The kinds' notifications carry the part that changed: 2 for a table, 3 for
// the second table of the dual kind.
TEST_F(TblValueFixture, TableKindsNotifyModificationTypes)
{
    Recorder rec;
    auto* d = tgDualInt1DTblValue::create(top(), int1D(), second1D());
    auto* i = tgInt2DTblValue::create(top(), int2D());
    rec.log.clear();
    d->setFirst(second1D());
    d->setSecond(int1D());
    i->set(int2D());
    const std::vector<std::string> expected = {"preModify2", "postModify2", "preModify3",
                                               "postModify3", "preModify2",  "postModify2"};
    EXPECT_EQ(rec.log, expected);
}

// A file saved with many destroyed values (a fragmented table) is compacted
// at open: the sub-tables' entries move down with every column.
TEST_F(TblValueFixture, TableKindsSurviveCompactionAtOpen)
{
    TempDir dir;
    const std::string path = dir.file("holes.db");
    ValueDB src;
    std::vector<tgValue*> doomed;
    for (const Kind& k : kinds()) {
        // More than 128 free entries make a sub-table fragmented.
        for (int n = 0; n < 130; n++)
            doomed.push_back(k.make(src.getObject()));
        k.make(src.getObject());
    }
    for (tgValue* v : doomed)
        v->destroy();
    ASSERT_TRUE(src.values()->isFragmented());
    src.save(tgString(path.c_str()));

    ValueDB back('a');
    back.open(tgString(path.c_str()));
    tgValueTbl* vt = back.values();
    EXPECT_EQ(vt->getNumDeleted(), 0u);
    const std::vector<Kind> all = kinds();
    ASSERT_EQ(vt->getNumUsed(), all.size());
    for (tgUInt4 i = 0; i < vt->getNumUsed(); i++) {
        const Kind& k = all[i];
        SCOPED_TRACE(k.name);
        EXPECT_EQ(vt->findValueSubTbl(vt->getSubType(i))->getNumDeleted(), 0u);
        EXPECT_TRUE(k.holdsMade(vt->getValue(i)));
    }
}
