// The lock-daemon client against a stand-in daemon on this host's port 16725.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "IPlugInMessage.h"
#include "tgDMTurboFakes.h"
#include "tgDMTurboLockDaemon.h"
#include "tgDMTurboPlugIn.h"
#include "tgDMTurboPlugInTestUtil.h"

using namespace tgDMTurbo;
using namespace tgDMTurboTest;

namespace {

// Sink that keeps the warnings it is given.
class Sink : public tgCommon::PlugInBase<tgPlugIn::IPlugInMessage> {
public:
    void notifyInfo(const tgCommon::SPtr<tgCommon::IString>&, const tgCommon::SPtr<tgCommon::IString>&) override {}
    void notifyWarning(const tgCommon::SPtr<tgCommon::IString>& message,
                       const tgCommon::SPtr<tgCommon::IString>&) override
    {
        warnings.push_back(message->str());
    }
    std::vector<std::string> warnings;
};

// A process that has ended, on this host.
unsigned deadPid()
{
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return static_cast<unsigned>(child);
}

}  // namespace

TEST(tgDMTurboLockDaemon, LivenessAnswers)
{
    FakeLockDaemon daemon({{"ProcAlive 1", "Alive!"},
                           {"ProcAlive 2", "NotAlive"},
                           {"ProcAlive 3", "maybe"},
                           {"ProcAlive 4", "<split>Alive"},
                           {"ProcAlive 5", std::string(300, 'x')}});
    ASSERT_TRUE(daemon.listening);
    PlugInFixture f;
    LockDaemon::set(f.previous);  // the real client, towards the stand-in
    tgCommon::ProcInfo process;
    auto alive = [&](const char* host, unsigned long pid) {
        process.set(host, pid);
        return f.p().alive(process);
    };
    EXPECT_TRUE(alive("", 9));
    tgCommon::ProcInfo self;
    self.setThisProcess();
    EXPECT_TRUE(alive(self.getHostName(), static_cast<unsigned long>(getpid())));
    EXPECT_FALSE(alive(self.getHostName(), deadPid()));
    // Another host's processes are asked of its daemon (here the stand-in,
    // reached as "localhost"): only an explicit "NotAlive" makes a process
    // dead; an answer in two parts is read whole; an overlong one is unknown.
    EXPECT_TRUE(alive("localhost", 1));
    EXPECT_FALSE(alive("localhost", 2));
    EXPECT_TRUE(alive("localhost", 3));
    EXPECT_TRUE(alive("localhost", 4));
    EXPECT_TRUE(alive("localhost", 5));
    // A host whose daemon cannot be reached.
    EXPECT_TRUE(alive("127.0.0.2", 2));
    EXPECT_EQ((std::vector<std::string>{"ProcAlive 1", "ProcAlive 2", "ProcAlive 3", "ProcAlive 4", "ProcAlive 5"}),
              daemon.requests());
    LockDaemon::set(&f.daemon);
}

TEST(tgDMTurboLockDaemon, VersionAndMessages)
{
    FakeLockDaemon daemon({{"Version", "1"}, {"Terminate", "bye"}});
    TcpLockDaemon client;
    EXPECT_TRUE(client.isActive("localhost"));
    EXPECT_EQ(1, client.getVersion("localhost"));
    EXPECT_EQ(-1, client.getVersion("127.0.0.2"));
    EXPECT_FALSE(client.isActive("127.0.0.2"));
    client.terminate("localhost");
    EXPECT_EQ((std::vector<std::string>{"", "Version", "Terminate"}), daemon.requests());
}

TEST(tgDMTurboLockDaemon, ADaemonOfAnotherVersionIsLeftRunning)
{
    FakeLockDaemon daemon({{"Version", "2"}, {"Terminate", "bye"}});
    ASSERT_TRUE(daemon.listening);
    LockDaemon::s_startedByThisProcess = false;
    tgCommon::SPtr<tgPlugIn::ILib> p(new PlugIn);
    // This process did not start it: it is not told to end; the application
    // hears about it once a message sink is given.
    for (const std::string& r : daemon.requests())
        EXPECT_NE("Terminate", r);
    Sink* sink = new Sink;
    tgCommon::SPtr<tgPlugIn::IPlugInMessage> sinkHeld(sink);
    static_cast<PlugIn*>(p.get())->setPlugInMessage(sink);
    ASSERT_EQ(1u, sink->warnings.size());
    EXPECT_NE(std::string::npos, sink->warnings[0].find("version other than 1"));

    // One this process started is replaced.
    LockDaemon::s_startedByThisProcess = true;
    tgCommon::SPtr<tgPlugIn::ILib> q(new PlugIn);
    EXPECT_EQ("Terminate", daemon.requests().back());
}

TEST(tgDMTurboLockDaemon, MessageFraming)
{
    int fds[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
    tgCSMsg out, in;
    EXPECT_EQ(14u, out.send(fds[0], "%s %d", "ProcAlive", 4711));
    EXPECT_EQ(14u, in.recv(fds[1], 1));
    EXPECT_STREQ("ProcAlive 4711", in.text());
    // 256 bytes or more are refused unread.
    std::string big = std::string("\0\0\1\0", 4) + std::string(256, 'x');
    ASSERT_EQ(static_cast<ssize_t>(big.size()), write(fds[0], big.data(), big.size()));
    EXPECT_EQ(0u, in.recv(fds[1], 1));
    close(fds[0]);
    close(fds[1]);
}
