// The library server program, driven with raw frames.
#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tgDMTurboAction.h"
#include "tgDMTurboDB.h"
#include "tgDMTurboLibFile.h"
#include "tgDMTurboLog.h"
#include "tgDMTurboMsgKinds.h"
#include "tgDMTurboMsgs.h"
#include "tgDMTurboServerTestUtil.h"
#include "tgDMTurboStringTbl.h"

using namespace tgDMTurbo;
using namespace tgDMTurboTest;

namespace {

// One client's view of a library at the server: its key, its copy of the
// server's strings and the strings it adds before it sends them.
struct Client {
    explicit Client(uint32_t port) : raw(port), local(&master) {}

    uint32_t open(const std::string& path, bool create)
    {
        raw.set(cServeLib) << path << int64_t(0);
        EXPECT_EQ(uint32_t(cServeLib), raw.exchange());
        raw.set(create ? cLibCreate : cLibOpen) << std::string("lib") << path;
        if (create)
            raw.msg << uint32_t(10000);
        uint32_t id = raw.exchange();
        if (id == cError)
            return 0xFFFFFFFF - raw.errorCode();
        raw.msg >> key;
        return key;
    }

    // The status of an access request (0xFF: no reply, 'E' + code: error); a
    // granted reply's strings are taken in and its log records listed.
    int access(uint32_t timeout, uint32_t extraWait = 0)
    {
        raw.set(cGetAccess) << key << timeout << uint32_t(1);
        uint32_t id = raw.exchange(extraWait);
        if (id != cGetAccess)
            return id == cError ? 'E' : 0xFF;
        char status;
        raw.msg >> status;
        replayed.clear();
        if (status == 0 || status == 1)
            return status;
        master.strmIn(raw.msg);
        local.setMaster(&master);
        if (status == 2) {
            image = hex(raw.msg, raw.msg.getPosition());
            return status;
        }
        uint32_t chunks;
        raw.msg >> chunks;
        struct Lister : VLogRun {
            Client* c;
            void execute(char op, char layout, uint32_t* words) override
            {
                std::string line(1, op);
                for (unsigned i = 0; i < Action::getNumStr(op, static_cast<uint8_t>(layout)); ++i)
                    line += " " + (Action::isNumberWord(op, static_cast<uint8_t>(layout), i)
                                       ? std::to_string(words[i])
                                       : c->master[words[i]]);
                c->replayed.push_back(line);
            }
        } lister;
        lister.c = this;
        for (uint32_t i = 0; i < chunks; ++i)
            DMLog::execute(raw.msg, &lister);
        return status;
    }

    uint32_t release()
    {
        raw.set(cReleaseAccess) << key;
        return raw.exchange();
    }

    // Sends records; returns the reply id (the error code is in lastError).
    uint32_t send(const std::vector<Action>& actions)
    {
        DMLog log;
        for (const Action& a : actions)
            log << a;
        raw.set(cSendData) << key;
        local.strmOut(raw.msg, 0);
        log.strmOut(raw.msg);
        uint32_t id = raw.exchange();
        if (id == cError)
            lastError = raw.errorCode();
        else
            local.updateMaster();
        return id;
    }

    Action cell(char op, const std::string& name)
    {
        uint32_t w[] = {local[name]};
        return Action(op, 1, w);
    }
    Action cellView(char op, const std::string& c, const std::string& v, const std::string& t)
    {
        uint32_t w[] = {local[c], local[v], local[t]};
        return Action(op, 3, w);
    }
    // A file of a cell view.
    Action file(char op, const std::string& name, uint32_t number, const std::string& c, uint8_t flags = 0)
    {
        uint32_t w[] = {local[name], number, local[c], local["layout"], local["maskLayout"]};
        if (op != 'a') {
            uint32_t r[] = {w[0], w[2], w[3], w[4]};
            return Action(op, static_cast<uint8_t>(0x13 | flags), r);
        }
        return Action(op, static_cast<uint8_t>(0x13 | flags), w);
    }

    uint32_t lockCode(uint32_t id, const std::string& file, const std::string& cell)
    {
        raw.set(id) << key << uint32_t('J') << local[file] << uint32_t('I') << local[cell] << local["layout"]
                    << local["maskLayout"];
        uint32_t reply = raw.exchange();
        if (reply == cError)
            return raw.errorCode();
        uint32_t code = 0;
        if (raw.msg.remaining() >= 4)
            raw.msg >> code;
        return code;
    }

    RawClient raw;
    StringTbl master;
    StringTbl local;
    uint32_t key = 0;
    uint32_t lastError = 0;
    std::string image;
    std::vector<std::string> replayed;
};

class tgDMTurboServedLib : public ::testing::Test {
protected:
    std::string lib() const { return dir / "lib"; }
    void SetUp() override { std::filesystem::create_directory(lib()); }

    ScratchDir dir;
};

}  // namespace

TEST(tgDMTurboServer, StartsInTheBackgroundAndAnswersItsQueries)
{
    ScratchDir dir;
    // Started as the back end starts it: the started process ends once the
    // server listens, and the port file tells where.
    std::string command = serverProgram() + " -portNumber 0 -portFile " + (dir / "port") + " -logFile " +
                          (dir / "s.slog") + " -logVerbosity 2 -waitToClose 2";
    ASSERT_EQ(0, system(command.c_str()));
    uint32_t port = static_cast<uint32_t>(std::stoul(ScratchDir::read(dir / "port")));
    {
        RawClient c(port);
        ASSERT_TRUE(c.channel.connected());
        c.set(cPing);
        ASSERT_EQ(uint32_t(cPing), c.exchange());
        std::string logFile;
        uint32_t verbosity;
        c.msg >> logFile >> verbosity;
        EXPECT_EQ(dir / "s.slog", logFile);
        EXPECT_EQ(2u, verbosity);
        c.set(cGetServerVersion);
        ASSERT_EQ(uint32_t(cGetServerVersion), c.exchange());
        EXPECT_EQ("02 00 00", c.payload());
        c.set(cNumLibs);
        c.exchange();
        EXPECT_EQ("00 00 00 00", c.payload());
        // Ids the back end never sends, and damaged payloads, get error replies.
        for (uint32_t id : {4u, 32u, 38u}) {
            c.set(id);
            ASSERT_EQ(uint32_t(cError), c.exchange());
            EXPECT_EQ(uint32_t(tgcTurboInvalidMsg), c.errorCode());
        }
        c.set(cLibOpen) << std::string("lib");
        ASSERT_EQ(uint32_t(cError), c.exchange());
    }
    // With no client left, the server ends after its idle time.
    std::string log = ScratchDir::read(dir / "s.slog");
    size_t at = log.find("(pid ");
    ASSERT_NE(std::string::npos, at);
    pid_t pid = static_cast<pid_t>(std::stol(log.substr(at + 5)));
    for (int i = 0; i < 60 && kill(pid, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_NE(0, kill(pid, 0));
    EXPECT_NE(std::string::npos, ScratchDir::read(dir / "s.slog").find("no client for 2 seconds"));
}

TEST(tgDMTurboServer, RefusesBadOptionsAndTakenPorts)
{
    TestServer first;
    ASSERT_NE(0u, first.port());
    std::string taken = serverProgram() + " -foreground -portNumber " + std::to_string(first.port()) + " 2>/dev/null";
    EXPECT_EQ(1, WEXITSTATUS(system(taken.c_str())));
    EXPECT_EQ(2, WEXITSTATUS(system((serverProgram() + " -portNumber x 2>/dev/null").c_str())));
    EXPECT_EQ(2, WEXITSTATUS(system((serverProgram() + " -bogus 1 2>/dev/null").c_str())));
}

TEST_F(tgDMTurboServedLib, ServesLibraryDirectoriesOnly)
{
    TestServer server;
    RawClient c(server.port());
    auto serve = [&](const std::string& path) {
        c.set(cServeLib) << path << int64_t(0);
        c.exchange();
        uint32_t v;
        c.msg >> v;
        return v;
    };
    EXPECT_EQ(0u, serve(dir / "missing"));
    EXPECT_EQ(0u, serve("relative/path"));
    ScratchDir::write(dir / "other/notes.txt", "x");
    EXPECT_EQ(0u, serve(dir / "other"));
    EXPECT_EQ(1u, serve(lib()));
    EXPECT_EQ(1u, serve(lib() + "/."));  // the same library, however named
    // The server describes itself in the library directory.
    std::string xml = ScratchDir::read(lib() + "/server.xml");
    EXPECT_NE(std::string::npos, xml.find("PortNumber=\"" + std::to_string(server.port()) + "\""));
    EXPECT_NE(std::string::npos, xml.find("LibPath=\"" + lib() + "\""));

    // A second server cannot serve a library that one serves.
    TestServer second;
    RawClient d(second.port());
    d.set(cServeLib) << lib() << int64_t(0);
    d.exchange();
    EXPECT_EQ("00 00 00 00", d.payload());
    d.set(cLibOpen) << std::string("lib") << lib();
    ASSERT_EQ(uint32_t(cError), d.exchange());
    EXPECT_EQ(uint32_t(tgcTurboLibServedElsewhere), d.errorCode());

    // When the first one ends, its description goes and the other may serve.
    server.stop();
    EXPECT_FALSE(std::filesystem::exists(lib() + "/server.xml"));
    d.set(cServeLib) << lib() << int64_t(0);
    d.exchange();
    EXPECT_EQ("00 00 00 01", d.payload());
}

TEST_F(tgDMTurboServedLib, CreateOpenAndExclusiveAccess)
{
    TestServer server;
    Client a(server.port()), b(server.port());
    ASSERT_NE(0u, a.open(lib(), true));
    EXPECT_TRUE(std::filesystem::exists(lib() + "/lib.xml"));
    EXPECT_EQ(0xFFFFFFFF - tgcTurboLibExists, b.open(lib(), true));
    EXPECT_EQ(0xFFFFFFFF - tgcTurboLibNotFound, b.open(dir / "nolib", false));
    uint32_t bKey = b.open(lib(), false);
    ASSERT_NE(a.key, bKey);
    // One connection opens a library once.
    EXPECT_EQ(0xFFFFFFFF - tgcTurboLibReopened, b.open(lib(), false));
    b.key = bKey;

    a.raw.set(cNumLibs);
    a.raw.exchange();
    EXPECT_EQ("00 00 00 01", a.raw.payload());

    // A key is good only on the connection it was given to.
    b.raw.set(cLibClose) << a.key;
    ASSERT_EQ(uint32_t(cError), b.raw.exchange());
    EXPECT_EQ(uint32_t(tgcTurboInvalidLibKey), b.raw.errorCode());

    a.raw.set(cLibExclusiveAccess) << a.key;
    a.raw.exchange();
    EXPECT_EQ("00", a.raw.payload());  // b has it open too
    b.raw.set(cLibClose) << b.key;
    EXPECT_EQ(uint32_t(cLibClose), b.raw.exchange());
    a.raw.set(cLibExclusiveAccess) << a.key;
    a.raw.exchange();
    EXPECT_EQ("01", a.raw.payload());
    EXPECT_EQ(0xFFFFFFFF - tgcTurboLibOpenExclusive, b.open(lib(), false));
}

TEST_F(tgDMTurboServedLib, AccessIsSerialisedAndBringsClientsUpToDate)
{
    TestServer server;
    Client a(server.port()), b(server.port());
    a.open(lib(), true);
    b.open(lib(), false);

    ASSERT_EQ(2, a.access(0));
    EXPECT_EQ("00 00 00 00 00 00 00 00 00 00 00 00", a.image);  // the empty library
    EXPECT_EQ(0, b.access(0));                                             // a holds it
    EXPECT_EQ(uint32_t(cSendData), a.send({a.cell('a', "c1"), a.cellView('a', "c1", "layout", "maskLayout"),
                                           a.file('a', "layout.tg", 0, "c1", 0x08)}));

    // b waits with a time-out; a's release hands the access over.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        a.release();
    });
    ASSERT_EQ(2, b.access(5, 5));
    releaser.join();
    EXPECT_NE(std::string::npos, b.image.find("00 00 00 01"));  // one cell
    ASSERT_EQ(uint32_t(cSendData), b.send({b.cell('a', "c2")}));
    b.release();

    // a gets b's strings and chunk, not its own.
    ASSERT_EQ(3, a.access(0));
    EXPECT_EQ((std::vector<std::string>{"a c2"}), a.replayed);
    a.release();
    ASSERT_EQ(1, a.access(0));  // nothing new
    a.release();

    // A wait that runs out is refused.
    ASSERT_EQ(1, b.access(0));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, a.access(1, 2));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST_F(tgDMTurboServedLib, ChangesAreCheckedBeforeAnythingIsApplied)
{
    TestServer server;
    Client a(server.port()), b(server.port());
    a.open(lib(), true);
    b.open(lib(), false);
    // Without access nothing is taken.
    EXPECT_EQ(uint32_t(cError), a.send({a.cell('a', "c1")}));
    EXPECT_EQ(uint32_t(tgcTurboInvalidMsg), a.lastError);

    ASSERT_EQ(2, a.access(0));
    ASSERT_EQ(uint32_t(cSendData), a.send({a.cell('a', "c1"), a.file('a', "f", 7, "c1")}));
    std::string before = ScratchDir::read(lib() + "/lib.xml");

    // A data-file number that another file owns, a name that is no string,
    // an unknown operation: each refuses the whole chunk.
    uint32_t bad[] = {999999, 1, 2};
    for (auto chunk : std::vector<std::vector<Action>>{
             {a.cell('a', "c2"), a.file('a', "g", 7, "c1")},
             {a.cell('a', "c3"), Action('a', 1, bad)},
             {Action('z', 1, bad)}}) {
        a.local.setMaster(&a.master);
        EXPECT_EQ(uint32_t(cError), a.send(chunk));
        EXPECT_EQ(uint32_t(tgcTurboInvalidMsg), a.lastError);
        EXPECT_EQ(before, ScratchDir::read(lib() + "/lib.xml"));
    }
    // A file removed in the same chunk gives its number up, before or after
    // (a renamed file comes as the new name first, then the old one's
    // removal); the number stays taken in later chunks.
    a.local.setMaster(&a.master);
    EXPECT_EQ(uint32_t(cSendData), a.send({a.file('a', "g", 7, "c1"), a.file('r', "f", 0, "c1")}));
    EXPECT_EQ(uint32_t(cSendData), a.send({a.file('r', "g", 0, "c1"), a.file('a', "h", 7, "c1")}));
    EXPECT_EQ(uint32_t(cError), a.send({a.file('a', "i", 7, "c1")}));
    a.local.setMaster(&a.master);
    // Removing the cell frees every number under it.
    EXPECT_EQ(uint32_t(cSendData), a.send({a.cell('r', "c1"), a.cell('a', "c9"), a.file('a', "j", 7, "c9")}));
}

TEST_F(tgDMTurboServedLib, LocksBelongToSessions)
{
    TestServer server;
    Client a(server.port()), b(server.port());
    a.open(lib(), true);
    b.open(lib(), false);
    a.access(0);
    a.send({a.cell('a', "c"), a.cellView('a', "c", "layout", "maskLayout"), a.file('a', "f", 0, "c", 0x08),
            a.file('a', "g", 1, "c")});
    a.release();
    b.access(0);
    b.release();

    EXPECT_EQ(uint32_t(cNotLocked), a.lockCode(cGetLockStatus, "f", "c"));
    EXPECT_EQ(uint32_t(cLockGranted), a.lockCode(cLockObj, "f", "c"));
    EXPECT_EQ(uint32_t(cLockedByClient), a.lockCode(cGetLockStatus, "f", "c"));
    EXPECT_EQ(uint32_t(cLockedByOther), b.lockCode(cGetLockStatus, "f", "c"));
    EXPECT_NE(uint32_t(cLockGranted), b.lockCode(cLockObj, "f", "c"));
    b.lockCode(cUnlockObj, "f", "c");
    EXPECT_EQ(uint32_t(cLockedByOther), b.lockCode(cGetLockStatus, "f", "c"));
    EXPECT_EQ(uint32_t(tgcTurboObjectNotFound), a.lockCode(cLockObj, "layout", "c"));  // a name, no file

    // The locks of a connection that goes away go with it.
    a.raw.channel.close();
    for (int i = 0; i < 50 && b.lockCode(cGetLockStatus, "f", "c") != cNotLocked; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(uint32_t(cNotLocked), b.lockCode(cGetLockStatus, "f", "c"));
    EXPECT_EQ(uint32_t(cLockGranted), b.lockCode(cLockObj, "f", "c"));
}

TEST_F(tgDMTurboServedLib, AClientKilledWhileHoldingAccessLosesNothingItSent)
{
    TestServer server;
    Client b(server.port());
    {
        Client a(server.port());
        a.open(lib(), true);
        a.access(0);
        a.send({a.cell('a', "kept")});
    }
    pid_t child = fork();
    if (child == 0) {
        Client a(server.port());
        a.open(lib(), false);
        if (a.access(0) != 2 || a.send({a.cell('a', "sent")}) != cSendData)
            _exit(1);
        kill(getpid(), SIGKILL);
        _exit(2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    b.open(lib(), false);
    // The dead client's access went back to the library at once.
    ASSERT_EQ(2, b.access(3, 3));
    // It is on disk: in the journal beside the library file.
    EXPECT_NE(std::string::npos, ScratchDir::read(lib() + "/lib.jrn").find("a01 sent\n"));
}

TEST_F(tgDMTurboServedLib, LibraryOutlivesItsServer)
{
    {
        TestServer server;
        Client a(server.port());
        a.open(lib(), true);
        a.access(0);
        ASSERT_EQ(uint32_t(cSendData),
                  a.send({a.cell('a', "c%1 x"), a.cellView('a', "c%1 x", "layout", "maskLayout"),
                          a.file('a', "layout.tg", 4, "c%1 x", 0x08), a.file('a', "notes", 9, "c%1 x")}));
        a.raw.set(cStop);
        EXPECT_EQ(uint32_t(cStop), a.raw.exchange());
        EXPECT_EQ(0, server.wait());
    }
    TestServer server;
    Client b(server.port());
    ASSERT_NE(0xFFFFFFFF - tgcTurboCannotReadLibFile, b.open(lib(), false));
    ASSERT_EQ(2, b.access(0));
    EXPECT_NE(StringTbl::cNoString, b.master.findKey("c%1 x"));
    // The primary file comes first with its number, then the other one.
    std::string image = b.image;
    size_t primary = image.find("00 00 00 04"), other = image.find("00 00 00 09");
    EXPECT_NE(std::string::npos, primary);
    EXPECT_LT(primary, other);

    // A server that is killed loses nothing it answered: its journal is
    // replayed onto the library file by the next server.
    b.release();
    b.access(0);
    ASSERT_EQ(uint32_t(cSendData), b.send({b.cell('a', "after")}));
    b.release();
    kill(server.pid(), SIGKILL);
    server.wait();
    {
        TestServer next;
        Client d(next.port());
        d.open(lib(), false);
        ASSERT_EQ(2, d.access(0));
        EXPECT_NE(StringTbl::cNoString, d.master.findKey("after"));
        EXPECT_FALSE(std::filesystem::exists(lib() + "/lib.jrn"));  // written into lib.xml
    }

    // A damaged library file is reported, not taken for an empty library.
    server.stop();
    ScratchDir::write(lib() + "/lib.xml", "<TurboLibrary Version=\"1\"><Bogus/></TurboLibrary>");
    TestServer again;
    Client c(again.port());
    EXPECT_EQ(0xFFFFFFFF - tgcTurboCannotReadLibFile, c.open(lib(), false));
}

TEST_F(tgDMTurboServedLib, BadFramesCloseTheConnection)
{
    TestServer server({"-frameSeconds", "1"});
    {
        SocketChannel c(server.port());
        std::string tooShort = u32(4) + u32(2);
        ::send(c.fd(), tooShort.data(), tooShort.size(), 0);
        EXPECT_TRUE(c.closedByPeer(2000));
    }
    {
        SocketChannel c(server.port());
        std::string stalled = u32(100) + u32(2) + "abc";  // announces more than ever comes
        ::send(c.fd(), stalled.data(), stalled.size(), 0);
        EXPECT_TRUE(c.closedByPeer(3000));
    }
    RawClient c(server.port());
    c.set(cPing);
    EXPECT_EQ(uint32_t(cPing), c.exchange());  // the server serves on
}
