// The locking interface of a library: files with leaders and followers,
// whole objects for destruction, and exclusive access in mode "nonShared".
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "FileLocking.h"
#include "tgDMFileSysComp.h"
#include "tgDMFileSysMsgTable.h"
#include "tgFSTestSupport.h"
#include "tgMsgMatchers.h"
#include "tgProcLiveness.h"

using namespace tgFSTest;
using namespace tgPlugIn;
using tgDMFileSys::FileLocking;

namespace {

struct LockingTest : ::testing::Test {
    LockingTest()
    {
        Library made(scratch.path("lib"));
        made.lib->libPreCreate();
        made.lib->libPostCreate();
        made.lib->cellCreate("inv");
        made.lib->cellViewCreate("inv", "layout", "maskLayout");
        made.lib->fileCreate("maskLayout", makeCellView("inv", "layout", "maskLayout").get(), true);
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            made.lib->fileCreate(name, makeCellView("inv", "layout", "maskLayout").get(), false);
        made.lib->fileCreate("notes", makeCell("inv").get(), false);
        made.lib->libPreClose();
    }
    // The path of a file of the cell view.
    std::string inLayout(const char* name) const { return scratch.path(std::string("lib/inv/layout/") + name); }
    // A child that locks paths, reports on ready and holds them until
    // released.
    pid_t holder(const std::vector<std::string>& paths, int& release)
    {
        int ready[2];
        int hold[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(hold), 0);
        pid_t pid = runChild([&] {
            close(ready[0]);
            close(hold[1]);
            for (const std::string& path : paths)
                if (!FileLocking::get()->lock(path))
                    return 1;
            char c = 1;
            if (write(ready[1], &c, 1) != 1)
                return 2;
            int result = read(hold[0], &c, 1) >= 0 ? 0 : 3;
            FileLocking::get()->cleanUpOnExit();
            return result;
        });
        close(ready[1]);
        close(hold[0]);
        char c;
        EXPECT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        release = hold[1];
        return pid;
    }
    std::string status(const std::string& path) { return std::to_string(FileLocking::get()->getLockStatus(path)); }

    Scratch scratch;
};

}  // namespace

TEST_F(LockingTest, TheLockingInterfaceOfFiles)
{
    Library library(scratch.path("lib"));
    library.lib->libPreOpen();
    SPtr<ICellView> cellView = makeCellView("inv", "layout", "maskLayout");
    SPtr<IDMFile> a = makeFile(cellView.get(), "a.txt");
    EXPECT_EQ(library.comp->getLockStatus(a.get()), cNotLocked);
    EXPECT_TRUE(library.comp->lock(a.get()));
    // Held already: still the holder.
    EXPECT_TRUE(library.comp->lock(a.get()));
    EXPECT_EQ(library.comp->getLockStatus(a.get()), cLockedByCurrentProcess);
    library.comp->unlock(a.get());
    EXPECT_EQ(library.comp->getLockStatus(a.get()), cNotLocked);

    int release;
    pid_t other = holder({inLayout("b.txt")}, release);
    SPtr<IDMFile> b = makeFile(cellView.get(), "b.txt");
    EXPECT_EQ(library.comp->getLockStatus(b.get()), cLockedByForeignProcess);
    EXPECT_FALSE(library.comp->lock(b.get()));
    EXPECT_THROW_MSG(library.comp->unlock(b.get()), tgDMFileSys::tgcNotLockedByProcess,
                     "Unable to release lock: file not locked by process.");
    EXPECT_EQ(library.comp->getLockStatus(b.get()), cLockedByForeignProcess);
    close(release);
    EXPECT_EQ(waitChild(other), 0);
}

TEST_F(LockingTest, LeadersCarryTheirLockToTheirFollowers)
{
    Library library(scratch.path("lib"));
    library.lib->libPreOpen();
    SPtr<ICellView> cellView = makeCellView("inv", "layout", "maskLayout");
    SPtr<IDMFile> first = makeFile(cellView.get(), "b.txt");
    SPtr<IDMFile> second = makeFile(cellView.get(), "c.txt");
    SPtr<IDMFileIter> followers = makeFileIter({first, second});
    SPtr<IDMFile> leader = makeFile(cellView.get(), "a.txt", false, nullptr, followers.get());

    int release;
    pid_t other = holder({inLayout("c.txt")}, release);
    EXPECT_FALSE(library.comp->lock(leader.get()));
    EXPECT_EQ(status(inLayout("a.txt")), "0");
    EXPECT_EQ(status(inLayout("b.txt")), "0");
    close(release);
    EXPECT_EQ(waitChild(other), 0);

    EXPECT_TRUE(library.comp->lock(leader.get()));
    EXPECT_EQ(status(inLayout("c.txt")), "1");
    library.comp->unlock(leader.get());
    EXPECT_EQ(status(inLayout("b.txt")), "0");

    // A file that becomes the follower of a held leader is locked too.
    SPtr<IDMFile> lead = makeFile(cellView.get(), "a.txt", false, nullptr, makeFileIter({}).get());
    SPtr<IDMFile> follower = makeFile(cellView.get(), "b.txt", false, lead.get());
    EXPECT_TRUE(library.comp->lock(lead.get()));
    library.lib->filePostSetLeader(follower.get());
    EXPECT_EQ(status(inLayout("b.txt")), "1");
}

TEST_F(LockingTest, ObjectsInUseElsewhereAreNotDestroyed)
{
    Library library(scratch.path("lib"));
    library.lib->libPreOpen();
    SPtr<ICell> cell = makeCell("inv");
    int release;
    pid_t other = holder({inLayout("b.txt")}, release);
    EXPECT_THROW_MSG(library.lib->cellValidateDestroy(cell.get()), tgDMFileSys::tgcDestroyLocked,
                     "Cannot destroy a locked Object, or an object with locked files.");
    EXPECT_EQ(status(inLayout("a.txt")), "0");
    EXPECT_THROW_MSG(library.lib->cellViewValidateDestroy(makeCellView("inv", "layout", "maskLayout").get()),
                     tgDMFileSys::tgcDestroyLocked);
    close(release);
    EXPECT_EQ(waitChild(other), 0);

    // Locks of this process do not stand in the way; afterwards every file
    // of the cell is this process's.
    ASSERT_TRUE(FileLocking::get()->lock(inLayout("a.txt")));
    library.lib->cellValidateDestroy(cell.get());
    for (const char* name : {"a.txt", "b.txt", "c.txt", "layout.tg"})
        EXPECT_EQ(status(inLayout(name)), "1") << name;
    EXPECT_EQ(status(scratch.path("lib/inv/notes.file")), "1");
    library.lib->cellDestroy(cell.get());
    EXPECT_FALSE(scratch.exists("lib/inv"));
}

TEST_F(LockingTest, NonSharedModeHoldsTheLibraryAlone)
{
    Library alone(scratch.path("lib"), cNonSharedMode);
    alone.lib->libPreOpen();
    EXPECT_TRUE(scratch.exists("lib/.exclusive.zellck"));
    SPtr<IDMFile> a = makeFile(makeCellView("inv", "layout", "maskLayout").get(), "a.txt");
    EXPECT_EQ(alone.comp->getLockStatus(a.get()), cLockedByCurrentProcess);
    EXPECT_TRUE(alone.comp->lock(a.get()));
    EXPECT_FALSE(scratch.exists("lib/inv/layout/a.txt.zellck"));

    for (tgLibModeEnum mode : {cSharedMode, cNonSharedMode}) {
        pid_t other = runChild([&] {
            Library second(scratch.path("lib"), mode);
            const tgTest::tgThrown failure = tgTest::tgCatch([&] { second.lib->libPreOpen(); });
            return tgTest::tgMsg(tgDMFileSys::tgcLibNonSharedMode).matches(failure) &&
                           failure.text == "Unable to access library mylib. Library is Opened in nonSharedMode."
                       ? 0
                       : 1;
        });
        EXPECT_EQ(waitChild(other), 0);
    }
    alone.lib->libPreClose();
    EXPECT_FALSE(scratch.exists("lib/.exclusive.zellck"));
    pid_t after = runChild([&] {
        Library second(scratch.path("lib"), cNonSharedMode);
        return tgTest::tgCatch([&] { second.lib->libPreOpen(); }).carrier == tgTest::tgMsgCarrier::none ? 0 : 1;
    });
    EXPECT_EQ(waitChild(after), 0);
}

TEST_F(LockingTest, AHolderOfTheLibraryThatDiedHoldsNothing)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t crashed = runChild([&] {
        close(ready[0]);
        Library alone(scratch.path("lib"), cNonSharedMode);
        alone.lib->libPreOpen();
        char c = 1;
        if (write(ready[1], &c, 1) != 1)
            return 1;
        pause();
        return 0;
    });
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    kill(crashed, SIGKILL);
    waitChild(crashed);

    Library shared(scratch.path("lib"));
    shared.lib->libPreOpen();
    Library alone(scratch.path("lib"), cNonSharedMode);
    alone.lib->libPreOpen();
    EXPECT_EQ(FileLocking::get()->getLockStatus(scratch.path("lib/.exclusive")), FileLocking::cLockedByCurrentProcess);
}

TEST_F(LockingTest, ALibraryWhoseExclusiveLockCannotBeTakenIsNotOpenedAlone)
{
    chmod(scratch.path("lib").c_str(), 0555);
    Library alone(scratch.path("lib"), cNonSharedMode);
    EXPECT_THROW_MSG(alone.lib->libPreOpen(), tgDMFileSys::tgcLibNonSharedMode);
    EXPECT_FALSE(scratch.exists("lib/.exclusive.zellck"));
    // A destroy check that cannot lock in a read-only library says so.
    chmod(scratch.path("lib/inv/layout").c_str(), 0555);
    Library shared(scratch.path("lib"));
    EXPECT_THROW_MSG(
        shared.lib->fileValidateDestroy(makeFile(makeCellView("inv", "layout", "maskLayout").get(), "a.txt").get()),
        tgDMFileSys::tgcNotWriteAccessible, "Cannot destroy the file or directory because it is not write accessible.");
}

TEST_F(LockingTest, TheExitHandlerReleasesThisProcessesLocks)
{
    pid_t child = runChild([&] {
        Library library(scratch.path("lib"));
        library.lib->libPreOpen();
        if (!library.comp->lock(makeFile(makeCellView("inv", "layout", "maskLayout").get(), "a.txt").get()))
            return 1;
        // exit runs the handler the component installed.
        exit(0);
    });
    EXPECT_EQ(waitChild(child), 0);
    EXPECT_FALSE(scratch.exists("lib/inv/layout/a.txt.zellck"));
    EXPECT_EQ(status(inLayout("a.txt")), "0");
}
