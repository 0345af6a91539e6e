// The lock daemon and its client over loopback. Each test runs its own
// daemon; a stake naming "localhost" plays a lock held on another host,
// which the client asks that host's daemon about.
#include <gtest/gtest.h>

#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

#include "FileLocking.h"
#include "tgDMFileSysMsgTable.h"
#include "tgFSTestSupport.h"
#include "tgMsgMatchers.h"
#include "tgSocket.h"
#include "tgStakeFile.h"

using namespace tgFSTest;
using tgDMFileSys::FileLocking;
using tgDMFileSys::tgStakeFile;
using tgDMFileSys::tgStakeOwner;

namespace {

struct DaemonTest : ::testing::Test {
    void start(const std::string& script, const std::vector<std::string>& args = {})
    {
        daemon.start(args, script.empty() ? script : script + "log " + daemon.files.path("log") + "\n");
        // Short waits keep the failing cases quick.
        Tesselgrid_4::tgClientSocket::setConnectionTimeout(2);
        Tesselgrid_4::tgSocket::setMessagingTimeout(1);
        locking = FileLocking::get();
        locking->setPlugInMessage(&sink);
        file = scratch.path("layout.tg");
        scratch.write("layout.tg", "");
    }
    void writeStake(const std::string& host, int pid)
    {
        scratch.write("layout.tg.zellck", tgStakeFile::compose("bob", host, static_cast<uint32_t>(pid),
                                                               time(nullptr), "/x", time(nullptr)));
    }
    uint32_t stakeOwner()
    {
        tgStakeOwner owner;
        tgStakeFile::parse(scratch.read("layout.tg.zellck"), owner);
        return owner.pid;
    }
    std::string stake() const { return file + ".zellck"; }

    Daemon daemon;
    Scratch scratch;
    Sink sink;
    FileLocking* locking = nullptr;
    std::string file;
};

}  // namespace

TEST_F(DaemonTest, AliveAndNotAliveAnswersDecide)
{
    start("alive 4242\nnotalive 4243\n");
    writeStake("localhost", 4242);
    EXPECT_FALSE(locking->lock(file));
    EXPECT_EQ(stakeOwner(), 4242u);
    writeStake("localhost", 4243);
    EXPECT_TRUE(locking->lock(file));
    EXPECT_EQ(stakeOwner(), locking->getOwnProc().getId());
    EXPECT_EQ(daemon.requests(), (std::vector<std::string>{"ProcAlive 4242", "ProcAlive 4243"}));
    EXPECT_TRUE(sink.infos.empty());
}

TEST_F(DaemonTest, TheProcessTableOfTheDaemonsHostAnswers)
{
    start("");
    pid_t dead = runChild([] { return 0; });
    waitChild(dead);
    EXPECT_TRUE(locking->isProcessAlive(static_cast<unsigned>(getpid()), "localhost"));
    EXPECT_FALSE(locking->isProcessAlive(static_cast<unsigned>(dead), "localhost"));
    writeStake("127.0.0.1", dead);
    EXPECT_TRUE(locking->lock(file));
}

TEST_F(DaemonTest, ARefusedHostKeepsItsLockAndIsReported)
{
    start("");
    writeStake("127.0.0.2", 4242);
    EXPECT_FALSE(locking->lock(file));
    EXPECT_EQ(stakeOwner(), 4242u);
    ASSERT_EQ(sink.infos.size(), 1u);
    EXPECT_EQ(sink.infos[0], "tgDMFileSys: Lock file " + stake() +
                                 ": Unable to connect to TG Lock File Daemon(tgFSLockD) on host '127.0.0.2'. Check if "
                                 "tgFSLockD is running on the host. If the host is invalid, remove the .zellck lock "
                                 "file.");
    unsigned status = 0;
    EXPECT_THROW_MSG(locking->isProcessAliveWithTimeout(4242, status, "127.0.0.2", 2), tgDMFileSys::tgcLockDNotActive,
                     "tgFSLockD is not active on machine: 127.0.0.2.");
    EXPECT_EQ(status, 12000u);
}

TEST_F(DaemonTest, RepliesThatAreNotAnAnswerKeepTheLock)
{
    struct Case {
        const char* script;
        const char* host;
    };
    // Each case asks another name of this host, so that every daemon is
    // asked afresh.
    const Case cases[] = {{"reply alive\n", "localhost"},
                          {"reply \n", "127.0.0.1"},
                          {"length 127\nnotalive 4242\n", "127.0.0.3"},
                          {"length 5\nnotalive 4242\n", "127.0.0.4"}};
    for (const Case& c : cases) {
        daemon.stop();
        start(c.script, {"--bind", "127.0.0.1", "--bind", "127.0.0.3", "--bind", "127.0.0.4"});
        writeStake(c.host, 4242);
        EXPECT_FALSE(locking->lock(file)) << c.script;
        EXPECT_EQ(stakeOwner(), 4242u) << c.script;
        unsigned status = 1;
        EXPECT_THROW_MSG(locking->isProcessAliveWithTimeout(4242, status, c.host, 2), tgDMFileSys::tgcLockDNotActive)
            << c.script;
        EXPECT_EQ(status, 0u) << c.script;
    }
    EXPECT_TRUE(sink.infos.empty());
}

TEST_F(DaemonTest, AReplySplitInTwoSendsIsOneAnswer)
{
    start("split 300\nnotalive 4242\n");
    writeStake("localhost", 4242);
    EXPECT_TRUE(locking->lock(file));
}

TEST_F(DaemonTest, ADaemonThatNeverAnswersIsNotWaitedForTwice)
{
    start("silent\n");
    writeStake("localhost", 4242);
    EXPECT_FALSE(locking->lock(file));
    EXPECT_FALSE(locking->lock(file));
    scratch.write("other.tg", "");
    scratch.write("other.tg.zellck", scratch.read("layout.tg.zellck"));
    EXPECT_FALSE(locking->lock(scratch.path("other.tg")));
    // One question reached the daemon; the later ones did not wait again.
    EXPECT_EQ(daemon.requests(), (std::vector<std::string>{"ProcAlive 4242"}));
    EXPECT_EQ(stakeOwner(), 4242u);
}

TEST_F(DaemonTest, QuestionsAboutThisHostStayOnThisHost)
{
    start("notalive 1\n");
    EXPECT_TRUE(locking->isProcessAlive(static_cast<unsigned>(getpid()), nullptr));
    EXPECT_TRUE(locking->isProcessAlive(static_cast<unsigned>(getpid()), locking->getOwnProc().getHostName()));
    EXPECT_TRUE(daemon.requests().empty());
}

TEST_F(DaemonTest, VersionAndTerminate)
{
    start("", {"--version", "7"});
    EXPECT_EQ(locking->getVersion(nullptr), 7u);
    EXPECT_THROW_MSG(locking->getVersion("127.0.0.2"), tgDMFileSys::tgcLockDNotActive);
    EXPECT_TRUE(locking->isActive("127.0.0.1"));
    locking->terminate(nullptr);
    int status = 0;
    EXPECT_EQ(waitpid(daemon.pid, &status, 0), daemon.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    daemon.pid = -1;
    EXPECT_FALSE(locking->isActive(nullptr));
}

TEST_F(DaemonTest, TheDaemonListensOnTheSettingsPort)
{
    // A test set-up may move the daemon to a port of its own.
    setenv("TG_FSLOCKD_PORT", "17001", 1);
    start("notalive 4242\n");
    EXPECT_EQ(FileLocking::getDaemonPort(), 17001u);
    writeStake("localhost", 4242);
    EXPECT_TRUE(locking->lock(file));
    EXPECT_EQ(daemon.requests().size(), 1u);
}
