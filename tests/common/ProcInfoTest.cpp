// Process identity records.
#include <gtest/gtest.h>

#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>

#include "ProcInfo.h"

using namespace tgCommon;

namespace {

TEST(ProcInfo, SetFromText)
{
    struct Case {
        const char* text;
        const char* delimiters;
        const char* host;
        uint64_t id;
    } cases[] = {
        {"proc1 1", " ", "proc1", 1},
        {"proc2 - 99", " -", "proc2", 99},
        {"onlyhost", " ", "onlyhost", 5},        // keeps the previous identifier
        {"  host2   7  ", " ", "host2", 7},
        {"host3:12", ":", "host3", 12},
        {"host4 notanumber", " ", "host4", 5},
        {"", " ", "previous", 5},                // no first field: nothing changes
        {"   ", " ", "previous", 5},
    };
    for (const Case& c : cases) {
        ProcInfo p;
        p.set(std::string("previous"), 5UL);
        p.set(std::string(c.text), c.delimiters);
        EXPECT_STREQ(c.host, p.getHostName()) << c.text;
        EXPECT_EQ(c.id, p.getId()) << c.text;
    }
}

TEST(ProcInfo, SetFromTextUsesAtMost511Bytes)
{
    ProcInfo p;
    std::string text(600, 'h');
    text[520] = ' ';
    text += " 42";
    p.set(text, " ");
    EXPECT_EQ(511u, std::strlen(p.getHostName()));
    EXPECT_EQ(UINT64_MAX, p.getId()) << "the identifier lay beyond the first 511 bytes";
}

TEST(ProcInfo, LongHostNameIsCut)
{
    ProcInfo p;
    std::string name(5000, 'n');
    p.setHostName(name.c_str());
    EXPECT_EQ(name.substr(0, 4095), p.getHostName());
    p.set(name, 3UL);
    EXPECT_EQ(4095u, std::strlen(p.getHostName()));
    EXPECT_EQ(3u, p.getId());
}

TEST(ProcInfo, DefaultCopyAndEquality)
{
    time_t before = time(nullptr);
    ProcInfo p;
    EXPECT_TRUE(p.isHostNameEmpty());
    EXPECT_EQ(UINT64_MAX, p.getId());
    EXPECT_GE(p.getCreationTime(), before);
    EXPECT_LE(p.getCreationTime(), time(nullptr));

    p.set(std::string("h"), 9UL);
    p.setCreationTime(1234);
    ProcInfo q(p);
    EXPECT_STREQ("h", q.getHostName());
    EXPECT_EQ(9u, q.getId());
    EXPECT_EQ(1234, q.getCreationTime());
    EXPECT_TRUE(p == q);
    q.setCreationTime(1);
    EXPECT_TRUE(p == q) << "equality is identifier and host name";
    q.set(std::string("h"), 10UL);
    EXPECT_TRUE(p != q);
}

TEST(ProcInfo, ThisProcess)
{
    ProcInfo p;
    p.setCreationTime(77);
    p.setThisProcess();
    EXPECT_EQ(static_cast<uint64_t>(getpid()), p.getId());
    EXPECT_EQ(77, p.getCreationTime());
    char name[256] = "";
    if (gethostname(name, sizeof name) == 0 && name[0]) {
        EXPECT_FALSE(p.isHostNameEmpty());
        if (std::strchr(name, '.')) {
            EXPECT_STREQ(name, p.getHostName());
        }
        // A loopback alias is never chosen in place of the system's own name.
        bool chosenLocal = strncasecmp(p.getHostName(), "localhost", 9) == 0;
        bool systemLocal = strncasecmp(name, "localhost", 9) == 0;
        EXPECT_FALSE(chosenLocal && !systemLocal) << p.getHostName();
    }
}

}  // namespace
