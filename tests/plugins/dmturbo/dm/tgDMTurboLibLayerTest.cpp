// The client/server back end under the library layer itself: libraries
// made and opened by name through tgLib, the plug-in loaded by the plug-in
// manager, the library server and the lock daemon the kit ships. Two
// processes share one library through one server.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include "IException.h"
#include "tgCellTbl.h"
#include "tgDMInit.h"
#include "tgDMMsgTable.h"
#include "tgException.h"
#include "tgLib.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgString.h"

using namespace Tesselgrid_4;

namespace {

tgScalarName name(const char* text)
{
    static const tgNativeNS ns;
    return tgScalarName(ns, text);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One byte each way between the test and its second process.
class Signal {
public:
    Signal()
    {
        if (pipe(m_fds) != 0)
            m_fds[0] = m_fds[1] = -1;
    }
    ~Signal()
    {
        ::close(m_fds[0]);
        ::close(m_fds[1]);
    }
    void post() { (void)!write(m_fds[1], "x", 1); }
    // Both processes hold both ends, so a peer that dies never ends the
    // read: the wait gives up after a minute instead of hanging the test.
    bool wait()
    {
        pollfd p{m_fds[0], POLLIN, 0};
        if (poll(&p, 1, 60000) != 1)
            return false;
        char c;
        return read(m_fds[0], &c, 1) == 1;
    }

private:
    int m_fds[2];
};

struct tgDMTurboLibLayer : ::testing::Test {
    tgDMTurboLibLayer()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tgDMTurboLayer.XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        libPath = dir + "/mylib";
        std::filesystem::create_directory(libPath);
        // The host's lock daemon, started here so that the test can end it.
        const std::string command = std::string(TG_STAGE_BIN_DIR) + "/tgFSLockD --pidfile " + dir + "/lockd.pid";
        if (std::system(command.c_str()) == 0)
            lockDaemon = std::atoi(readFile(dir + "/lockd.pid").c_str());
    }
    ~tgDMTurboLibLayer() override
    {
        if (lockDaemon > 0)
            kill(lockDaemon, SIGTERM);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Runs body in a process of its own, started before this process loads
    // anything, and returns what it reported.
    template <class Body>
    pid_t spawn(Body&& body)
    {
        if (pipe(m_report) != 0)
            return -1;
        pid_t child = fork();
        if (child == 0) {
            ::close(m_report[0]);
            std::string out;
            const tgTest::tgThrown thrown = tgTest::tgCatch([&] { out = body(); });
            if (thrown.carrier != tgTest::tgMsgCarrier::none)
                out = "exception " + tgTest::tgDescribe(thrown);
            (void)!write(m_report[1], out.data(), out.size());
            _exit(0);
        }
        ::close(m_report[1]);
        return child;
    }
    std::string report(pid_t child)
    {
        std::string text;
        char buffer[256];
        ssize_t n;
        while ((n = read(m_report[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(n));
        ::close(m_report[0]);
        waitpid(child, nullptr, 0);
        return text;
    }

    std::string dir;
    std::string libPath;
    pid_t lockDaemon = -1;

private:
    int m_report[2] = {-1, -1};
};

}  // namespace

TEST_F(tgDMTurboLibLayer, WhatOneProcessCreatesTheOtherSeesAfterItsNextAccess)
{
    ASSERT_GT(lockDaemon, 0);
    Signal created, triedWhileHeld, released;
    const pid_t other = spawn([&]() -> std::string {
        if (!created.wait())
            return "no start";
        tgDMInit(5, 520);
        tgLib* lib = tgLib::open(name("mylib"), tgString(libPath.c_str()), tgString(""), tgcSharedLibMode);
        tgString system;
        lib->getDMSystemName(system);
        std::string out = system.getData();
        // Write access is the first process's: none for this one meanwhile.
        out += lib->getAccess(tgcReadLibAccess, 1) ? " granted" : " busy";
        triedWhileHeld.post();
        if (!released.wait())
            return out + " no release";
        if (!lib->getAccess(tgcReadLibAccess, 10))
            return out + " refused";
        out += tgCell::find(lib, name("inv")) ? " inv" : " -";
        out += tgCell::find(lib, name("nand")) ? " nand" : " -";
        out += " " + std::to_string(lib->getCells().getCount());
        lib->releaseAccess();
        lib->close();
        return out;
    });
    ASSERT_GT(other, 0);

    tgDMInit(5, 520);
    tgLib* lib = tgLib::create(name("mylib"), tgString(libPath.c_str()), tgcSharedLibMode, tgString("tgDMTurbo"));
    ASSERT_NE(nullptr, lib);
    ASSERT_TRUE(lib->getAccess(tgcWriteLibAccess));
    tgCell::get(lib, name("inv"));
    tgCell::get(lib, name("nand"));
    created.post();
    ASSERT_TRUE(triedWhileHeld.wait());
    lib->releaseAccess();
    released.post();
    EXPECT_EQ("tgDMTurbo busy inv nand 2", report(other));

    // Closed and opened again, the library still holds what was made.
    lib->close();
    EXPECT_TRUE(tgLib::exists(tgString(libPath.c_str())));
    lib = tgLib::open(name("mylib"), tgString(libPath.c_str()), tgString(""), tgcSharedLibMode);
    ASSERT_TRUE(lib->getAccess(tgcReadLibAccess));
    EXPECT_NE(nullptr, tgCell::find(lib, name("nand")));
    EXPECT_EQ(nullptr, tgCell::find(lib, name("nor")));
    lib->releaseAccess();
    lib->close();
}
