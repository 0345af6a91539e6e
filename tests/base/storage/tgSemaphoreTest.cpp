// Each test uses a key of its own run and removes the set it leaves.
#include <gtest/gtest.h>

#include <random>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tgSemaphore.h"

using namespace Tesselgrid_4;

namespace {

tgUInt4 runKey()
{
    std::random_device random;
    return 0x54470000u ^ (static_cast<tgUInt4>(getpid()) << 8) ^ (random() & 0xFF);
}

bool exists(tgUInt4 key)
{
    return semget(static_cast<key_t>(key), 1, 0) != -1;
}

void removeSet(tgUInt4 key)
{
    int id = semget(static_cast<key_t>(key), 1, 0);
    if (id != -1)
        semctl(id, 0, IPC_RMID);
}

struct KeyScope {
    tgUInt4 key = runKey();
    KeyScope() { removeSet(key); }
    ~KeyScope() { removeSet(key); }
};

}  // namespace

TEST(tgSemaphore, MutualExclusionWithinOneProcess)
{
    KeyScope scope;
    {
        tgSemaphore first(scope.key);
        tgSemaphore second(scope.key);
        EXPECT_EQ(first.getSemId(), second.getSemId());

        // Created for its owner only, free.
        struct semid_ds info;
        union {
            int val;
            struct semid_ds* buf;
        } arg;
        arg.buf = &info;
        ASSERT_EQ(semctl(first.getSemId(), 0, IPC_STAT, arg), 0);
        EXPECT_EQ(info.sem_perm.mode & 0777, 0600u);

        second.release();  // not held: no change
        EXPECT_EQ(first.acquire(0), 1);
        EXPECT_EQ(second.acquire(1), 0);
        EXPECT_EQ(second.isHeld(), 0);
        first.release();
        EXPECT_EQ(second.acquire(1), 1);
    }
    // The last user found nobody waiting and removed the set.
    EXPECT_FALSE(exists(scope.key));
}

TEST(tgSemaphore, EndingTheHolderReleasesIt)
{
    KeyScope scope;
    tgSemaphore other(scope.key);
    {
        tgSemaphore holder(scope.key);
        EXPECT_EQ(holder.acquire(0), 1);
        EXPECT_EQ(other.acquire(1), 0);
    }
    // The holder's end did not remove the set under the other object.
    EXPECT_EQ(other.acquire(1), 1);
    EXPECT_TRUE(exists(scope.key));
}

TEST(tgSemaphore, SetOfADeadProcessIsMadeAnew)
{
    KeyScope scope;
    // A child takes the semaphore and ends without releasing it or removing
    // the set; the system's undo list gives the value back, and the set
    // names the dead child as its last user.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int id = semget(static_cast<key_t>(scope.key), 1, IPC_CREAT | 0600);
        struct sembuf op = {0, 0, 0};
        if (id == -1 || semop(id, &op, 1) != 0)  // value 0: "held" without undo
            _exit(2);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(status, 0);
    int stale = semget(static_cast<key_t>(scope.key), 1, 0);
    ASSERT_NE(stale, -1);
    EXPECT_EQ(semctl(stale, 0, GETVAL), 0);

    tgSemaphore semaphore(scope.key);
    EXPECT_NE(semaphore.getSemId(), stale);
    EXPECT_EQ(semctl(semaphore.getSemId(), 0, GETVAL), 1);
    EXPECT_EQ(semaphore.acquire(1), 1);
}

TEST(tgSemaphore, FreshSetWithoutLastUserIsNotTakenForDead)
{
    KeyScope scope;
    // Made but never operated on: no last process (0). It is in use, not the
    // set of a dead process, and no signal goes to the process group.
    int id = semget(static_cast<key_t>(scope.key), 1, IPC_CREAT | IPC_EXCL | 0600);
    ASSERT_NE(id, -1);
    ASSERT_EQ(semctl(id, 0, GETPID), 0);
    tgSemaphore semaphore(scope.key);
    EXPECT_EQ(semaphore.getSemId(), id);
}
