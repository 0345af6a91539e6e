// Install directories, from a given library path and from the real library.
#include <gtest/gtest.h>

#include <string>

#include "InstallDir.h"
#include "tgMsgMatchers.h"
#include "tgPlugInError.h"
#include "tgPlugInMgr.h"
#include "tgPlugInStatusTable.h"

using namespace tgCommon;

namespace {

struct Paths : InstallDir {
    using InstallDir::binDirOf;
    using InstallDir::installDirOf;
    using InstallDir::libDirOf;
};

TEST(InstallDir, DirectoriesFromALibraryPath)
{
    struct Case {
        const char* libPath;
        const char* libDir;
        const char* binDir;
        const char* installDir;
    } cases[] = {
        {"/inst/lib/linux/opt/libtgCommon.so", "/inst/lib/linux/opt", "/inst/bin/linux/opt", "/inst"},
        {"/inst//lib/linux/opt//libtgCommon.so", "/inst//lib/linux/opt/", "/inst//bin/linux/opt/", "/inst"},
        {"/a/lib/b/c/libtgCommon.so", "/a/lib/b/c", "/a/bin/b/c", "/a"},
        // The last "/lib/" is the one replaced.
        {"/x/lib/y/lib/z/libtgCommon.so", "/x/lib/y/lib/z", "/x/lib/y/bin/z", "/x/lib"},
        // Fewer than four separators: the whole path.
        {"/lib/a/libtgCommon.so", "/lib/a", "/bin/a", "/lib/a/libtgCommon.so"},
        {"lib/a/b/libtgCommon.so", "lib/a/b", nullptr, "lib/a/b/libtgCommon.so"},
        // Exactly four: nothing is left of the install directory.
        {"/lib/a/b/libtgCommon.so", "/lib/a/b", "/bin/a/b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.libPath);
        EXPECT_EQ(c.libDir, Paths::libDirOf(c.libPath));
        EXPECT_EQ(c.installDir, Paths::installDirOf(c.libPath));
        if (c.binDir) {
            EXPECT_EQ(c.binDir, Paths::binDirOf(c.libDir));
        }
    }
}

// A path the directories cannot be derived from is reported as the system's
// own error, never as a foreign exception.
TEST(InstallDir, UnusablePathsThrowPlugInError)
{
    struct Case {
        const char* path;
        bool binDir;
        const char* expect;
    } cases[] = {
        {"libtgCommon.so", false,
         "Not Found: The library path 'libtgCommon.so' has no directory, so the install directory cannot be found."},
        {"", false, "Not Found: The library path '' has no directory, so the install directory cannot be found."},
        {"/opt/tg/linux", true,
         "Not Found: The library directory '/opt/tg/linux' does not contain '/lib/', so the program directory "
         "cannot be found."},
    };
    for (const Case& c : cases) {
        EXPECT_THROW_MSG(c.binDir ? Paths::binDirOf(c.path) : Paths::libDirOf(c.path), IBase::cNotFound, c.expect)
            << c.path;
    }
}

// The build tree mirrors the install layout, so the real library finds the
// staged install root.
TEST(InstallDir, BuildTreeMirrorsTheInstall)
{
    const std::string libPath = InstallDir::getLibPath();
    EXPECT_EQ(std::string(TG_STAGE_LIB_DIR) + "/libtgCommon.so", libPath);
    EXPECT_STREQ(TG_STAGE_LIB_DIR, InstallDir::getLibDir());
    EXPECT_STREQ(TG_STAGE_BIN_DIR, InstallDir::getBinDir());
    EXPECT_STREQ(TG_STAGE_DIR, InstallDir::getInstallDir());
    EXPECT_EQ(std::string(TG_STAGE_DIR) + "/data", InstallDir::getDataDir());
    EXPECT_STREQ(TG_STAGE_PLUGIN_DIR, tgPlugInMgr::getPlugInDir());
    // Cached: the same text again.
    EXPECT_EQ(InstallDir::getInstallDir(), InstallDir::getInstallDir());
    EXPECT_EQ(InstallDir::getLibPath(), InstallDir::getLibPath());
}

TEST(InstallDir, Affixes)
{
    EXPECT_STREQ("/", InstallDir::dirSep);
    EXPECT_STREQ("lib", InstallDir::prefix);
    EXPECT_STREQ(".so", InstallDir::suffix);
}

TEST(InstallDir, EnvLibPath)
{
    unsetenv("LD_LIBRARY_PATH");
    EXPECT_STREQ("", InstallDir::getEnvLibPath());
    setenv("LD_LIBRARY_PATH", "/x:/y", 1);
    EXPECT_STREQ("/x:/y", InstallDir::getEnvLibPath());
}

}  // namespace
