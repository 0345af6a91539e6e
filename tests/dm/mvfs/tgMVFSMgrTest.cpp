#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tgDMTestUtil.h"
#include "tgMVFSMgr.h"
#include "tgMVFSObserver.h"
#include "tgLib.h"
#include "tgLibData.h"

using namespace tgDMTest;

namespace {

struct ErrorLog : tgMVFSObserver {
    void onError(const tgString& message) override { messages.push_back(message.getData()); }
    std::vector<std::string> messages;
};

// Checking on, with a mount table of the given text.
void useMountTable(const TempDir& dir, const std::string& text)
{
    std::ofstream(dir / "mounts") << text;
    tgMVFSMgr::setMntFilePath(dir / "mounts");
    ::setenv("TG_USING_MVFS", "yes", 1);
    tgMVFSMgr::reset();
}

}  // namespace

TEST(tgMVFSMgr, OnlyAFirstLetterFTurnsTheCheckOff)
{
    struct Case {
        const char* value;
        int on;
    };
    const Case cases[] = {{nullptr, 0}, {"false", 0}, {"False", 0}, {"F", 0}, {"1", 1},
                          {"yes", 1},    {"0", 1},     {"", 1}};
    TempDir dir;
    std::ofstream(dir / "mounts") << "";
    tgMVFSMgr::setMntFilePath(dir / "mounts");
    for (const Case& c : cases) {
        if (c.value)
            ::setenv("TG_USING_MVFS", c.value, 1);
        else
            ::unsetenv("TG_USING_MVFS");
        tgMVFSMgr::reset();
        EXPECT_EQ(tgMVFSMgr::checkForMVFS(), c.on) << (c.value ? c.value : "(unset)");
    }
}

TEST(tgMVFSMgr, TheSettingIsReadOnceByInit)
{
    ::unsetenv("TG_USING_MVFS");
    tgMVFSMgr::init();
    EXPECT_EQ(tgMVFSMgr::checkForMVFS(), 0);
    ::setenv("TG_USING_MVFS", "1", 1);
    tgMVFSMgr::init();
    EXPECT_EQ(tgMVFSMgr::checkForMVFS(), 0);
}

TEST(tgMVFSMgr, PathsMatchAtOrBelowAVersionedMountPoint)
{
    TempDir dir;
    useMountTable(dir, "host:/vobs/proj /vobs/proj mvfs rw 0 0\n"
                       "host:/vobs/caps /vobs/caps MVFS rw 0 0\n"
                       "short line\n"
                       "/dev/sda1 / ext4 rw 0 0\n"
                       "host:/vobs/a\\040b /vobs/a\\040b mvfs rw 0 0\n");
    EXPECT_TRUE(tgMVFSMgr::matchPath("/vobs/proj/lib1"));
    EXPECT_TRUE(tgMVFSMgr::matchPath("/vobs/proj"));
    EXPECT_FALSE(tgMVFSMgr::matchPath("/vobs/other"));
    // A directory boundary must follow the mount point.
    EXPECT_FALSE(tgMVFSMgr::matchPath("/vobs/projects/x"));
    EXPECT_FALSE(tgMVFSMgr::matchPath("/vobs/caps/lib"));
    EXPECT_TRUE(tgMVFSMgr::matchPath("/vobs/a b/lib"));
    EXPECT_FALSE(tgMVFSMgr::matchPath("/"));
}

TEST(tgMVFSMgr, AnUnreadableMountTableIsToldToTheObservers)
{
    ErrorLog log;
    TempDir dir;
    tgMVFSMgr::setMntFilePath(dir / "missing");
    ::setenv("TG_USING_MVFS", "1", 1);
    tgMVFSMgr::reset();
    EXPECT_EQ(tgMVFSMgr::checkForMVFS(), 1);
    EXPECT_FALSE(tgMVFSMgr::matchPath("/vobs/proj/lib1"));
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0], "Unable to open " + (dir / "missing") + " system file: No such file or directory");
}

TEST(tgMVFSMgr, LibrariesOnVersionedMountsAreMarkedWhenOpened)
{
    start();
    TempDir dir;
    std::filesystem::create_directory(dir / "lib");
    std::filesystem::create_directory(dir / "other");
    useMountTable(dir, "host:x " + (dir / "lib") + " mvfs rw 0 0\n");
    tgLib::create(name("lib"), tgString((dir / "lib").c_str()), tgcSharedLibMode, tgString(tgFake::fullSystem));
    tgLib::create(name("other"), tgString((dir / "other").c_str()), tgcSharedLibMode, tgString(tgFake::fullSystem));
    EXPECT_TRUE(tgLibData::find(name("lib"))->isOnMVFS());
    EXPECT_FALSE(tgLibData::find(name("other"))->isOnMVFS());
    tgLib::find(name("lib"))->close();
    tgLib::find(name("other"))->close();
}
