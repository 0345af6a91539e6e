// Daemon start with stand-in programs: tgTestFakeDaemon (staged in the
// program directory) writes its argument vector to a file and exits with a
// given status; tgTestFakeStarter (in the test scratch directory) records its
// own vector and executes the rest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgDaemonUtils.h"
#include "tgException.h"
#include "tgMsgMatchers.h"

using namespace Tesselgrid_4;

namespace {

const std::string daemonPath = std::string(TG_STAGE_BIN_DIR) + "/tgTestFakeDaemon";
const std::string starterPath = std::string(TG_TEST_ARTIFACT_DIR) + "/tgTestFakeStarter";

class Scratch {
public:
    Scratch()
    {
        char templ[] = "/tmp/tgDaemonXXXXXX";
        dir = mkdtemp(templ);
        setenv("TG_PLUGIN_PATH", dir.c_str(), 1);
        setenv("TG_TEST_STARTER_LOG", starterLog().c_str(), 1);
    }
    ~Scratch()
    {
        for (const char* f : {"/daemon.out", "/starter.out", "/a.plg", "/b.plg", "/c.plg", "/d.plg", "/e.plg"})
            unlink((dir + f).c_str());
        rmdir(dir.c_str());
    }
    std::string daemonOut() const { return dir + "/daemon.out"; }
    std::string starterLog() const { return dir + "/starter.out"; }
    void plg(const char* classId, const std::string& attrs) const
    {
        std::ofstream(dir + "/" + classId + ".plg") << "<plugin " << attrs << "/>\n";
    }

    std::string dir;
};

std::vector<std::string> lines(const std::string& file)
{
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

typedef std::vector<std::string> V;

}  // namespace

TEST(tgDaemonUtil, StartsFromTheProgramDirectoryWithoutAShell)
{
    Scratch scratch;
    std::string out = scratch.daemonOut();
    // An argument a shell would expand or split reaches the program as is.
    std::string tricky = "$(touch x); a b";
    char* args[] = {out.data(), const_cast<char*>("0"), tricky.data()};
    tgStartDaemon("tgTestFakeDaemon", args, 3);
    EXPECT_EQ(lines(out), (V{daemonPath, out, "0", tricky}));
    EXPECT_TRUE(lines(scratch.starterLog()).empty());
}

TEST(tgDaemonUtil, WithoutArgumentsTheVectorIsThePathAlone)
{
    // The fake daemon needs arguments; exit status 99 shows it ran with none.
    EXPECT_THROW_MSG(tgStartDaemon("tgTestFakeDaemon", nullptr, 0), tgcChildProcessProblem,
                     ::testing::HasSubstr("status 99"));
}

TEST(tgDaemonUtil, FailuresOfTheChild)
{
    Scratch scratch;
    std::string out = scratch.daemonOut();
    struct Case {
        const char* program;
        const char* status;
        const char* text;
    };
    const Case cases[] = {
        {"tgTestFakeDaemon", "2", "The process exited with status 2."},
        {"tgTestNoSuchProgram", "0", "The process exited with status 1."},  // cannot be executed
    };
    for (const Case& c : cases) {
        char* args[] = {out.data(), const_cast<char*>(c.status)};
        try {
            tgStartDaemon(c.program, args, 2);
            FAIL() << c.program;
        } catch (const tgError& e) {
            EXPECT_MSG(e, tgcChildProcessProblem);
            std::string msg = e.getMsg().getData();
            const std::string head = "Problem encountered with child process '";
            ASSERT_EQ(msg.compare(0, head.size(), head), 0) << msg;
            EXPECT_GT(atoi(msg.c_str() + head.size()), 0) << msg;
            EXPECT_NE(msg.find(std::string("'. ") + c.text), std::string::npos) << msg;
        }
    }
}

TEST(tgDaemonUtil, ProcessWideStarterWrapsTheProgram)
{
    Scratch scratch;
    std::string out = scratch.daemonOut();
    // A starter without a directory is found through PATH, as execvp does.
    setenv("PATH", (std::string(TG_TEST_ARTIFACT_DIR) + ":/usr/bin:/bin").c_str(), 1);
    tgDaemonUtil::setStarter("tgTestFakeStarter");
    char* args[] = {out.data(), const_cast<char*>("0"), const_cast<char*>("-a"), const_cast<char*>("1")};
    tgStartDaemon("tgTestFakeDaemon", args, 4);
    EXPECT_EQ(lines(scratch.starterLog()), (V{"tgTestFakeStarter", "--", daemonPath, out, "0", "-a", "1"}));
    EXPECT_EQ(lines(out), (V{daemonPath, out, "0", "-a", "1"}));
}

TEST(tgDaemonUtil, StarterFromDescriptionFilesAppliesToItsClassOnly)
{
    Scratch scratch;
    std::string out = scratch.daemonOut();
    // a names the starter; b has none but treats as a; c treats as b (only
    // one step is taken); d names a relative path and e a bare name, which
    // are refused even where PATH would find it.
    setenv("PATH", (std::string(TG_TEST_ARTIFACT_DIR) + ":/usr/bin:/bin").c_str(), 1);
    scratch.plg("a", "lib=\"x\" daemonStarter=\"" + starterPath + "\"");
    scratch.plg("b", "treatAs=\"a\"");
    scratch.plg("c", "treatAs=\"b\"");
    scratch.plg("d", "lib=\"x\" daemonStarter=\"./tgTestFakeStarter\"");
    scratch.plg("e", "lib=\"x\" daemonStarter=\"tgTestFakeStarter\"");
    for (const char* classId : {"a", "b", "c", "d", "e", "missing"})
        tgDaemonUtil::getStarterFromPluginFile(classId);
    struct Case {
        const char* classId;
        bool hasStarter;
    };
    for (const Case& c : {Case{"a", true}, Case{"b", true}, Case{"c", false}, Case{"d", false}, Case{"e", false},
                          Case{"missing", false}}) {
        tgString starter;
        EXPECT_EQ(tgDaemonUtil::getClassStarter(c.classId, starter), c.hasStarter) << c.classId;
        if (c.hasStarter) {
            EXPECT_STREQ(starter, starterPath.c_str());
        }
    }
    EXPECT_TRUE(tgDaemonUtil::getStarter().isEmpty());

    char* args[] = {out.data(), const_cast<char*>("0")};
    tgStartDaemon("b", "tgTestFakeDaemon", args, 2);
    EXPECT_EQ(lines(scratch.starterLog()), (V{starterPath, "--", daemonPath, out, "0"}));

    // Another class's daemons are not wrapped.
    unlink(scratch.starterLog().c_str());
    tgStartDaemon("c", "tgTestFakeDaemon", args, 2);
    EXPECT_TRUE(lines(scratch.starterLog()).empty());
    EXPECT_EQ(lines(out), (V{daemonPath, out, "0"}));

    // A description file that has gone leaves the starter read before.
    unlink((scratch.dir + "/a.plg").c_str());
    tgDaemonUtil::getStarterFromPluginFile("a");
    tgString starter;
    EXPECT_TRUE(tgDaemonUtil::getClassStarter("a", starter));
}
