// A purge is all or nothing: when the library refuses the access that the
// release of the edit lock needs, the design stays open and usable and
// nothing is told; a lock release the storage fails does not keep the
// design from going.
#include "tgDesignFileTestUtil.h"

#include "tgDesignError.h"
#include "tgFakeDMSystem.h"

using namespace tgDesignFileTest;

namespace {

struct tgDesignPurge : DesignFileTest {
    std::string path;
    tgDesignPurge()
    {
        tgFake::registerSystems();
        path = dir / "fake";
        tgLib::create(name("flib"), tgString(path.c_str()), tgcSharedLibMode, tgString(tgFake::accessSystem));
    }
    ~tgDesignPurge() override
    {
        closeLibs();
        tgFake::forgetStores();
    }
};

}  // namespace

TEST_F(tgDesignPurge, ARefusedLibraryLeavesTheDesignAsItWas)
{
    tgDesign* d = open("c", 'a', "flib");
    addProps(d, 2);
    tgFake::store(path).refuseAccess = true;
    Events events;
    EXPECT_EQ(raised([&] { d->purge(); }), unsigned(tgcCannotObtainReadAccessLibraryAccessDesign));
    EXPECT_TRUE(events.take().empty());
    EXPECT_EQ(tgDesign::find(name("flib"), name("c"), name("layout")), d);
    EXPECT_FALSE(data(d)->isPurging());
    EXPECT_EQ(prop(d, "p1"), "value1");
    EXPECT_EQ(raised([&] { d->close(); }), unsigned(tgcCannotObtainReadAccessLibraryAccessDesign));
    EXPECT_EQ(d->getRefCount(), 1u);
    tgFake::store(path).refuseAccess = false;
    d->purge();
    EXPECT_EQ(tgDesign::find(name("flib"), name("c"), name("layout")), nullptr);
}

TEST_F(tgDesignPurge, AFailedLockReleaseDoesNotKeepTheDesign)
{
    tgDesign* d = open("c", 'a', "flib");
    tgFake::store(path).failing.insert("unlock");
    Events events;
    d->purge();
    EXPECT_EQ(tgDesign::find(name("flib"), name("c"), name("layout")), nullptr);
    EXPECT_EQ(events.take().size(), 3u);
    tgFake::store(path).failing.clear();
}
