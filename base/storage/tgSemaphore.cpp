#include "tgSemaphore.h"

#include <cerrno>
#include <csignal>
#include <map>
#include <mutex>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <unistd.h>

#include "tgException.h"
#include "tgProcessUtil.h"

namespace Tesselgrid_4 {

namespace {

union SemArg {
    int val;
    struct semid_ds* buf;
    unsigned short* array;
};

int semValue(int semId, int command)
{
    SemArg arg;
    arg.val = 0;
    return semctl(semId, 0, command, arg);
}

int setValue(int semId, int value)
{
    SemArg arg;
    arg.val = value;
    return semctl(semId, 0, SETVAL, arg);
}


// Objects of this process open on each key. The set is removed only when the
// last of them ends: another object of the same process may still hold it,
// and removing it under that holder would let a new set be made and taken by
// someone else at the same time.
std::mutex openLock;
std::map<tgUInt4, int> openCounts;

void countOpen(tgUInt4 key)
{
    std::lock_guard<std::mutex> guard(openLock);
    ++openCounts[key];
}

// True when this was the process's last object on key.
bool countClosed(tgUInt4 key)
{
    std::lock_guard<std::mutex> guard(openLock);
    auto found = openCounts.find(key);
    if (found == openCounts.end() || --found->second > 0)
        return false;
    openCounts.erase(found);
    return true;
}

[[noreturn]] void throwWithOSText(tgUInt4 msgId)
{
    tgString text;
    tgException::getOSErrorStr(text);
    throw tgError(msgId, text.getData());
}

}  // namespace

namespace {

int takeOp(int semId, bool noWait)
{
    struct sembuf op;
    op.sem_num = 0;
    op.sem_op = -1;
    op.sem_flg = static_cast<short>(SEM_UNDO | (noWait ? IPC_NOWAIT : 0));
    return semop(semId, &op, 1);
}

void giveOp(int semId)
{
    struct sembuf op;
    op.sem_num = 0;
    op.sem_op = 1;
    op.sem_flg = SEM_UNDO;
    semop(semId, &op, 1);
}

bool isLive(int pid)
{
    // 0: nobody has operated on it yet (it is being set up); -1: it cannot
    // be asked. Both count as in use, never as a process to signal.
    return pid <= 0 || tgIsProcessActive(static_cast<unsigned int>(pid));
}

// Removes the set of a process that ended, if nothing living holds it: a
// set is removed only while nobody can hold it, so that no holder of a
// removed set can exist beside the holder of the next one. False when the
// set stays (a living process took it meanwhile).
bool removeStale(int semId, int stalePid)
{
    if (takeOp(semId, true) == 0) {
        // Held by us: nobody else holds it while it goes.
        semctl(semId, 0, IPC_RMID);
        return true;
    }
    if (errno == EIDRM || errno == EINVAL)
        return true;  // someone else removed it
    // Taken and not given back by the ended process itself (no undo), or
    // taken by a living one just now: only in the first case does the set
    // still name the ended process, and then nobody living can hold it.
    if (semValue(semId, GETPID) != stalePid)
        return false;
    if (semctl(semId, 0, IPC_RMID) == 0 || errno == EIDRM || errno == EINVAL)
        return true;
    if (setValue(semId, 1) == 0)
        return false;
    throwWithOSText(tgcUnableToResetMutex);
}

}  // namespace

tgSemaphore::tgSemaphore(tgUInt4 semKey) : key(semKey), semId(-1), held(0)
{
    open();
    countOpen(key);
}

void tgSemaphore::open()
{
    semId = -1;
    for (;;) {
        int id = semget(static_cast<key_t>(key), 1, 0);
        if (id != -1) {
            const int pid = semValue(id, GETPID);
            if (isLive(pid) || !removeStale(id, pid)) {
                semId = id;
                return;
            }
        }
        id = semget(static_cast<key_t>(key), 1, IPC_CREAT | IPC_EXCL | 0600);
        if (id != -1) {
            setValue(id, 1);
            semId = id;
            return;
        }
        // Another process made it meanwhile: open that one (or, when it went
        // again at once, start over).
        if (errno != EEXIST)
            throwWithOSText(tgcUnableToCreateMutex);
    }
}

tgSemaphore::~tgSemaphore()
{
    release();
    if (semId == -1 || !countClosed(key))
        return;
    // Only the last user removes the set, nobody waiting, and only while it
    // holds the set itself: whoever opened it meanwhile finds it gone and
    // opens the next one, and no holder of this one can be left.
    if (semValue(semId, GETPID) != getpid() || takeOp(semId, true) != 0)
        return;
    if (semValue(semId, GETNCNT) == 0)
        semctl(semId, 0, IPC_RMID);
    else
        giveOp(semId);
}

int tgSemaphore::acquire(int noWait)
{
    held = 0;
    // A set removed under this object (its last user ended) is succeeded by
    // the one the key names now.
    for (int reopened = 0;; ) {
        if (takeOp(semId, noWait != 0) == 0) {
            held = 1;
            return 1;
        }
        if (errno == EINTR && !noWait)
            continue;
        if ((errno != EIDRM && errno != EINVAL) || ++reopened > maxReopens)
            return 0;
        try {
            open();
        } catch (const tgException&) {
            return 0;
        }
    }
}

void tgSemaphore::release()
{
    if (!held)
        return;
    giveOp(semId);
    held = 0;
}

}  // namespace Tesselgrid_4
