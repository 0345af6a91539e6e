// The small process utilities: the directory part of a path, and whether a
// process exists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "tgProcessUtil.h"

using namespace Tesselgrid_4;

TEST(tgProcessUtil, DirPath)
{
    struct Case {
        const char* path;
        size_t size;
        const char* dir;
    } cases[] = {
        {"a/b/c", 16, "a/b"}, {"c", 16, "."}, {"/c", 16, ""}, {"", 2, "."},  {"a/b/c", 3, "a/"},
        {"", 1, ""},          {"/", 4, ""},   {"a//b", 8, "a/"}, {"./x", 8, "."},
    };
    for (const Case& c : cases) {
        char buf[32];
        std::fill(buf, buf + sizeof buf, '#');
        tgGetDirPath(c.path, buf, c.size);
        EXPECT_STREQ(buf, c.dir) << c.path << " " << c.size;
        EXPECT_EQ(buf[c.size], '#') << "wrote past the buffer";
    }
    char untouched = '#';
    tgGetDirPath("a/b", &untouched, 0);
    EXPECT_EQ(untouched, '#');
}

TEST(tgProcessUtil, ProcessActive)
{
    EXPECT_TRUE(tgIsProcessActive(static_cast<unsigned>(getpid())));
    EXPECT_TRUE(tgIsProcessActive(1));  // exists; may belong to someone else
    // Values that would address process groups are no process.
    EXPECT_FALSE(tgIsProcessActive(0));
    EXPECT_FALSE(tgIsProcessActive(0x80000000u));
    EXPECT_FALSE(tgIsProcessActive(0xFFFFFFFFu));
    // A pid beyond the system's limit is not in use.
    EXPECT_FALSE(tgIsProcessActive(0x7FFFFFFFu));
}
