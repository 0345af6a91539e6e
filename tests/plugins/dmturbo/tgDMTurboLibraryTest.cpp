// Libraries kept by real library servers, driven through the plug-in the way
// the library-management layer drives it: one or two client processes, the
// servers they start, the files they leave in the library directory.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <thread>

#include <gtest/gtest.h>

#include "tgDMTurboLibraryTestUtil.h"
#include "tgDMTurboMsgKinds.h"
#include "tgDMTurboMsgTable.h"
#include "tgDMTurboServerTestUtil.h"
#include "tgDMTurboServerXml.h"
#include "tgDaemonUtils.h"
#include "tgMsgMatchers.h"
#include "tgPlugInMgr.h"

using namespace tgDMTurbo;
using namespace tgDMTurboTest;

namespace {

class tgDMTurboLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = LockDaemon::set(&daemon);
        // Servers started for these libraries log into the test's directory.
        ASSERT_EQ(0, chdir(dir.path().c_str()));
        libPath = dir / "lib";
    }
    void TearDown() override
    {
        // Ends the servers this process started.
        if (LibServer* own = LibServerMgr::get().getPrivateServer())
            own->requestStop();
        LibServerMgr::get().clear();
        LockDaemon::set(previous);
    }
    std::string serverLog() { return ScratchDir::read(dir / "server.slog"); }
    // The requests the server saw after a point of its log, in order (its
    // lines "client <n>: <request name>").
    std::vector<std::string> requestsSince(size_t from)
    {
        std::vector<std::string> out;
        std::istringstream lines(serverLog().substr(from));
        std::string line;
        while (std::getline(lines, line)) {
            size_t colon = line.find(": c");
            if (line.find(" client ") != std::string::npos && colon != std::string::npos &&
                line.find(' ', colon + 2) == std::string::npos)
                out.push_back(line.substr(colon + 2));
        }
        return out;
    }

    ScratchDir dir;
    std::string libPath;
    QuietLockDaemon daemon;
    LockDaemon* previous = nullptr;
};

}  // namespace

TEST_F(tgDMTurboLibrary, CreateFillCloseAndReopen)
{
    std::filesystem::create_directory(libPath);  // empty: not a library yet
    {
        Library a(libPath);
        a.create();
        EXPECT_TRUE(std::filesystem::exists(libPath + "/.tglib"));
        EXPECT_TRUE(std::filesystem::exists(libPath + "/server.xml"));
        ASSERT_TRUE(a.p->getAccess(tgPlugIn::cWriteAccess, 0));
        a.addCellView("inv", "inverter data");
        a.p->fileCreate("notes", a.cellView("inv").get(), false);
        a.p->releaseAccess();
        a.close();
    }
    size_t mark = serverLog().size();
    Library b(libPath);
    b.open();
    ASSERT_TRUE(b.p->getAccess(tgPlugIn::cReadAccess, 0));
    EXPECT_TRUE(b.saw("load cell inv"));
    EXPECT_TRUE(b.saw("load cellview inv layout maskLayout"));
    EXPECT_TRUE(b.saw("load file layout.tg in inv layout maskLayout primary"));
    EXPECT_TRUE(b.saw("load file notes in inv layout maskLayout"));
    EXPECT_EQ("inverter data", ScratchDir::read(b.dataPath("inv")));
    b.p->releaseAccess();
    // A shared open asks only to open (the connection of the process stays).
    EXPECT_EQ((std::vector<std::string>{"cServeLib", "cLibOpen", "cGetAccess", "cReleaseAccess"}),
              requestsSince(mark));
}

TEST_F(tgDMTurboLibrary, NonSharedOpenLoadsOnceAndHoldsTheLibrary)
{
    {
        Library a(libPath);
        a.create();
        a.close();
    }
    size_t mark = serverLog().size();
    Library b(libPath, tgPlugIn::cNonSharedMode);
    b.open();
    EXPECT_TRUE(b.p->isExclusive());
    EXPECT_EQ((std::vector<std::string>{"cServeLib", "cLibOpen", "cLibExclusiveAccess", "cGetAccess",
                                        "cReleaseAccess"}),
              requestsSince(mark));
    // Another client cannot open it meanwhile.
    std::string verdict = inChild([&] {
        Library c(libPath);
        return tgTest::tgCatch([&] { c.open(); }).text;
    });
    EXPECT_NE(std::string::npos, verdict.find("(8012) Cannot open library " + libPath)) << verdict;
}

TEST_F(tgDMTurboLibrary, OpenAndCreateRefusals)
{
    std::filesystem::create_directory(libPath);
    std::string text;
    EXPECT_THROW_MSG(Library(libPath).open(), tgcTurboLibNotFound,
                     "An attempt was made to open a nonexistent library with the path " + libPath + ".");
    ScratchDir::write(libPath + "/something", "x");
    EXPECT_THROW_MSG(Library(libPath).create(), tgcTurboLibExists,
                     "An attempt was made to create an already existing library with the path " + libPath + ".");
}

TEST_F(tgDMTurboLibrary, CreateWithoutAServerLeavesNoDirectory)
{
    Tesselgrid_4::tgDaemonUtil::setStarter("/nonexistent/starter");
    std::string missing = dir / "new";
    EXPECT_THROW_MSG(Library(missing).create(), tgcTurboCannotStartServer);
    EXPECT_FALSE(std::filesystem::exists(missing));
    Tesselgrid_4::tgDaemonUtil::setStarter("");
}

TEST_F(tgDMTurboLibrary, StaleCacheFilesGoOnOpen)
{
    std::vector<std::string> caches;
    tgCommon::ProcInfo self;
    self.setThisProcess();
    pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    {
        Library a(libPath);
        a.create();
        a.p->getAccess(tgPlugIn::cWriteAccess, 0);
        a.addCellView("c", "x");
        a.p->getDataFiles().nextFileNum() = 10000;
        a.addCellView("d", "y");
        a.p->releaseAccess();
        a.close();
        std::string host = self.getHostName();
        caches = {a.dataPath("c") + "." + host + "." + std::to_string(gone) + ".tgcache",
                  a.dataPath("c") + "." + host + "." + std::to_string(getpid()) + ".tgcache",
                  a.dataPath("c") + ".127.0.0.2.77.tgcache",
                  a.dataPath("d") + "." + host + "." + std::to_string(gone) + ".tgcache"};
        for (const std::string& c : caches)
            ASSERT_EQ(0, link(a.dataPath(c.find("/d0001/") != std::string::npos ? "d" : "c").c_str(), c.c_str()));
    }
    Library b(libPath);
    LockDaemon::set(previous);  // the real client: no daemon answers for 127.0.0.2
    b.open();
    LockDaemon::set(&daemon);
    EXPECT_FALSE(std::filesystem::exists(caches[0]));  // a process of this host that has ended
    EXPECT_TRUE(std::filesystem::exists(caches[1]));   // this process
    EXPECT_TRUE(std::filesystem::exists(caches[2]));   // a host whose daemon cannot be asked
    EXPECT_FALSE(std::filesystem::exists(caches[3]));  // in a data directory too
}

TEST_F(tgDMTurboLibrary, TwoClientsShareOneServer)
{
    Library a(libPath);
    a.create();
    ASSERT_TRUE(a.p->getAccess(tgPlugIn::cWriteAccess, 0));
    a.addCellView("c", "from a");
    a.p->releaseAccess();
    uint32_t port = a.p->getLibAttrs().serverInfo.portNum;

    // What one creates, the other sees after its next access, at the same
    // data path, through the same server.
    std::string verdict = inChild([&] {
        Library b(libPath);
        b.open();
        std::string out;
        if (b.p->getLibAttrs().serverInfo.portNum != port)
            out += "other server;";
        if (!b.p->getAccess(tgPlugIn::cReadAccess, 0))
            return out + "no access";
        if (!b.saw("load file layout.tg in c layout maskLayout primary"))
            out += "file not seen;";
        if (ScratchDir::read(b.dataPath("c")) != "from a")
            out += "other data;";
        b.p->releaseAccess();
        return out + "ok";
    });
    EXPECT_EQ("ok", verdict);

    // Write access is never held by two clients; a lock of one is foreign to
    // the other.
    int ready[2], go[2];
    ASSERT_EQ(0, pipe(ready));
    ASSERT_EQ(0, pipe(go));
    std::thread holder([&] {
        char c;
        ASSERT_EQ(1, read(ready[0], &c, 1));  // the other client has read the library
        ASSERT_TRUE(a.p->getAccess(tgPlugIn::cWriteAccess, 0));
        ASSERT_TRUE(a.p->lock(a.primary("c").get()));
        ASSERT_EQ(1, write(go[1], "g", 1));
    });
    verdict = inChild([&] {
        Library b(libPath);
        b.open();
        b.p->getAccess(tgPlugIn::cReadAccess, 0);
        b.p->releaseAccess();
        char c;
        if (write(ready[1], "r", 1) != 1 || read(go[0], &c, 1) != 1)
            return std::string("no handshake");
        std::string out;
        if (b.p->getAccess(tgPlugIn::cWriteAccess, 0))
            out += "access while held;";
        if (b.p->getLockStatus(b.primary("c").get()) != tgPlugIn::cLockedByForeignProcess)
            out += "lock not foreign;";
        if (b.p->lock(b.primary("c").get()))
            out += "locked twice;";
        return out + "ok";
    });
    holder.join();
    EXPECT_EQ("ok", verdict);
    EXPECT_EQ(tgPlugIn::cLockedByCurrentProcess, a.p->getLockStatus(a.primary("c").get()));
    a.p->releaseAccess();
}

TEST_F(tgDMTurboLibrary, AKilledClientIsReleasedAndLosesNothingSent)
{
    Library a(libPath);
    a.create();
    a.p->getAccess(tgPlugIn::cReadAccess, 0);  // the image, once
    a.p->releaseAccess();
    int status = 0;
    inChild(
        [&]() -> std::string {
            Library b(libPath);
            b.open();
            b.p->getAccess(tgPlugIn::cWriteAccess, 0);
            b.addCellView("sent", "kept");
            b.p->releaseAccess();
            b.p->getAccess(tgPlugIn::cWriteAccess, 0);
            b.p->lock(b.primary("sent").get());
            b.p->cellCreate("unsent");
            kill(getpid(), SIGKILL);
            return "not killed";
        },
        &status);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The server gave the dead client's access and locks back at once.
    ASSERT_TRUE(a.p->getAccess(tgPlugIn::cWriteAccess, 5));
    EXPECT_TRUE(a.saw("add cellview sent layout maskLayout"));
    EXPECT_FALSE(a.saw("add cell unsent"));
    EXPECT_EQ("kept", ScratchDir::read(a.dataPath("sent")));
    EXPECT_EQ(tgPlugIn::cNotLocked, a.p->getLockStatus(a.primary("sent").get()));
    a.p->releaseAccess();
}

TEST_F(tgDMTurboLibrary, ServerDescriptionsAreCheckedBeforeUse)
{
    auto restart = [] {
        LibServer* own = LibServerMgr::get().getPrivateServer();
        ASSERT_NE(nullptr, own);
        own->requestStop();
        LibServerMgr::get().clear();
    };
    {
        Library a(libPath);
        a.create();
        a.close();
    }
    restart();
    // A description naming nothing that answers is stale: it goes, and the
    // library gets a server of its own.
    ServerInfo stale;
    stale.portNum = 1;
    stale.libPath = libPath;
    ASSERT_TRUE(ServerXml(stale).write(libPath));
    {
        Library a(libPath);
        a.open();
        EXPECT_NE(1u, a.p->getLibAttrs().serverInfo.portNum);
        a.close();
    }
    restart();

    // A description anybody may write names no server to trust: another
    // server running here is not used for this library.
    TestServer other;
    ServerInfo planted;
    planted.portNum = other.port();
    planted.libPath = libPath;
    ASSERT_TRUE(ServerXml(planted).write(libPath));
    chmod((libPath + "/server.xml").c_str(), 0666);
    Library b(libPath);
    b.open();
    EXPECT_NE(other.port(), b.p->getLibAttrs().serverInfo.portNum);
    EXPECT_EQ(std::string::npos, other.log().find("cServeLib"));
}

TEST_F(tgDMTurboLibrary, ServerManager)
{
    LibServerMgr& mgr = LibServerMgr::get();
    EXPECT_EQ(2u, mgr.addRef());
    EXPECT_EQ(1u, mgr.release());
    LibServerMgr::s_retrySeconds = 1;
    // A pair that failed is not tried again at once, but after a pause.
    IDMLibServer* server = nullptr;
    EXPECT_FALSE(mgr.find(mgr.getHostName(), cDefaultServerPort, server));
    mgr.start(cDefaultServerPort, 1, "shared.slog");
    EXPECT_EQ(nullptr, mgr.getPrivateServer());  // the default port never becomes the private server
    EXPECT_FALSE(mgr.find(mgr.getHostName(), cDefaultServerPort, server));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_TRUE(mgr.find(mgr.getHostName(), cDefaultServerPort, server));
    EXPECT_STREQ("shared.slog", server->getLogFileName());
    EXPECT_EQ(0u, server->getOpenLibCount());
    // Handed out through the plug-in's interface look-up with a reference.
    void* out = nullptr;
    ASSERT_EQ(tgCommon::IBase::cOK, server->queryInterface(IID_IDMLibServer, &out));
    static_cast<IDMLibServer*>(out)->release();
    EXPECT_TRUE(server->requestStop());
    EXPECT_EQ(0u, server->release());
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_FALSE(mgr.find(mgr.getHostName(), cDefaultServerPort, server));

    // A private server is kept; a second start leaves it in place.
    mgr.start(1, "own.slog");
    LibServer* own = mgr.getPrivateServer();
    ASSERT_NE(nullptr, own);
    mgr.start(1, "own2.slog");
    EXPECT_EQ(own, mgr.getPrivateServer());
}

TEST_F(tgDMTurboLibrary, IncompatibleServers)
{
    // A stand-in that answers ping and a version of its choice.
    for (auto [version, accepted] : std::vector<std::pair<std::string, bool>>{
             {std::string("\2\5\1", 3), true}, {std::string("\3\0\0", 3), false}, {std::string("\2\x80\0", 3), false}}) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa = {};
        sa.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
        ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa));
        listen(fd, 4);
        socklen_t length = sizeof sa;
        getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &length);
        uint32_t port = ntohs(sa.sin_port);
        std::thread stand([fd, version] {
            int c = accept(fd, nullptr, nullptr);
            for (int i = 0; i < 2; ++i) {
                char header[8];
                if (recv(c, header, 8, MSG_WAITALL) != 8)
                    break;
                uint32_t id = getU32(header + 4);
                std::string reply = id == cPing ? frame(cPing, str("x.slog") + u32(1)) : frame(id, version);
                send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
            close(c);
        });
        LibServer proxy;
        const tgTest::tgThrown thrown = tgTest::tgCatch([&] { proxy.init("127.0.0.1", port); });
        stand.join();
        close(fd);
        if (accepted) {
            EXPECT_THAT(thrown, tgTest::IsMsg(tgTest::tgNoError));
        } else if (version[0] == 3) {
            EXPECT_THAT(thrown, tgTest::IsMsg(tgcTurboIncompatibleServer,
                                              "The version of the server for this library is incompatible with the "
                                              "version of the Turbo plug-in that's loaded. Plug-in version 2.00.000, "
                                              "is not supported by server version 3.00.000."));
        } else {
            EXPECT_THAT(thrown, tgTest::IsMsg(tgcTurboIncompatibleServer));
        }
    }
}

TEST_F(tgDMTurboLibrary, LoadedThroughThePlugInManager)
{
    // The plug-in library and its description files, as an application finds
    // them.
    void* out = nullptr;
    tgCommon::tgPlugInMgr::getPlugInMgr()->createInstance("tgDMTurboLibServerMgr", nullptr, IID_IDMLibServerMgr, &out);
    ASSERT_NE(nullptr, out);
    IDMLibServerMgr* mgr = static_cast<IDMLibServerMgr*>(out);
    EXPECT_EQ(2u, mgr->addRef());
    EXPECT_NE(std::string(), mgr->getHostName());
    out = nullptr;
    tgCommon::tgPlugInMgr::getPlugInMgr()->createInstance("tgDMTurbo", nullptr, tgPlugIn::IID_ILib, &out);
    ASSERT_NE(nullptr, out);
    tgPlugIn::ILib* lib = static_cast<tgPlugIn::ILib*>(out);
    tgCommon::IString* name = nullptr;
    lib->getDMSystemName(name);
    EXPECT_STREQ("tgDMTurbo", name->str());
    name->release();
    EXPECT_EQ(0u, lib->release());
    // The plug-in made sure this host's lock daemon runs: the kit's, which
    // this test now ends.
    TcpLockDaemon daemon;
    EXPECT_EQ(1, daemon.getVersion("localhost"));
    daemon.terminate("localhost");
}

TEST_F(tgDMTurboLibrary, RenamesAndChangesOfViewReachOtherClients)
{
    Library a(libPath);
    a.create();
    ASSERT_TRUE(a.p->getAccess(tgPlugIn::cWriteAccess, 0));
    a.addCellView("c", "layout data");
    auto cv = a.cellView("c");
    a.p->fileCreate("notes", cv.get(), false);
    tgCommon::IString* path = nullptr;
    a.p->getPath(tgCommon::SPtr<tgPlugIn::IDMFile>(new tgPlugIn::DMFile(cv.get(), "notes", nullptr, false, false,
                                                                         nullptr, false, false))
                     .get(),
                 path);
    ScratchDir::write(libPath + "/" + path->str(), "note data");
    path->release();
    a.p->releaseAccess();

    // A file renamed keeps its data; a cell view moved to another view takes
    // its files along.
    ASSERT_TRUE(a.p->getAccess(tgPlugIn::cWriteAccess, 0));
    struct Renamable : tgPlugIn::DMFile {
        using DMFile::DMFile;
        void rename(const char* n) { m_name = tgCommon::NString(n); }
    };
    tgCommon::SPtr<tgPlugIn::IDMFile> notes(new Renamable(cv.get(), "notes", nullptr, false, false, nullptr, false, false));
    a.p->filePreSetName(notes.get(), "readme");
    static_cast<Renamable*>(notes.get())->rename("readme");
    a.p->filePostSetName(notes.get());
    a.p->releaseAccess();

    ASSERT_TRUE(a.p->getAccess(tgPlugIn::cWriteAccess, 0));
    auto* files = new tgCommon::ArrayIter<tgPlugIn::IDMFileIter, tgCommon::SPtr<tgPlugIn::IDMFile>>;
    tgCommon::SPtr<tgPlugIn::IDMFileIter> held(files);
    auto listed = [&] {
        tgCommon::SPtr<tgPlugIn::ICell> c(new tgPlugIn::Cell("c", nullptr));
        tgCommon::SPtr<tgPlugIn::IView> v(new tgPlugIn::View("layout", "maskLayout", nullptr));
        return tgCommon::SPtr<tgPlugIn::ICellView>(new tgPlugIn::CellView(c.get(), v.get(), files));
    }();
    files->add(a.primary("c").get());
    files->add(tgCommon::SPtr<tgPlugIn::IDMFile>(
                   new tgPlugIn::DMFile(cv.get(), "readme", nullptr, false, false, nullptr, false, false))
                   .get());
    tgCommon::SPtr<tgPlugIn::IView> moved(new tgPlugIn::View("layout2", "maskLayout", nullptr));
    a.p->cellViewPreSetView(listed.get(), moved.get(), nullptr);
    a.p->releaseAccess();

    std::string verdict = inChild([&] {
        Library b(libPath);
        b.open();
        if (!b.p->getAccess(tgPlugIn::cReadAccess, 0))
            return std::string("no access");
        std::string out;
        for (const char* call : {"load cellview c layout2 maskLayout", "load file maskLayout in c layout2 maskLayout primary",
                                 "load file readme in c layout2 maskLayout"})
            if (!b.saw(call))
                out += std::string("missing: ") + call + ";";
        if (b.saw("load cellview c layout maskLayout") || b.saw("load file notes in c layout maskLayout"))
            out += "old names left;";
        tgCommon::SPtr<tgPlugIn::ICell> c(new tgPlugIn::Cell("c", nullptr));
        tgCommon::SPtr<tgPlugIn::IView> v(new tgPlugIn::View("layout2", "maskLayout", nullptr));
        tgCommon::SPtr<tgPlugIn::ICellView> now(new tgPlugIn::CellView(c.get(), v.get()));
        tgCommon::IString* p = nullptr;
        b.p->getPath(tgCommon::SPtr<tgPlugIn::IDMFile>(
                         new tgPlugIn::DMFile(now.get(), "readme", nullptr, false, false, nullptr, false, false))
                         .get(),
                     p);
        if (ScratchDir::read(libPath + "/" + p->str()) != "note data")
            out += "data lost;";
        p->release();
        b.p->releaseAccess();
        return out + "ok";
    });
    EXPECT_EQ("ok", verdict);
}
