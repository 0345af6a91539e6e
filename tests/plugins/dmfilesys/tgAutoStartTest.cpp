// The first component of a process starts this host's lock daemon when
// none answers: the kit's own program, or the starter that the plug-in's
// description file names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "FileLocking.h"
#include "tgFSTestSupport.h"

using namespace tgFSTest;
using tgDMFileSys::FileLocking;

namespace {

const std::string starterPath = std::string(TG_TEST_ARTIFACT_DIR) + "/tgTestFakeStarter";

std::vector<std::string> lines(const std::string& path)
{
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// A description file of the back end on the search path, naming a starter.
void describeWithStarter(const Scratch& plugins, const std::string& starter)
{
    plugins.write("tgDMFileSys.plg", "<plugin lib=\"tgDMFileSys\" directory=\"" + std::string(TG_STAGE_LIB_DIR) +
                                         "\" daemonStarter=\"" + starter + "\"/>\n");
    setenv("TG_PLUGIN_PATH", plugins.dir.c_str(), 1);
    setenv("TG_TEST_STARTER_LOG", plugins.path("starter.log").c_str(), 1);
}

}  // namespace

TEST(AutoStart, TheFirstComponentStartsTheInstalledDaemon)
{
    Scratch scratch;
    EXPECT_FALSE(FileLocking::isDaemonStarted());
    Library library(scratch.path("lib"));
    EXPECT_TRUE(FileLocking::isDaemonStarted());
    EXPECT_TRUE(FileLocking::get()->isActive("127.0.0.1"));
    EXPECT_EQ(FileLocking::get()->getVersion(nullptr), 1u);
    FileLocking::get()->terminate(nullptr);
    EXPECT_FALSE(FileLocking::get()->isActive("127.0.0.1"));
}

TEST(AutoStart, AStarterNamedByTheDescriptionFileGetsTheDaemonsPath)
{
    Scratch plugins;
    describeWithStarter(plugins, starterPath);
    Scratch scratch;
    Library library(scratch.path("lib"));
    EXPECT_EQ(lines(plugins.path("starter.log")), (std::vector<std::string>{starterPath, "--", Daemon::programPath()}));
    EXPECT_TRUE(FileLocking::isDaemonStarted());
}

TEST(AutoStart, AStarterWithoutAnAbsolutePathIsNotRun)
{
    Scratch plugins;
    describeWithStarter(plugins, "tgTestFakeStarter");
    setenv("PATH", (std::string(TG_TEST_ARTIFACT_DIR) + ":/usr/bin:/bin").c_str(), 1);
    Scratch scratch;
    Library library(scratch.path("lib"));
    EXPECT_FALSE(plugins.exists("starter.log"));
    EXPECT_TRUE(FileLocking::isDaemonStarted());
}

TEST(AutoStart, ADaemonThatCannotStartLeavesTheLibraryWorking)
{
    setenv("TG_FSLOCKD_BIND", "no-address", 1);
    Scratch scratch;
    Library library(scratch.path("lib"));
    EXPECT_FALSE(FileLocking::isDaemonStarted());
    EXPECT_FALSE(FileLocking::get()->isActive(nullptr));
    library.lib->libPreCreate();
    library.lib->libPostCreate();
    EXPECT_TRUE(scratch.exists("lib/.tglib"));
}
