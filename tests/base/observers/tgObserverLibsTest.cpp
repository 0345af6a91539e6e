// Two shared libraries (built with hidden visibility) that observe and
// notify the same types share one registration list and one dispatcher slot
// with each other and with the program.
#include <gtest/gtest.h>

#include <cstdlib>

#include "observerlibs/tgObsTestLib.h"
#include "tgObserverTestTypes.h"

using namespace tgTest;

TEST(tgObserverLibsTest, OneListAcrossLibraries)
{
    EXPECT_EQ(tgObsTestLibAList(), tgObsTestLibBList());
    EXPECT_EQ(tgObsTestLibAList(), &ThingStdObserver::first());

    int calls = 0;
    void* obs = tgObsTestLibAMakeObserver(&calls);
    tgObsTestLibBNotify();
    ThingStdObserver::notifyPostCreateObservers(nullptr);
    EXPECT_EQ(calls, 2);
    tgObsTestLibBDeleteObserver(obs);
    EXPECT_TRUE(ThingStdObserver::first().isEmpty());
    tgObsTestLibANotify();
    EXPECT_EQ(calls, 2);
}

TEST(tgObserverLibsTest, OneDispatcherAcrossLibraries)
{
    auto child = [] {
        tgObsTestLibAInstall(500);
        tgObsTestLibBInstall(500);
        tgObserverDispatcher<tgTestThing>::init(500);
        // One single dispatcher, not a mixed one, seen alike everywhere.
        bool ok = tgObsTestLibASlot() == tgObsTestLibBSlot() && tgObsTestLibASlot() == tgObsTestLibAVersioned() &&
                  tgObsTestLibBVersioned() == tgObsTestLibAVersioned() &&
                  tgObserverDispatcher<tgTestThing>::ptr() == tgObsTestLibASlot();
        // Revisions on both sides of 22 make one mixed dispatcher of two.
        tgObsTestLibAInstallDef(4);
        tgObsTestLibBInstallDef(506);
        ok = ok && tgObsTestLibANumInstalledDef() == 2 && tgObsTestLibBNumInstalledDef() == 2 &&
             tgObserverDispatcher<tgTestDef>::getNumInstalled() == 2;
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}
