// Processes racing for the same locks. Verdicts rest on what each process
// got and on what the stakes name afterwards, never on timing.
#include <gtest/gtest.h>

#include <csignal>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include "FileLocking.h"
#include "tgFSTestSupport.h"
#include "tgProcLiveness.h"
#include "tgStakeFile.h"

using namespace tgFSTest;
using tgDMFileSys::FileLocking;
using tgDMFileSys::tgStakeFile;
using tgDMFileSys::tgStakeOwner;

namespace {

constexpr int processes = 16;

// Memory shared with the children: a barrier and one result per process
// and attempt.
template <int Attempts>
struct Shared {
    pthread_barrier_t barrier;
    unsigned char won[Attempts][processes];

    static Shared* make()
    {
        void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        Shared* shared = static_cast<Shared*>(memory);
        pthread_barrierattr_t attr;
        pthread_barrierattr_init(&attr);
        pthread_barrierattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
        pthread_barrier_init(&shared->barrier, &attr, processes);
        pthread_barrierattr_destroy(&attr);
        return shared;
    }
    void free()
    {
        pthread_barrier_destroy(&barrier);
        munmap(this, sizeof(Shared));
    }
};

// Runs body(i) in each of the processes and returns their pids in order.
std::vector<pid_t> race(const std::function<int(int)>& body)
{
    std::vector<pid_t> pids;
    for (int i = 0; i < processes; ++i)
        pids.push_back(runChild([&, i] { return body(i); }));
    for (pid_t pid : pids)
        EXPECT_EQ(waitChild(pid), 0);
    return pids;
}

uint32_t stakeOwner(const Scratch& scratch, const std::string& name)
{
    tgStakeOwner owner;
    tgStakeFile::parse(scratch.read(name + ".zellck"), owner);
    return owner.pid;
}

// Checks that exactly one process won each attempt and that the stake names
// it.
template <int Attempts>
void expectOneWinnerEach(const Shared<Attempts>* shared, const std::vector<pid_t>& pids, const Scratch& scratch,
                         const std::function<std::string(int)>& nameOf)
{
    for (int a = 0; a < Attempts; ++a) {
        int winners = 0;
        int winner = -1;
        for (int p = 0; p < processes; ++p) {
            if (shared->won[a][p]) {
                ++winners;
                winner = p;
            }
        }
        ASSERT_EQ(winners, 1) << "attempt " << a;
        EXPECT_EQ(stakeOwner(scratch, nameOf(a)), static_cast<uint32_t>(pids[winner])) << "attempt " << a;
    }
}

std::string numbered(int i)
{
    return "f" + std::to_string(i) + ".tg";
}

}  // namespace

// Round by round, all processes lock the file of the round at once.
template <int Rounds>
void raceRoundByRound(const Scratch& scratch)
{
    Shared<Rounds>* shared = Shared<Rounds>::make();
    std::vector<pid_t> pids = race([&](int p) {
        FileLocking* locking = FileLocking::get();
        for (int r = 0; r < Rounds; ++r) {
            pthread_barrier_wait(&shared->barrier);
            shared->won[r][p] = locking->lock(scratch.path(numbered(r)));
        }
        // Holders stay alive until every process is done: a holder that
        // has ended may rightly be taken over.
        pthread_barrier_wait(&shared->barrier);
        return 0;
    });
    expectOneWinnerEach(shared, pids, scratch, numbered);
    shared->free();
}

TEST(MultiProcess, SixteenProcessesRaceForOneFreeFile)
{
    Scratch scratch;
    FileLocking::get();
    raceRoundByRound<200>(scratch);
}

TEST(MultiProcess, SixteenProcessesRaceToTakeOverDeadOwnersLocks)
{
    constexpr int rounds = 200;
    Scratch scratch;
    FileLocking* locking = FileLocking::get();
    pid_t dead = runChild([] { return 0; });
    waitChild(dead);
    std::string stake = tgStakeFile::compose("x", locking->getOwnProc().getHostName(), static_cast<uint32_t>(dead),
                                             time(nullptr), "x", time(nullptr));
    for (int r = 0; r < rounds; ++r)
        scratch.write(numbered(r) + ".zellck", stake);
    raceRoundByRound<rounds>(scratch);
    // No recovery stake is left behind by the losers.
    for (const std::string& name : scratch.list())
        EXPECT_EQ(name.find(".dirlck"), std::string::npos) << name;
}

TEST(MultiProcess, SixteenProcessesRaceForAThousandFiles)
{
    constexpr int files = 1000;
    Scratch scratch;
    FileLocking::get();
    Shared<files>* shared = Shared<files>::make();
    std::vector<pid_t> pids = race([&](int p) {
        FileLocking* locking = FileLocking::get();
        pthread_barrier_wait(&shared->barrier);
        // Each process walks the files from its own starting point.
        for (int k = 0; k < files; ++k) {
            int f = (k + p * (files / processes)) % files;
            shared->won[f][p] = locking->lock(scratch.path(numbered(f)));
        }
        pthread_barrier_wait(&shared->barrier);
        return 0;
    });
    expectOneWinnerEach(shared, pids, scratch, numbered);
    shared->free();
}

TEST(MultiProcess, AKilledHolderIsRecoveredAndNeverWhileAlive)
{
    Scratch scratch;
    FileLocking::get();
    std::string file = scratch.path("layout.tg");
    int ready[2];
    int hold[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(hold), 0);
    pid_t holder = runChild([&] {
        if (!FileLocking::get()->lock(file))
            return 1;
        char c = 1;
        if (write(ready[1], &c, 1) != 1)
            return 2;
        // Holds the lock until killed.
        return read(hold[0], &c, 1) >= 0 ? 3 : 4;
    });
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    auto tryLock = [&] { return waitChild(runChild([&] { return FileLocking::get()->lock(file) ? 0 : 1; })); };
    EXPECT_EQ(tryLock(), 1);
    EXPECT_EQ(stakeOwner(scratch, "layout.tg"), static_cast<uint32_t>(holder));

    kill(holder, SIGKILL);
    // Not reaped yet: the killed holder lingers as a zombie, which holds
    // nothing.
    while (tgDMFileSys::tgProcLiveness::localState(holder, false, 0) != tgDMFileSys::tgProcLiveness::cDead)
        usleep(1000);
    pid_t next = runChild([&] { return FileLocking::get()->lock(file) ? 0 : 1; });
    EXPECT_EQ(waitChild(next), 0);
    EXPECT_EQ(stakeOwner(scratch, "layout.tg"), static_cast<uint32_t>(next));
    EXPECT_EQ(waitChild(holder), -1);
}
