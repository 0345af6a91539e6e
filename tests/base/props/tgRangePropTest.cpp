// Range properties: the inclusive range check and its order before the
// owner checks, the messages of each kind, and undo and redo of create,
// value change, range change and destroy for all four kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgPropTestUtil.h"
#include "tgRangeProp.h"

using namespace tgPropTest;

namespace {

std::string textOf(tgProp* p)
{
    tgString t;
    p->getValue(t);
    return t.getData();
}

// The message of fn's error, empty when it did not throw.

}  // namespace

TEST_F(PropFixture, RangeChecksAreInclusiveAndComeFirst)
{
    tgObject* o = owner(owners->create());
    owners->destroy(owners->create());
    tgObject* dead = owner(owners->getNumUsed() - 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void()> fn;
        tgTest::tgMsg error;
    } cases[] = {
        {"value at lower bound", [&] { tgIntRangeProp::create(o, "a", 0, 0, 10); }, tgTest::tgNoError},
        {"value at upper bound", [&] { tgIntRangeProp::create(o, "b", 0, 10, 10); }, tgTest::tgNoError},
        {"below", [&] { tgIntRangeProp::create(o, "c", 0, -1, 10); }, tgcInvalidValueForIntRange},
        {"bounds crossed", [&] { tgIntRangeProp::create(o, "d", 10, 5, 0); }, tgcInvalidValueForIntRange},
        {"range before owner", [&] { tgIntRangeProp::create(dead, "e", 0, 11, 10); }, tgcInvalidValueForIntRange},
        {"dead owner", [&] { tgIntRangeProp::create(dead, "e", 0, 1, 10); }, tgcInvalidObject},
        {"range before name", [&] { tgIntRangeProp::create(o, "a", 0, 11, 10); }, tgcInvalidValueForIntRange},
        {"name in use", [&] { tgIntRangeProp::create(o, "a", 0, 1, 10); }, tgcPropNameUsed},
        {"float above", [&] { tgFloatRangeProp::create(o, "f", 0.0f, 2.0f, 1.0f); }, tgcInvalidValueForFloatRange},
        {"NaN value never fails", [&] { tgFloatRangeProp::create(o, "g", 0.0f, nan, 1.0f); }, tgTest::tgNoError},
        {"NaN bound never fails", [&] { tgDoubleRangeProp::create(o, "h", std::nan(""), 0.5, 1.0); },
         tgTest::tgNoError},
        {"infinity compares", [&] { tgDoubleRangeProp::create(o, "i", 0.0, INFINITY, 1.0); },
         tgcInvalidValueForFloatRange},
        {"time above", [&] { tgTimeRangeProp::create(o, "t", 0, 4294967296L, 10); }, tgcInvalidValueForIntRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW_MSG(c.fn(), c.error);
    }
    EXPECT_THROW_MSG(tgTimeRangeProp::create(o, "t", 0, 4294967296L, 10), tgcInvalidValueForIntRange,
                     "Value 4294967296 for property 't' not in specified range: [0 10].");
    EXPECT_THROW_MSG(tgFloatRangeProp::create(o, "f", 0.5f, 2.5f, 1.5f), tgcInvalidValueForFloatRange,
                     "Value 2.5 for property 'f' not in specified range: [0.5 1.5].");
}

TEST_F(PropFixture, RefusedChangesKeepTheNumbersAndTellNobody)
{
    tgObject* o = owner(owners->create());
    tgIntRangeProp* p = tgIntRangeProp::create(o, "r", 0, 5, 10);
    EXPECT_EQ(textOf(p), "5");
    tgFloatRangeProp* f = tgFloatRangeProp::create(o, "f", 0.0f, 0.5f, 1.0f);
    tgUndoMgr* undo = enableUndo();
    undo->reset();
    Recorder rec;
    EXPECT_THROW_MSG(p->set(20, 5, 30), tgcInvalidValueForIntRange,
                     "Value 5 for property 'r' not in specified range: [20 30].");
    EXPECT_THROW_MSG(p->setValue(11), tgcInvalidValueForIntRange);
    EXPECT_THROW_MSG(reinterpret_cast<tgIntRangeProp*>(f)->setValue(1), tgcInvalidProp);
    EXPECT_TRUE(rec.log.empty());
    EXPECT_EQ(p->getLowerBound(), 0);
    EXPECT_EQ(p->getValue(), 5);
    EXPECT_EQ(p->getUpperBound(), 10);
    EXPECT_TRUE(undo->getUndoStack().isAtBottom());
}

// Every range kind through undo and redo of create, setValue, set and
// destroy; the re-created property takes its old index and numbers.
TEST_F(PropFixture, EveryRangeKindUndoesAndRedoes)
{
    setenv("TZ", "UTC", 1);
    tzset();
    struct Kind {
        const char* name;
        std::function<tgProp*(tgObject*)> create;
        std::function<void(tgProp*)> setValue;
        std::function<void(tgProp*)> set;
        std::function<std::string(tgProp*)> numbers;
        const char* created;
        const char* valueSet;
        const char* rangeSet;
    };
    auto show = [](auto* p) {
        std::string v = textOf(p);
        return std::to_string(p->getLowerBound()) + " " + v + " " + std::to_string(p->getUpperBound());
    };
    Kind kinds[] = {
        {"int", [](tgObject* o) { return tgIntRangeProp::create(o, "k", 0, 1, 9); },
         [](tgProp* p) { static_cast<tgIntRangeProp*>(p)->setValue(2); },
         [](tgProp* p) { static_cast<tgIntRangeProp*>(p)->set(-5, -4, -3); },
         [&](tgProp* p) { return show(static_cast<tgIntRangeProp*>(p)); }, "0 1 9", "0 2 9", "-5 -4 -3"},
        {"float", [](tgObject* o) { return tgFloatRangeProp::create(o, "k", 0.0f, 0.5f, 1.0f); },
         [](tgProp* p) { static_cast<tgFloatRangeProp*>(p)->setValue(0.75f); },
         [](tgProp* p) { static_cast<tgFloatRangeProp*>(p)->set(2.0f, 2.5f, 3.0f); },
         [&](tgProp* p) { return show(static_cast<tgFloatRangeProp*>(p)); }, "0.000000 0.5 1.000000",
         "0.000000 0.75 1.000000", "2.000000 2.5 3.000000"},
        {"double", [](tgObject* o) { return tgDoubleRangeProp::create(o, "k", 0.0, 0.5, 1.0); },
         [](tgProp* p) { static_cast<tgDoubleRangeProp*>(p)->setValue(0.25); },
         [](tgProp* p) { static_cast<tgDoubleRangeProp*>(p)->set(-1.0, 0.0, 1.0); },
         [&](tgProp* p) { return show(static_cast<tgDoubleRangeProp*>(p)); }, "0.000000 0.5 1.000000",
         "0.000000 0.25 1.000000", "-1.000000 0 1.000000"},
        {"time", [](tgObject* o) { return tgTimeRangeProp::create(o, "k", 0, 0, 4294967296L); },
         [](tgProp* p) { static_cast<tgTimeRangeProp*>(p)->setValue(86400); },
         [](tgProp* p) { static_cast<tgTimeRangeProp*>(p)->set(86400, 86400, 86400); },
         [&](tgProp* p) { return show(static_cast<tgTimeRangeProp*>(p)); },
         "0 Thu Jan  1 00:00:00 1970\n 4294967296", "0 Fri Jan  2 00:00:00 1970\n 4294967296",
         "86400 Fri Jan  2 00:00:00 1970\n 86400"},
    };
    tgUndoMgr* undo = enableUndo();
    tgPropTbl* pt = db.props();
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        tgObject* o = owner(owners->create());
        auto only = [&]() { return tgProp::find(o, "k", 0); };
        undo->reset();
        const tgUInt4 index = k.create(o)->getIndex();
        undo->setCp(1);
        undo->undo();
        EXPECT_FALSE(pt->isLive(index));
        undo->redo();
        ASSERT_NE(only(), nullptr);
        EXPECT_EQ(k.numbers(only()), k.created);

        struct Step {
            const std::function<void(tgProp*)>& change;
            const char* before;
            const char* after;
        } steps[] = {{k.setValue, k.created, k.valueSet}, {k.set, k.valueSet, k.rangeSet}};
        for (const Step& s : steps) {
            undo->reset();
            s.change(only());
            EXPECT_EQ(k.numbers(only()), s.after);
            undo->setCp(2);
            undo->undo();
            EXPECT_EQ(k.numbers(only()), s.before);
            undo->redo();
            EXPECT_EQ(k.numbers(only()), s.after);
        }

        undo->reset();
        only()->destroy();
        undo->setCp(3);
        undo->undo();
        ASSERT_NE(only(), nullptr);
        EXPECT_EQ(only()->getIndex(), index);
        EXPECT_EQ(k.numbers(only()), k.rangeSet);
        undo->redo();
        EXPECT_EQ(only(), nullptr);
    }
}
