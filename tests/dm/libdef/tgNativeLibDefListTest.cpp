// The plug-in's mirrors follow what applications change through the
// library side, so that the next save writes those changes with the
// file's comments and texts around them.
#include <gtest/gtest.h>

#include "tgLibDefLink.h"
#include "tgLibDefTestUtil.h"
#include "tgObserverPolicyMgr.h"

using namespace tgDMTest;

namespace {

const char* const original = "# libraries of the project\n"
                             "DEFINE a $PWD/a # first\n"
                             "ASSIGN a x 1 # ex\n"
                             "ASSIGN a y 2 # why\n"
                             "ASSIGN a z 3 # zed\n"
                             "# second group\n"
                             "DEFINE b /b\n"
                             "INCLUDE more.defs # more\n";

struct Mirror : ::testing::Test {
    Mirror()
    {
        start();
        ::setenv("PWD", "/pwd", 1);
        writeFile(dir / "lib.defs", original);
        list = tgLibDefList::get(tgString((dir / "lib.defs").c_str()), 'a');
        a = tgLibDef::find(list, name("a"));
        b = tgLibDef::find(list, name("b"));
    }
    std::string saved()
    {
        list->save();
        return readFile(dir / "lib.defs");
    }
    TempDir dir;
    tgLibDefList* list;
    tgLibDef* a;
    tgLibDef* b;
};

}  // namespace

TEST_F(Mirror, NewMembersAreAppendedAndDestroyedOnesLeave)
{
    tgLibDef::create(list, name("c"), tgString("/c"), tgString("/w"), tgcNonSharedLibMode, nullptr, a);
    tgLibDefListRef::create(list, tgString("/x/extra.defs"), nullptr);
    b->destroy();
    EXPECT_EQ(saved(), "# libraries of the project\n"
                       "DEFINE a $PWD/a # first\n"
                       "ASSIGN a x 1 # ex\n"
                       "ASSIGN a y 2 # why\n"
                       "ASSIGN a z 3 # zed\n"
                       "# second group\n"
                       "INCLUDE more.defs # more\n"
                       "DEFINE c /c\n"
                       "ASSIGN c writePath /w\n"
                       "ASSIGN c libMode nonShared\n"
                       "INCLUDE /x/extra.defs\n");
}

TEST_F(Mirror, AttributeLinesKeepTheirCommentsWhileInPlace)
{
    a->removeLibAttribute(tgString("y"));
    EXPECT_EQ(saved(), "# libraries of the project\n"
                       "DEFINE a $PWD/a # first\n"
                       "ASSIGN a x 1 # ex\n"
                       "ASSIGN a z 3 # zed\n"
                       "# second group\n"
                       "DEFINE b /b\n"
                       "INCLUDE more.defs # more\n");
    a->addLibAttribute(tgString("x"), tgString("9"));
    a->addLibAttribute(tgString("w"), tgString("4"));
    const std::string text = saved();
    EXPECT_NE(text.find("ASSIGN a x 9\nASSIGN a z 3 # zed\nASSIGN a w 4\n"), std::string::npos) << text;
}

TEST_F(Mirror, WritePathModeAndMoves)
{
    a->setLibWritePath(tgString("/scratch/a"));
    b->setLibMode(tgcReadOnlyLibMode);
    b->moveToFirst();
    EXPECT_EQ(saved(), "DEFINE b /b\n"
                       "ASSIGN b libMode readOnly\n"
                       "# libraries of the project\n"
                       "DEFINE a $PWD/a # first\n"
                       "ASSIGN a writePath /scratch/a\n"
                       "ASSIGN a x 1 # ex\n"
                       "ASSIGN a y 2 # why\n"
                       "ASSIGN a z 3 # zed\n"
                       "# second group\n"
                       "INCLUDE more.defs # more\n");
    // A write path equal to the path is no write path; moves after a
    // member land behind its lines.
    a->setLibWritePath(tgString("/pwd/a"));
    b->moveAfter(tgLibDefListRef::find(list, tgString((dir / "more.defs").c_str())));
    a->moveToLast();
    EXPECT_EQ(saved(), "# libraries of the project\n"
                       "# second group\n"
                       "INCLUDE more.defs # more\n"
                       "DEFINE b /b\n"
                       "ASSIGN b libMode readOnly\n"
                       "DEFINE a $PWD/a # first\n"
                       "ASSIGN a x 1 # ex\n"
                       "ASSIGN a y 2 # why\n"
                       "ASSIGN a z 3 # zed\n");
}

TEST_F(Mirror, RereadingReplacesTheListAndDestroyingItDropsTheMirror)
{
    writeFile(dir / "lib.defs", "DEFINE only /o\n");
    tgLibDefList* again = tgLibDefLink::call(
        [&](tgPlugIn::ILibDef* p) { return p->open(tgString((dir / "lib.defs").c_str()), 0); });
    ASSERT_TRUE(again);
    EXPECT_EQ(describe(again), (std::vector<std::string>{"DEF only /o shared"}));
    again->saveAs(tgString((dir / "copy.defs").c_str()));
    EXPECT_EQ(readFile(dir / "copy.defs"), "DEFINE only /o\n");

    // Without its mirror the list is written from the library side.
    again->destroy();
    tgLibDefList* made = tgLibDefList::create(tgString((dir / "lib.defs").c_str()));
    tgLibDef::create(made, name("n"), tgString("/n"), tgString(""), tgcSharedLibMode, nullptr, nullptr);
    made->save();
    EXPECT_EQ(readFile(dir / "lib.defs"), "DEFINE n /n\nASSIGN n libMode shared\n");
}

TEST_F(Mirror, AMemberTheMirrorMissesIsReportedByTheObserver)
{
    // A member made while the plug-in reads (here by an application's
    // observer of new lists) has no mirror; destroying it later is refused
    // by the plug-in's observer, which the policy manager then hears of.
    struct AddOnCreate : tgVersionedObserver<tgLibDefList, 1u> {
        void onPostCreate(tgLibDefList* l) override
        {
            tgLibDef::create(l, tgDMTest::name("ghost"), tgString("/g"), tgString(""), tgcSharedLibMode, nullptr,
                             nullptr);
        }
    };
    // Told inside the handler of the observer's exception.
    struct Violations : tgPolicyViolationObserver<0u> {
        void onException(const tgBaseObserver*, const char* callback, const tgObject*) override
        {
            try {
                throw;
            } catch (const tgException& e) {
                texts.push_back(std::string(callback) + ": " + e.getMsg().getData());
            }
        }
        std::vector<std::string> texts;
    } violations;
    tgLibDefList* reread;
    {
        AddOnCreate adder;
        reread = tgLibDefList::get(tgString((dir / "other.defs").c_str()), 'a');
    }
    tgLibDef::find(reread, name("ghost"))->destroy();
    ASSERT_EQ(violations.texts.size(), 1u);
    EXPECT_EQ(violations.texts[0], std::string("onPreDestroy: ") + "Received exception from tgNativeLibDefListMemObserver plug-in #3518: "
                                       "The destroyed LibDef list member, ghost was not found in the Plug-in list " +
                                       (dir / "other.defs") + "..");
}
