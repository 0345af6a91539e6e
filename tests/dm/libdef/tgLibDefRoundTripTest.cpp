// Hand-written definition files read and written back: files with single
// blanks, no empty lines and their ASSIGN lines behind their DEFINE come
// back byte for byte; the others come back as their .expected file says
// (empty lines, indentation and refused lines dropped, ASSIGN lines
// regrouped behind their DEFINE).
#include <gtest/gtest.h>

#include "tgLibDefLink.h"
#include "tgLibDefTestUtil.h"

using namespace tgDMTest;

namespace {

struct RoundTrip : ::testing::Test {
    RoundTrip()
    {
        start();
        std::filesystem::copy(TG_DM_TEST_DATA_DIR "/roundtrip", dir / "files",
                              std::filesystem::copy_options::recursive);
        ::setenv("TGRT_PROJ", "/proj", 1);
        ::setenv("TGRT_VERSION", "v2", 1);
        ::setenv("TGRT_SCRATCH", "/scratch", 1);
        ::setenv("HOME", "/home/rt", 1);
    }
    tgLibDefList* read(const std::string& path, int follow)
    {
        tgLibDefLink::call([&](tgPlugIn::ILibDef* p) { return p->open(tgString(path.c_str()), follow); });
        return tgLibDefList::find(tgString(path.c_str()));
    }
    static std::string expectedOf(const std::string& path)
    {
        return std::filesystem::exists(path + ".expected") ? readFile(path + ".expected") : readFile(path);
    }
    TempDir dir;
};

}  // namespace

TEST_F(RoundTrip, EveryFileIsWrittenBackAsExpected)
{
    int files = 0, unchanged = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "files")) {
        const std::string path = entry.path().string();
        if (entry.path().extension() != ".defs")
            continue;
        files++;
        tgLibDefList* list = read(path, 0);
        ASSERT_TRUE(list) << path;
        const std::string out = dir / "out.defs";
        list->saveAs(tgString(out.c_str()));
        EXPECT_EQ(readFile(out), expectedOf(path)) << path;
        if (!std::filesystem::exists(path + ".expected")) {
            unchanged++;
            // Saving over the file itself changes no byte either.
            list->save();
            EXPECT_EQ(readFile(path), readFile(std::string(TG_DM_TEST_DATA_DIR "/roundtrip/") +
                                               std::filesystem::relative(path, dir / "files").string()))
                << path;
        }
    }
    EXPECT_EQ(files, 33);
    EXPECT_EQ(unchanged, 21);
}

TEST_F(RoundTrip, AnIncludeChainIsReadAndWrittenFileByFile)
{
    const std::string a = dir / "files/chain-a.defs";
    const std::string b = dir / "files/chain-b.defs";
    const std::string c = dir / "files/sub/chain-c.defs";
    WarningRecorder warnings;
    ASSERT_TRUE(read(a, 1));
    EXPECT_TRUE(warnings.warnings.empty());
    EXPECT_EQ(describe(tgLibDefList::find(tgString(c.c_str()))),
              (std::vector<std::string>{"DEF c " + (dir / "files/sub/../libs/c") + " wp=" +
                                        (dir / "files/sub/../scratch/c") + " shared"}));
    for (const std::string& path : {a, b, c}) {
        const std::string before = readFile(path);
        tgLibDefList::find(tgString(path.c_str()))->save();
        EXPECT_EQ(readFile(path), before) << path;
    }
}
