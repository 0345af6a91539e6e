// Edit locks kept in stake files: taking, releasing, reading the owner,
// taking over the locks of owners that have died, and the exit clean-up.
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileLocking.h"
#include "tgFSTestSupport.h"
#include "tgLibFileNames.h"
#include "tgProcLiveness.h"
#include "tgStakeFile.h"

using namespace tgFSTest;
using tgDMFileSys::FileLocking;
using tgDMFileSys::tgStakeFile;
using tgDMFileSys::tgStakeOwner;

namespace {

struct LockTest : ::testing::Test {
    LockTest() : locking(FileLocking::get()), host(locking->getOwnProc().getHostName())
    {
        file = scratch.path("layout.tg");
        stake = file + ".zellck";
        scratch.write("layout.tg", "");
    }
    // A stake as another process writes it.
    void writeStake(const std::string& owner, const std::string& pid, const std::string& time)
    {
        scratch.write("layout.tg.zellck", "#\nHostName " + owner + "\nProcessIdentifier " + pid +
                                              "\nProcessCreationTime_UTC " + time + "\n");
    }
    tgStakeOwner ownerOfStake()
    {
        tgStakeOwner owner;
        tgStakeFile::parse(scratch.read("layout.tg.zellck"), owner);
        return owner;
    }
    // A child that lives until released.
    pid_t liveChild(int& release)
    {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t pid = runChild([&] {
            close(fds[1]);
            char c;
            return read(fds[0], &c, 1) >= 0 ? 0 : 1;
        });
        close(fds[0]);
        release = fds[1];
        return pid;
    }

    Scratch scratch;
    FileLocking* locking;
    std::string host;
    std::string file;
    std::string stake;
};

std::string now()
{
    return std::to_string(time(nullptr));
}

}  // namespace

TEST_F(LockTest, AStakeIsMadeAtomicallyAndReadableByAll)
{
    mode_t old = umask(0);
    EXPECT_EQ(locking->getLockStatus(file), FileLocking::cNotLocked);
    ASSERT_TRUE(locking->lock(file));
    umask(old);
    struct stat info;
    ASSERT_EQ(stat(stake.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(info.st_nlink, 2u);
    std::string link = FileLocking::getRhelLinkFileName(stake, host, locking->getOwnProc().getId());
    EXPECT_TRUE(scratch.exists(link.substr(scratch.dir.size() + 1)));
    std::string text = scratch.read("layout.tg.zellck");
    EXPECT_NE(text.find("FilePathUsedToEditLock         " + stake + "\n"), std::string::npos) << text;
    EXPECT_EQ(locking->getLockStatus(file), FileLocking::cLockedByCurrentProcess);

    // Held already: nothing is written again.
    ASSERT_TRUE(locking->lock(file));
    struct stat again;
    ASSERT_EQ(stat(stake.c_str(), &again), 0);
    EXPECT_EQ(again.st_ino, info.st_ino);

    locking->unlock(file);
    EXPECT_EQ(scratch.list(), (std::vector<std::string>{"layout.tg"}));
}

TEST_F(LockTest, TheLockOfALiveOwnerIsNeverTaken)
{
    int release;
    pid_t child = liveChild(release);
    writeStake(host, std::to_string(child), now());
    std::string before = scratch.read("layout.tg.zellck");
    EXPECT_EQ(locking->getLockStatus(file), FileLocking::cLockedByForeignProcess);
    EXPECT_FALSE(locking->lock(file));
    // Nor released by anyone but its owner.
    locking->unlock(file);
    EXPECT_EQ(scratch.read("layout.tg.zellck"), before);
    close(release);
    EXPECT_EQ(waitChild(child), 0);
}

TEST_F(LockTest, TheLockOfADeadOwnerIsTakenOver)
{
    struct Case {
        const char* what;
        bool reap;
        bool oldRecord;
    };
    for (const Case& c : {Case{"exited", true, false}, Case{"zombie", false, false},
                          Case{"identifier reused by a younger process", false, true}}) {
        int release = -1;
        pid_t child;
        if (c.oldRecord) {
            child = liveChild(release);
        } else {
            child = runChild([] { return 0; });
            if (c.reap)
                waitChild(child);
            else
                while (tgDMFileSys::tgProcLiveness::localState(child, false, 0) != tgDMFileSys::tgProcLiveness::cDead)
                    usleep(1000);
        }
        // A record made before the process started cannot be its own.
        writeStake(host, std::to_string(child), c.oldRecord ? "1000" : now());
        uint32_t held = locking->getHeldCount();
        ASSERT_TRUE(locking->lock(file)) << c.what;
        EXPECT_EQ(ownerOfStake().pid, locking->getOwnProc().getId()) << c.what;
        std::string text = scratch.read("layout.tg.zellck");
        EXPECT_NE(text.find("FilePathUsedToEditLock         " + stake + ".dirlck\n"), std::string::npos) << text;
        EXPECT_FALSE(scratch.exists("layout.tg.zellck.dirlck"));
        // Taken over, it is released at exit like any other.
        EXPECT_EQ(locking->getHeldCount(), held + 1) << c.what;
        locking->unlock(file);
        EXPECT_EQ(scratch.list(), (std::vector<std::string>{"layout.tg"})) << c.what;
        if (release >= 0)
            close(release);
        if (!c.reap)
            waitChild(child);
    }
}

TEST_F(LockTest, AStakeThatNamesNoOneCanAskStays)
{
    const char* pids[] = {"0", "-4", "4194305", "4294967295", "12ab", ""};
    for (const char* pid : pids) {
        writeStake(host, pid, now());
        std::string before = scratch.read("layout.tg.zellck");
        EXPECT_FALSE(locking->lock(file)) << pid;
        EXPECT_EQ(scratch.read("layout.tg.zellck"), before) << pid;
    }
    scratch.write("layout.tg.zellck", "garbage without an owner\n");
    EXPECT_EQ(locking->getLockStatus(file), FileLocking::cLockedByForeignProcess);
    EXPECT_FALSE(locking->lock(file));
}

TEST_F(LockTest, TheExitCleanUpOfAChildLeavesItsParentsLocks)
{
    ASSERT_TRUE(locking->lock(file));
    scratch.write("other.tg", "");
    std::string other = scratch.path("other.tg");
    pid_t child = runChild([&] {
        // The child holds none of its parent's locks, and its own go at exit.
        if (locking->getLockStatus(file) != FileLocking::cLockedByForeignProcess)
            return 1;
        if (locking->lock(file) || !locking->lock(other))
            return 2;
        locking->cleanUpOnExit();
        return 0;
    });
    EXPECT_EQ(waitChild(child), 0);
    EXPECT_EQ(locking->getLockStatus(file), FileLocking::cLockedByCurrentProcess);
    EXPECT_EQ(locking->getLockStatus(other), FileLocking::cNotLocked);
    locking->cleanUpOnExit();
    EXPECT_EQ(scratch.list(), (std::vector<std::string>{"layout.tg", "other.tg"}));
}
