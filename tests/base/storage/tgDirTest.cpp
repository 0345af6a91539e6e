// Directories, directory walks and the directory part of paths.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/TestTempDir.h"
#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgDir.h"
#include "tgException.h"
#include "tgFile.h"
#include "tgMsgMatchers.h"

using namespace Tesselgrid_4;

namespace {

std::vector<std::string> walk(tgDirIter& it)
{
    std::vector<std::string> names;
    tgString name;
    while (it.getNext(name))
        names.push_back((const char*)name);
    std::sort(names.begin(), names.end());
    return names;
}

tgString ts(const std::string& s) { return tgString(s.c_str()); }

// Restores the working directory at the end of a test.
struct CwdGuard {
    std::filesystem::path saved = std::filesystem::current_path();
    ~CwdGuard() { std::filesystem::current_path(saved); }
};

}  // namespace

TEST(tgDirIter, ModesAndPattern)
{
    TestTempDir dir;
    dir.write("f1", "1");
    dir.write("f2", "2");
    dir.write("g", "3");
    std::filesystem::create_directory(dir.path() + "/d");
    std::filesystem::create_directory(dir.path() + "/fd");
    ASSERT_EQ(symlink((dir.path() + "/d").c_str(), (dir.path() + "/ld").c_str()), 0);
    ASSERT_EQ(symlink((dir.path() + "/g").c_str(), (dir.path() + "/lf").c_str()), 0);
    ASSERT_EQ(symlink((dir.path() + "/none").c_str(), (dir.path() + "/dangling").c_str()), 0);

    struct Case {
        const char* pattern;
        tgDirIterModeEnum mode;
        std::vector<std::string> names;
    } cases[] = {
        // Links count as what they point to; a dangling link cannot be
        // examined and is skipped unless every entry is asked for.
        {"", tgcDirIterNonDirs, {"f1", "f2", "g", "lf"}},
        {"", tgcDirIterDirs, {"d", "fd", "ld"}},
        {"", tgcDirIterAll, {"d", "dangling", "f1", "f2", "fd", "g", "ld", "lf"}},
        {"f*", tgcDirIterAll, {"f1", "f2", "fd"}},
        {"f*", tgcDirIterNonDirs, {"f1", "f2"}},
        {"f?", tgcDirIterDirs, {"fd"}},
    };
    for (const Case& c : cases) {
        tgDirIter it(ts(dir.path()), tgString(c.pattern), c.mode);
        EXPECT_EQ(walk(it), c.names) << c.pattern << " " << c.mode;
        // After the end it keeps answering false until reset.
        tgString name;
        EXPECT_FALSE(it.getNext(name));
        EXPECT_FALSE(it.getNext(name));
        it.reset();
        EXPECT_EQ(walk(it), c.names);
    }
}

TEST(tgDirIter, Errors)
{
    TestTempDir dir;
    std::string text;
    std::string missing = dir.path() + "/missing";
    EXPECT_THROW_MSG(tgDirIter it(ts(missing), tgcDirIterAll), tgcUnableToOpenDir,
                     ::testing::StartsWith("Unable to open directory " + missing + " due to OS error code: '2'"));

    std::string longPath(4096, 'a');
    EXPECT_THROW_MSG(tgDirIter it(ts(longPath), tgcDirIterAll), tgcFileSystemPathLengthAboveLimit,
                     ::testing::HasSubstr("more than the system limit of '4095' characters"));

    // A directory removed under a walk: reset reports it.
    std::filesystem::create_directory(dir.path() + "/d");
    tgDirIter it(ts(dir.path() + "/d"), tgcDirIterAll);
    std::filesystem::remove(dir.path() + "/d");
    EXPECT_THROW_MSG(it.reset(), tgcUnableToOpenDir);
}

TEST(tgDir, CreateEmptyTempAndExists)
{
    TestTempDir dir;
    tgDir d(ts(dir.path() + "/sub"));
    EXPECT_FALSE(d.exists());
    d.create();
    EXPECT_TRUE(d.exists());
    EXPECT_TRUE(d.isEmpty());
    dir.write("sub/.x", "");
    EXPECT_FALSE(d.isEmpty());
    std::string text;
    EXPECT_THROW_MSG(d.create(), tgcDirCreateFailed,
                     ::testing::StartsWith("Unable to create directory '" + dir.path() + "/sub'. OS error code: '17'"));
    EXPECT_THROW_MSG(tgDir(ts(dir.path() + "/a/b")).create(), tgcDirCreateFailed);

    std::string file = dir.write("f", "1");
    EXPECT_FALSE(tgDir(ts(file)).exists());
    EXPECT_FALSE(tgFile(ts(dir.path())).exists());
    EXPECT_TRUE(tgFSComponent(ts(file)).exists());
    EXPECT_TRUE(tgFSComponent(ts(dir.path())).exists());

    tgString tmp;
    tgDir::getTempDirPath(tmp);
    EXPECT_STREQ((const char*)tmp, "/tmp");
}

TEST(tgDir, WorkingDirectory)
{
    CwdGuard guard;
    TestTempDir dir;
    std::filesystem::create_directory(dir.path() + "/d");
    std::filesystem::current_path(dir.path());
    EXPECT_TRUE(tgDir(ts(dir.path())).isCWD());
    EXPECT_TRUE(tgDir(tgString(".")).isCWD());
    EXPECT_FALSE(tgDir(tgString("d")).isCWD());
    // The directory part of the path decides.
    EXPECT_TRUE(tgFSComponent(tgString("x")).isInCWD());
    EXPECT_TRUE(tgFSComponent(ts(dir.path() + "/x")).isInCWD());
    EXPECT_FALSE(tgFSComponent(tgString("d/x")).isInCWD());
    EXPECT_TRUE(tgFSComponent(tgString("d/../x")).isInCWD());
}

TEST(tgDir, DestroyRemovesLinksNeverTheirTargets)
{
    TestTempDir dir;
    TestTempDir outside;
    outside.write("keep/k", "k");
    dir.write("t/a/b/c/f", "1");
    ASSERT_EQ(symlink(outside.path().c_str(), (dir.path() + "/t/a/out").c_str()), 0);
    ASSERT_EQ(symlink((outside.path() + "/keep").c_str(), (dir.path() + "/t/a/b/c/deep").c_str()), 0);
    // A link given as the path itself is removed as a link.
    ASSERT_EQ(symlink(outside.path().c_str(), (dir.path() + "/top").c_str()), 0);
    tgFSComponent(ts(dir.path() + "/top")).destroy();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.path() + "/top")));
    tgFSComponent(ts(dir.path() + "/t")).destroy();
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/t"));
    EXPECT_TRUE(std::filesystem::exists(outside.path() + "/keep/k"));

    // An entry that cannot be removed stops the walk with error 4 naming it.
    if (geteuid() != 0) {
        dir.write("u/v/w", "1");
        chmod((dir.path() + "/u/v").c_str(), 0555);
        std::string text;
        EXPECT_THROW_MSG(tgFSComponent(ts(dir.path() + "/u")).destroy(), tgcUnableToRemoveFile,
                         ::testing::StartsWith("Unable to remove " + dir.path() + "/u/v/w from disk"));
        chmod((dir.path() + "/u/v").c_str(), 0755);
    }
}
