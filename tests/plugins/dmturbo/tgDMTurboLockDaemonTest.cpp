// The lock-daemon client against the kit's daemon, run with scripted answers
// on this host's port 16725.
#include <chrono>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "IPlugInMessage.h"
#include "tgDMTurboFakes.h"
#include "tgDMTurboKitLockDaemon.h"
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
    PlugInFixture f;
    LockDaemon::set(f.previous);  // the real client, towards the kit's daemon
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
    // A host whose daemon cannot be reached: the process may live.
    EXPECT_TRUE(alive("127.0.0.2", 2));

    // Another host's processes are asked of its daemon (here the kit's,
    // reached as "localhost"): only an explicit "NotAlive" makes a process
    // dead; a reply in two parts is read whole; an overlong length or an
    // answer that says neither counts as unknown.
    const struct {
        const char* script;
        bool alive;
    } cases[] = {
        {"alive 1", true},
        {"notalive 1", false},
        {"split 50\nnotalive 1", false},
        {"length 300\nnotalive 1", true},
        {"reply maybe", true},
    };
    for (const auto& c : cases) {
        KitLockDaemon daemon(c.script);
        ASSERT_TRUE(daemon.running()) << c.script;
        EXPECT_EQ(c.alive, alive("localhost", 1)) << c.script;
        EXPECT_EQ(std::vector<std::string>{"ProcAlive 1"}, daemon.requests()) << c.script;
    }
    LockDaemon::set(&f.daemon);
}

TEST(tgDMTurboLockDaemon, VersionAndTermination)
{
    KitLockDaemon daemon("");
    TcpLockDaemon client;
    EXPECT_TRUE(client.isActive("localhost"));
    EXPECT_EQ(1, client.getVersion("localhost"));
    EXPECT_EQ(-1, client.getVersion("127.0.0.2"));
    EXPECT_FALSE(client.isActive("127.0.0.2"));
    client.terminate("localhost");
    for (int i = 0; i < 100 && daemon.running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(daemon.running());
    EXPECT_EQ((std::vector<std::string>{"Version", "Terminate"}), daemon.requests());
}

TEST(tgDMTurboLockDaemon, ADaemonOfAnotherVersionIsLeftRunning)
{
    KitLockDaemon daemon("", {"--version", "2"});
    ASSERT_TRUE(daemon.running());
    LockDaemon::s_startedByThisProcess = false;
    tgCommon::SPtr<tgPlugIn::ILib> p(new PlugIn);
    // This process did not start it: it is not told to end; the application
    // hears about it once a message sink is given.
    EXPECT_EQ(std::vector<std::string>{"Version"}, daemon.requests());
    EXPECT_TRUE(daemon.running());
    Sink* sink = new Sink;
    tgCommon::SPtr<tgPlugIn::IPlugInMessage> sinkHeld(sink);
    static_cast<PlugIn*>(p.get())->setPlugInMessage(sink);
    ASSERT_EQ(1u, sink->warnings.size());
    EXPECT_NE(std::string::npos, sink->warnings[0].find("version other than 1"));

    // One this process started is replaced by one of the kit's version.
    LockDaemon::s_startedByThisProcess = true;
    tgCommon::SPtr<tgPlugIn::ILib> q(new PlugIn);
    EXPECT_EQ("Terminate", daemon.requests().back());
    TcpLockDaemon client;
    EXPECT_EQ(1, client.getVersion("localhost"));
    client.terminate("localhost");  // the replacement, which this test started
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
