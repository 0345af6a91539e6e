// The worked example of the README, run twice from an empty directory
// holding only a hand-written lib.defs: the first run makes the library,
// the second finds what the first saved.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "tgDMTestUtil.h"

using namespace tgDMTest;

namespace {

#ifdef TG_EXAMPLE_LIBRARIES
// The program's output, run in dir.
std::string runIn(const std::string& dir)
{
    const std::string command = "cd '" + dir + "' && '" TG_EXAMPLE_LIBRARIES "' 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    std::string text;
    char buf[256];
    while (out && std::fgets(buf, sizeof buf, out))
        text += buf;
    if (out)
        ::pclose(out);
    return text;
}
#endif

}  // namespace

TEST(WorkedExample, DefineOpenMakeSaveAndReopen)
{
#ifndef TG_EXAMPLE_LIBRARIES
    GTEST_SKIP() << "the example program is not built";
#else
    TempDir dir;
    {
        FILE* defs = std::fopen((dir / "lib.defs").c_str(), "w");
        std::fputs("# the libraries of the demo\nDEFINE mylib ./mylib\n", defs);
        std::fclose(defs);
    }
    EXPECT_EQ(runIn(dir.str()), "created library mylib\nmylib/inv/layout: run 1\n"
                                "mylib: technology created: 1000 database units per micron for maskLayout\n");
    EXPECT_EQ(runIn(dir.str()), "mylib/inv/layout: run 2\n"
                                "mylib: technology read: 1000 database units per micron for maskLayout\n");
    std::set<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.str()))
        files.insert(std::filesystem::relative(e.path(), dir.str()).string());
    EXPECT_EQ(files, (std::set<std::string>{"lib.defs", "mylib", "mylib/.tglib", "mylib/inv", "mylib/inv/layout",
                                            "mylib/inv/layout/data.dm", "mylib/inv/layout/layout.tg",
                                            "mylib/inv/layout/master.tag", "mylib/tech.db"}));
#endif
}
