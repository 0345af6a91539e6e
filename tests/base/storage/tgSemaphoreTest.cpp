// Each test uses a key of its own run and removes the set it leaves.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <vector>
#include <sys/ipc.h>
#include <sys/mman.h>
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

namespace {

// Counters shared by the processes of a contention run.
struct Shared {
    std::atomic<int> holders;
    std::atomic<int> violations;
    std::atomic<int> failedBlocking;
    std::atomic<int> taken;
};

}  // namespace

// Processes that each open, take, hold, release and close the semaphore over
// and over: every close may remove the set, and opening may make a new one.
// At no moment do two of them hold it, and a blocking acquire always ends
// holding it.
TEST(tgSemaphore, RemovalNeverLetsTwoHoldersExist)
{
    KeyScope scope;
    void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    Shared* shared = new (mem) Shared{};
    constexpr int processes = 6;
    constexpr int rounds = 400;
    std::vector<pid_t> children;
    for (int p = 0; p < processes; p++) {
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            for (int r = 0; r < rounds; r++) {
                tgSemaphore s(scope.key);
                if (!s.acquire(r % 4 == 3)) {
                    if (r % 4 != 3)
                        shared->failedBlocking++;
                    continue;
                }
                if (++shared->holders != 1)
                    shared->violations++;
                shared->taken++;
                usleep(50);
                shared->holders--;
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t c : children) {
        int status = 0;
        EXPECT_EQ(waitpid(c, &status, 0), c);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(shared->violations.load(), 0);
    EXPECT_EQ(shared->failedBlocking.load(), 0);
    EXPECT_GE(shared->taken.load(), processes * rounds * 3 / 4);
    munmap(mem, sizeof(Shared));
}

// A set removed under open objects (by another process's end, or by hand)
// is made anew by the next blocking acquire; the other object, still naming
// the old set, then finds the new one taken.
TEST(tgSemaphore, AcquireAfterTheSetWasRemovedTakesTheNewSet)
{
    KeyScope scope;
    tgSemaphore first(scope.key);
    tgSemaphore second(scope.key);
    const int old = first.getSemId();
    ASSERT_EQ(semctl(old, 0, IPC_RMID), 0);
    EXPECT_EQ(first.acquire(0), 1);
    EXPECT_NE(first.getSemId(), old);
    EXPECT_EQ(second.acquire(1), 0);
    EXPECT_EQ(second.getSemId(), first.getSemId());
    first.release();
    EXPECT_EQ(second.acquire(1), 1);
}
