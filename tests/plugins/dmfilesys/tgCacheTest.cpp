// Read caches: hard links named after the reading process, counted by the
// link count, and removed once their owner has died.
#include <gtest/gtest.h>

#include <unistd.h>

#include "FileLocking.h"
#include "tgDMFileSysComp.h"
#include "tgDMFileSysMsgTable.h"
#include "tgFSTestSupport.h"
#include "tgMsgMatchers.h"
#include "tgSocket.h"

using namespace tgFSTest;
using namespace tgPlugIn;
using tgDMFileSys::FileLocking;

namespace {

struct CacheTest : ::testing::Test {
    CacheTest() : library(scratch.path("lib"))
    {
        library.lib->libPreCreate();
        library.lib->libPostCreate();
        library.lib->cellCreate("inv");
        library.lib->cellViewCreate("inv", "layout", "maskLayout");
        cellView = makeCellView("inv", "layout", "maskLayout");
        library.lib->fileCreate("maskLayout", cellView.get(), true);
        file = makeFile(cellView.get(), "maskLayout", true);
        host = FileLocking::get()->getOwnProc().getHostName();
        library.comp->setPlugInMessage(&sink);
    }
    bool getCache(std::string& path)
    {
        tgCommon::IString* out = nullptr;
        bool made = library.lib->fileGetCache(file.get(), out);
        path = take(out);
        return made;
    }
    std::string cacheOf(const std::string& owner, long pid) const
    {
        return "lib/inv/layout/layout.tg." + owner + "." + std::to_string(pid) + ".tgcache";
    }
    void linkAs(const std::string& name)
    {
        ASSERT_EQ(link(scratch.path("lib/inv/layout/layout.tg").c_str(), scratch.path(name).c_str()), 0);
    }

    Scratch scratch;
    Library library;
    Sink sink;
    SPtr<ICellView> cellView;
    SPtr<IDMFile> file;
    std::string host;
};

}  // namespace

TEST_F(CacheTest, TheLinkCountTellsWhoReads)
{
    EXPECT_EQ(library.comp->getCacheStatusPvt(file.get()), 0u);
    std::string mine;
    ASSERT_TRUE(getCache(mine));
    EXPECT_EQ(mine, scratch.path(cacheOf(host, getpid())));
    EXPECT_EQ(library.comp->getCacheStatusPvt(file.get()), 1u);
    std::string again;
    EXPECT_FALSE(getCache(again));
    EXPECT_EQ(again, "");
    EXPECT_FALSE(library.comp->hasCacheFiles(cellView.get(), true));

    int release[2];
    ASSERT_EQ(pipe(release), 0);
    pid_t reader = runChild([&] {
        close(release[1]);
        char c;
        return read(release[0], &c, 1) >= 0 ? 0 : 1;
    });
    close(release[0]);
    linkAs(cacheOf(host, reader));
    EXPECT_EQ(library.comp->getCacheStatusPvt(file.get()), 2u);
    EXPECT_TRUE(library.comp->hasCacheFiles(cellView.get(), true));
    EXPECT_TRUE(library.comp->hasCacheFiles(makeCell("inv").get(), true));
    EXPECT_THROW_MSG(library.lib->cellViewValidateDestroy(cellView.get()), tgDMFileSys::tgcDestroyCached,
                     "Cannot destroy an object which has active cache which means it is in use by this or other "
                     "processes.");

    // Only this process's own cache is released here.
    library.lib->fileReleaseCache(file.get(), scratch.path(cacheOf(host, reader)).c_str());
    EXPECT_TRUE(scratch.exists(cacheOf(host, reader)));
    library.lib->fileReleaseCache(file.get(), mine.c_str());
    EXPECT_FALSE(scratch.exists(cacheOf(host, getpid())));
    close(release[1]);
    EXPECT_EQ(waitChild(reader), 0);
}

TEST_F(CacheTest, CachesOfDeadProcessesAreRemovedAndNothingElse)
{
    pid_t dead = runChild([] { return 0; });
    waitChild(dead);
    pid_t deadToo = runChild([] { return 0; });
    waitChild(deadToo);
    linkAs(cacheOf(host, dead));
    linkAs(cacheOf(host, 0));
    // Names of dead caches that are no caches: left alone.
    scratch.mkdir(cacheOf(host, deadToo));
    scratch.write("lib/inv/layout/data.dm", "");
    scratch.write("victim", "keep");
    ASSERT_EQ(symlink(scratch.path("victim").c_str(),
                      scratch.path("lib/inv/layout/data.dm." + host + "." + std::to_string(dead) + ".tgcache").c_str()),
              0);
    std::string mine;
    ASSERT_TRUE(getCache(mine));
    EXPECT_FALSE(scratch.exists(cacheOf(host, dead)));
    EXPECT_TRUE(scratch.exists(cacheOf(host, 0)));
    EXPECT_TRUE(scratch.exists(cacheOf(host, deadToo)));
    EXPECT_TRUE(scratch.exists("lib/inv/layout/data.dm." + host + "." + std::to_string(dead) + ".tgcache"));
    EXPECT_EQ(scratch.read("victim"), "keep");
    EXPECT_TRUE(sink.infos.empty());
}

TEST_F(CacheTest, AnUnreachableHostIsReportedOnceAndNotAskedAgain)
{
    Tesselgrid_4::tgClientSocket::setConnectionTimeout(2);
    linkAs(cacheOf("127.0.0.2", 4711));
    std::string mine;
    ASSERT_TRUE(getCache(mine));
    EXPECT_TRUE(scratch.exists(cacheOf("127.0.0.2", 4711)));
    ASSERT_EQ(sink.infos.size(), 1u);
    EXPECT_EQ(sink.infos[0], "tgDMFileSys: CellView 'mylib/inv/layout': Unable to connect to TG Lock File "
                             "Daemon(tgFSLockD) on host '127.0.0.2'. Check if tgFSLockD is running on the host. If the "
                             "host is invalid, remove its tgcache files.");
    EXPECT_EQ(library.comp->getHostSet().count("127.0.0.2"), 1u);
    library.lib->fileReleaseCache(file.get(), mine.c_str());
    ASSERT_TRUE(getCache(mine));
    EXPECT_EQ(sink.infos.size(), 1u);
}

TEST_F(CacheTest, RemoteChecksStopOnceTheirTimeIsSpent)
{
    EXPECT_TRUE(library.comp->allowConnectingHost("h1"));
    library.comp->updateHostConnectionTime("h1", 3, false);
    EXPECT_TRUE(library.comp->allowConnectingHost("h1"));
    library.comp->updateHostConnectionTime("h1", 5, false);
    EXPECT_FALSE(library.comp->allowConnectingHost("h1"));
    EXPECT_TRUE(library.comp->allowConnectingHost("h2"));
    library.comp->updateHostConnectionTime("h2", 17, false);
    EXPECT_EQ(library.comp->getTotal(), 25u);
    EXPECT_FALSE(library.comp->allowConnectingHost("h3"));
    EXPECT_TRUE(library.comp->allowConnectingHost(host));
}
