// Parameter tables: chains built against defaults, read back, compared,
// copied across databases, recorded for undo, destroyed, and saved and
// reopened with the table-wide list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"
#include "tgParam.h"
#include "tgParamKeyData.h"
#include "tgParamTbl.h"
#include "tgStringTbl.h"
#include "tgTestKinds.h"
#include "tgUndoMgr.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;

namespace {

// Owner types are their own owner classes; the hooks throw base errors so
// that tests can tell them apart. Undo records (type 0: into an array,
// type 1: as entries) are restored into the members below.
class TestParamTbl : public tgParamTbl {
public:
    using tgParamTbl::tgParamTbl;
    tgUInt4 mapOwnerType(tgUInt4 ownerType) const override { return ownerType & 3; }
    tgUInt4 unmapOwnerType(tgParamObjTypeEnum c) const override { return c; }
    [[noreturn]] void reportInvalidDataTypeForParam(const tgParam&) override { throw tgError(tgcParamTypeMismatch); }
    [[noreturn]] void reportParamNotFound() override { throw tgError(tgcInvalidParamTypeName); }
    void restoreUndo(tgUInt4, tgUInt4 type, tgUndoMgr* mgr) override
    {
        if (type == 0)
            restoreParams(mgr, restored);
        else
            restoreParams(mgr, restoredFirst);
    }
    tgParamArray restored{0};
    tgUInt4 restoredFirst = tgNullIndex;
};

constexpr tgUInt4 paramSlot = 5;

// The file kind with the parameter table in slot 5.
const tgTestKind& paramKind()
{
    static const tgTestKind kind = tgTestKind(fileKind()).table(paramSlot, tgTable<TestParamTbl>(tgSlot, tgSlotID));
    return kind;
}

class ParamDB : public FileDB {
public:
    explicit ParamDB(char mode = 'w') : FileDB(paramKind(), mode, tgcWaferDBType) {}
    TestParamTbl* params() { return table<TestParamTbl>(paramSlot); }
};

tgParam boolP(const char* n, int v)
{
    tgParam p;
    p.setName(n);
    p.setBooleanVal(v);
    return p;
}

tgParam timeP(const char* n, tgInt8 v)
{
    tgParam p;
    p.setName(n);
    p.setTimeVal(v);
    return p;
}

tgParamArray arrayOf(std::initializer_list<tgParam> ps)
{
    tgParamArray a(0);
    for (const tgParam& p : ps)
        a.append(p);
    return a;
}

// "name=value" of each element, in order, with the kind's letter.
std::string show(const tgParamArray& a)
{
    std::string s;
    for (tgUInt4 i = 0; i < a.getNumElements(); i++) {
        const tgParam& p = a[i];
        s += p.getName().getData();
        switch (p.getType()) {
        case tgcIntParamType:
            s += "=i" + std::to_string(p.getIntVal());
            break;
        case tgcFloatParamType:
            s += "=f" + std::to_string(p.getFloatVal());
            break;
        case tgcDoubleParamType:
            s += "=d" + std::to_string(p.getDoubleVal());
            break;
        case tgcBooleanParamType:
            s += "=b" + std::to_string(p.getBooleanVal());
            break;
        case tgcTimeParamType:
            s += "=t" + std::to_string(p.getTimeVal());
            break;
        case tgcStringParamType: {
            tgString v;
            p.getStringVal(v);
            s += std::string("=s") + v.getData();
            break;
        }
        case tgcAppParamType: {
            tgString t;
            p.getAppType(t);
            std::string bytes(p.getAppValSize(), '\0');
            p.getAppVal(reinterpret_cast<tgUInt1*>(bytes.data()));
            s += std::string("=a") + t.getData() + ":" + bytes;
            break;
        }
        }
        s += " ";
    }
    return s;
}

tgUInt4 chainOf(TestParamTbl* t, const tgParamArray& a, tgUInt4 ownerType = 0)
{
    tgUInt4 first = tgNullIndex;
    t->add(1, ownerType, a, first, nullptr, tgNullIndex);
    return first;
}

const tgParamArray& everyKind()
{
    static const tgParamArray a = arrayOf({tgParam("i", -3), tgParam("f", 1.5f), tgParam("s", "text"),
                                           tgParam("a", "T", 3, reinterpret_cast<const tgUInt1*>("xyz")),
                                           tgParam("d", 2.25), boolP("b", 1), timeP("t", 1LL << 40),
                                           tgParam("e", nullptr, 0, nullptr)});
    return a;
}

}  // namespace

TEST(tgParamTblTest, AddAgainstDefaultsAndReadBack)
{
    ParamDB db;
    TestParamTbl* t = db.params();
    tgUInt4 defaults = chainOf(t, arrayOf({tgParam("l", 3), tgParam("w", 1)}));  // chain w, l
    struct Case {
        const char* name;
        tgParamArray given;
        bool withDefaults;
        const char* givenOnly;
        const char* all;
        const char* chain;
    } cases[] = {
        {"caller values", arrayOf({tgParam("w", 2), tgParam("junk", 5)}), true, "w=i2 ", "w=i2 l=i3 ", "w=i2 l=i3 "},
        {"kind mismatch keeps default", arrayOf({tgParam("w", 2.5f)}), true, "", "w=i1 l=i3 ", "w=i1 l=i3 "},
        {"no source reverses", arrayOf({tgParam("a", 1), tgParam("b", 2), tgParam("c", 3)}), false,
         "c=i3 b=i2 a=i1 ", "c=i3 b=i2 a=i1 ", "c=i3 b=i2 a=i1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tgUInt4 first = tgNullIndex;
        t->add(2, 0, c.given, first, c.withDefaults ? t : nullptr, c.withDefaults ? defaults : tgNullIndex);
        tgParamArray a(5);
        t->getParams(first, a, 1);
        EXPECT_EQ(show(a), c.givenOnly);
        t->getParams(first, a, 0);
        EXPECT_EQ(show(a), c.all);
        EXPECT_EQ(a.getSize(), a.getNumElements());
        t->getAllParams(first, a);
        EXPECT_EQ(show(a), c.chain);
        t->destroy(first);
    }
    tgParamArray a(3);
    a.append(tgParam("x", 1));
    t->getParams(tgNullIndex, a, 0);
    EXPECT_EQ(a.getNumElements(), 0u);
    EXPECT_EQ(a.getSize(), 0u);

    // Every kind stores and reads back its value.
    tgUInt4 first = chainOf(t, everyKind());
    t->getAllParams(first, a);
    tgParamArray expect = everyKind();
    EXPECT_TRUE(a == expect) << show(a);
}

TEST(tgParamTblTest, EqualityOfEntriesAndChains)
{
    ParamDB db, other;
    TestParamTbl* t = db.params();
    struct Case {
        tgParamArray a, b;
        int equal;
    } cases[] = {
        {arrayOf({tgParam("x", 1.0f)}), arrayOf({tgParam("x", 1.0f)}), 1},
        {arrayOf({tgParam("x", 1.0f)}), arrayOf({tgParam("x", 1.0000001f)}), 0},
        {arrayOf({tgParam("x", 1.0)}), arrayOf({tgParam("x", 1.0 + 1e-31)}), 1},
        {arrayOf({tgParam("a", 1)}), arrayOf({tgParam("b", 2), tgParam("a", 1)}), 1},  // chains a vs a, b
        {arrayOf({tgParam("a", 1)}), arrayOf({boolP("a", 1)}), 0},
        {arrayOf({tgParam("a", "s")}), arrayOf({tgParam("a", "s")}), 1},
        {arrayOf({tgParam("a", "s")}), arrayOf({tgParam("a", "t")}), 0},
        {arrayOf({tgParam("a", 1)}), arrayOf({tgParam("b", 1)}), 0},
        {arrayOf({tgParam("p", "T", 1, reinterpret_cast<const tgUInt1*>("q"))}),
         arrayOf({tgParam("p", "U", 1, reinterpret_cast<const tgUInt1*>("q"))}), 0},
    };
    int k = 0;
    for (const Case& c : cases) {
        // Chains built in reverse of the arrays: both in the same table and
        // across databases (texts compared by text).
        tgUInt4 fa = chainOf(t, c.a), fb = chainOf(t, c.b);
        EXPECT_EQ(t->equal(fa, t, fb), c.equal) << k;
        tgUInt4 fo = chainOf(other.params(), c.b);
        EXPECT_EQ(t->equal(fa, other.params(), fo), c.equal) << k;
        // Entry against a parameter.
        tgUInt4 last = fb;
        while (t->getNext(last) != tgNullIndex)
            last = t->getNext(last);
        EXPECT_EQ(t->getParamSubTbl(t->getKind(fa))->isEqual(fa, c.b[0]),
                  c.a[0].getType() == c.b[0].getType() && t->getParamSubTbl(t->getKind(fa))->isEqual(fa, t, last))
            << k;
        k++;
    }
    // A given flag that differs makes chains unequal.
    tgUInt4 given = chainOf(t, arrayOf({tgParam("g", 1)}));
    tgUInt4 copied = tgNullIndex;
    t->copyParams(1, 0, t, given, t->getStrings(), copied);
    EXPECT_EQ(t->equal(given, t, copied), 1);
    t->setGiven(copied, false);
    EXPECT_EQ(t->equal(given, t, copied), 0);
}

TEST(tgParamTblTest, BooleanBitsStayApart)
{
    ParamDB db;
    TestParamTbl* t = db.params();
    tgUInt4 first = chainOf(t, arrayOf({boolP("a", 0), boolP("b", 2), boolP("c", 0), boolP("d", 1)}));
    tgParamArray a(0);
    t->getAllParams(first, a);
    EXPECT_EQ(show(a), "d=b1 c=b0 b=b1 a=b0 ");
    EXPECT_TRUE(t->getParamSubTbl(tgcBooleanParamType)->isEqual(t->find(first, t->getStrings()->find("b")), boolP("b", 1)));
}

TEST(tgParamTblTest, CopyAcrossDatabasesTranslatesTexts)
{
    ParamDB from, to;
    to.params()->getStrings()->add("padding so references differ");
    tgUInt4 src = chainOf(from.params(), everyKind());
    from.params()->setGiven(src, false);
    tgUInt4 first = 12345;
    to.params()->copyParams(7, 0, from.params(), src, from.params()->getStrings(), first);
    tgParamArray a(0), b(0);
    from.params()->getAllParams(src, a);
    to.params()->getAllParams(first, b);
    EXPECT_EQ(show(a), show(b));
    EXPECT_EQ(to.params()->equal(first, from.params(), src), 1);
    EXPECT_FALSE(to.params()->isGiven(first));
    EXPECT_EQ(to.params()->getOwner(first), 7u);
    to.params()->copyParams(7, 0, from.params(), tgNullIndex, from.params()->getStrings(), first);
    EXPECT_EQ(first, tgNullIndex);
}

TEST(tgParamTblTest, ValidateDatatypesReportsFirstOffender)
{
    ParamDB db;
    TestParamTbl* t = db.params();
    tgUInt4 first = chainOf(t, arrayOf({tgParam("w", 1), tgParam("s", "x")}));
    struct Case {
        tgParamArray given;
        tgUInt4 first;
        tgTest::tgMsg error;
    } cases[] = {
        {arrayOf({tgParam("w", 5), tgParam("s", "y")}), first, tgTest::tgNoError},
        {arrayOf({tgParam("w", 5.0f)}), first, tgcParamTypeMismatch},
        {arrayOf({tgParam("never stored", 5)}), first, tgcInvalidParamTypeName},
        {arrayOf({tgParam("w", 5)}), tgNullIndex, tgcInvalidParamTypeName},
        {arrayOf({tgParam("w", 5.0f), tgParam("zz", 1)}), first, tgcParamTypeMismatch},
    };
    for (const Case& c : cases)
        EXPECT_THROW_MSG(t->validateDatatypes(c.first, c.given), c.error);
}

TEST(tgParamTblTest, UndoRecordsOfChains)
{
    ParamDB db;
    TestParamTbl* t = db.params();
    db.setUndoMgr(new tgUndoMgr(&db));
    tgUndoMgr* mgr = db.getUndoMgr();
    mgr->enable(1, tgcUndoModelPreCheckpoint);

    tgUInt4 first = tgNullIndex;
    tgUInt4 defaults = chainOf(t, arrayOf({tgParam("c", 3), tgParam("b", 2), tgParam("a", 1)}));  // a, b, c
    t->add(4, 2, arrayOf({tgParam("b", 20)}), first, t, defaults);  // a, b (given), c
    struct Case {
        int givenOnly;
        tgUInt2 type;
        const char* restored;
    } cases[] = {
        {1, 0, "b=i20 "},
        {0, 0, "a=i1 b=i20 c=i3 "},
        {0, 1, "a=i1 b=i20 c=i3 "},  // re-created in recorded order
    };
    for (const Case& c : cases) {
        mgr->setCp(1);
        mgr->recordChange(0, paramSlot, 0, c.type);
        t->saveUndo(first, t->getChainLength(first), mgr, c.givenOnly);
        mgr->validateUndoState();
        mgr->undo();
        tgParamArray a(0);
        if (c.type == 0) {
            a = t->restored;
        } else {
            t->getAllParams(t->restoredFirst, a);
            EXPECT_EQ(t->equal(t->restoredFirst, t, first), 1);
            for (tgUInt4 i = t->restoredFirst; i != tgNullIndex; i = t->getNext(i)) {
                EXPECT_EQ(t->isGiven(i), t->getStrings()->getText(t->getName(i)) == std::string("b"));
                EXPECT_EQ(t->getOwner(i), 4u);
                EXPECT_EQ(t->getOwnerClass(i), 2u);
            }
        }
        EXPECT_EQ(show(a), c.restored);
    }
    // Every kind survives the record.
    tgUInt4 all = chainOf(t, everyKind());
    mgr->setCp(2);
    mgr->recordChange(0, paramSlot, 0, 0);
    t->saveUndo(all, t->getChainLength(all), mgr, 0);
    mgr->validateUndoState();
    mgr->undo();
    tgParamArray expect = everyKind();
    EXPECT_TRUE(t->restored == expect) << show(t->restored);
}

TEST(tgParamTblTest, SavedAndReopenedWithTableWideList)
{
    TempDir dir;
    const std::string path = dir.file("params");
    tgUInt4 first = tgNullIndex, listed = tgNullIndex;
    {
        ParamDB db('w');
        TestParamTbl* t = db.params();
        first = chainOf(t, everyKind());
        listed = chainOf(t, arrayOf({tgParam("x", 1), tgParam("y", "z")}), 3);
        tgUInt4 dead = chainOf(t, arrayOf({tgParam("gone", 1)}));
        t->destroy(dead);
        EXPECT_EQ(t->getListHead(), listed);
        db.save(tgString(path.c_str()));
    }
    ParamDB back('r');
    back.open(tgString(path.c_str()));
    TestParamTbl* t = back.params();
    EXPECT_EQ(t->getListHead(), listed);
    tgParamArray a(0);
    t->getAllParams(first, a);
    tgParamArray expect = everyKind();
    EXPECT_TRUE(a == expect) << show(a);
    t->getAllParams(t->getListHead(), a);
    EXPECT_EQ(show(a), "y=sz x=i1 ");
    t->destroy(t->getListHead());
    EXPECT_EQ(t->getListHead(), tgNullIndex);
}

TEST(tgParamTblTest, KeysOfStoredChains)
{
    ParamDB db;
    TestParamTbl* t = db.params();
    tgUInt4 intW = chainOf(t, arrayOf({tgParam("w", 1)}));
    tgUInt4 floatW = chainOf(t, arrayOf({tgParam("w", 1.0f)}));
    const tgParamArray given = arrayOf({tgParam("w", 2), tgParam("junk", 5)});

    tgParamKeyData restricted(t, intW, 0, given);
    ASSERT_EQ(restricted.getNumElements(), 1u);
    EXPECT_EQ(restricted[0]->getIntVal(), 2);  // the caller's value
    tgParamKeyData none(t, floatW, 0, given);
    EXPECT_EQ(none.getNumElements(), 0u);
    tgParamKeyData empty(t, intW, 0, arrayOf({}));
    EXPECT_EQ(empty.getNumElements(), 0u);
    EXPECT_EQ(empty == none, 1);

    // A chain's key equals the key of its parameters in any order.
    tgUInt4 first = chainOf(t, everyKind());
    tgParamKeyData stored(t, first);
    tgParamArray reordered(0);
    for (tgUInt4 i = everyKind().getNumElements(); i-- > 0;)
        reordered.append(everyKind()[i]);
    tgParamKeyData fromArray(reordered);
    EXPECT_EQ(stored == fromArray, 1);
    EXPECT_EQ(tgParamKeyData::hash(stored), tgParamKeyData::hash(fromArray));
}
