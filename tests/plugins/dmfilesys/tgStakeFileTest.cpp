// The text of stake files, written byte for byte and read line by line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "tgStakeFile.h"

using namespace tgDMFileSys;

namespace {

struct UtcZone {
    UtcZone()
    {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

}  // namespace

TEST(tgStakeFile, TheWrittenTextIsExact)
{
    UtcZone utc;
    std::string text = tgStakeFile::compose("alice", "ws1.example.com", 4711, 1706745599,
                                            "/proj/libs/mylib/inv/layout/layout.tg.zellck", 1706745599);
    EXPECT_EQ(text, "#\n"
                    "# Edit Lock-Stake file. CAUTION: Please do not change.\n"
                    "#\n"
                    "# Information about current Edit Lock Owner.\n"
                    "#\n"
                    "LockStakeVersion               1.1\n"
                    "LoginName                      alice\n"
                    "HostName                       ws1.example.com\n"
                    "ProcessIdentifier              4711\n"
                    "ProcessCreationTime_UTC        1706745599\n"
                    "ProcessCreationTime_Readable   Wed Jan 31 23:59:59 2024 UTC\n"
                    "AppIdentifier                  TG File System Design Manager\n"
                    "OSType                         unix\n"
                    "ReasonForPlacingEditLock       Tesselgrid edit lock\n"
                    "FilePathUsedToEditLock         /proj/libs/mylib/inv/layout/layout.tg.zellck\n"
                    "TimeEditLocked                 Wed Jan 31 23:59:59 2024 UTC\n");
    tgStakeOwner owner;
    ASSERT_TRUE(tgStakeFile::parse(text, owner));
    EXPECT_EQ(owner.host, "ws1.example.com");
    EXPECT_TRUE(owner.hasPid);
    EXPECT_EQ(owner.pid, 4711u);
    EXPECT_TRUE(owner.hasCreationTime);
    EXPECT_EQ(owner.creationTime, 1706745599);
}

TEST(tgStakeFile, EachKeyIsReadFromItsOwnLineOnly)
{
    // A login name that is itself a key cannot shift the owner's fields.
    std::string shifted = tgStakeFile::compose("HostName", "ws1", 12, 100, "/l/f.zellck", 100);
    tgStakeOwner owner;
    ASSERT_TRUE(tgStakeFile::parse(shifted, owner));
    EXPECT_EQ(owner.host, "ws1");
    EXPECT_EQ(owner.pid, 12u);

    struct Case {
        std::string text;
        bool hasHost;
        bool hasPid;
        bool hasTime;
    };
    const Case cases[] = {
        {"", false, false, false},
        {"HostName\nProcessIdentifier 5\n", false, true, false},
        {"HostName h\nProcessIdentifier 0\n", true, false, false},
        {"HostName h\nProcessIdentifier -5\n", true, false, false},
        {"HostName h\nProcessIdentifier 4294967296\n", true, false, false},
        {"HostName h\nProcessIdentifier 12ab\nProcessCreationTime_UTC x\n", true, false, false},
        {"HostName h i\nProcessIdentifier 7\nProcessCreationTime_UTC 9\n", false, true, true},
        {"  HostName h\nProcessIdentifier 7\n", false, true, false},
        {"HostName " + std::string(5000, 'h') + "\nProcessIdentifier 7\n", false, true, false},
        {"HostName h\r\nProcessIdentifier 7\r\n", true, true, false},
        {std::string("HostName h\0x\nProcessIdentifier 7\n", 33), false, true, false},
    };
    for (const Case& c : cases) {
        tgStakeOwner parsed;
        EXPECT_EQ(tgStakeFile::parse(c.text, parsed), c.hasHost) << c.text.substr(0, 60);
        EXPECT_EQ(parsed.hasPid, c.hasPid) << c.text.substr(0, 60);
        EXPECT_EQ(parsed.hasCreationTime, c.hasTime) << c.text.substr(0, 60);
    }
}
