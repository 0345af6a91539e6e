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

tgSemaphore::tgSemaphore(tgUInt4 semKey) : key(semKey), semId(-1), held(0)
{
    semId = semget(static_cast<key_t>(key), 1, 0);
    if (semId != -1) {
        // The process that last operated on it. 0 means nobody has yet (it is
        // being set up right now) and -1 that it cannot be asked: both count
        // as in use, never as a process to signal.
        int pid = semValue(semId, GETPID);
        if (pid <= 0 || tgIsProcessActive(static_cast<unsigned int>(pid))) {
            countOpen(key);
            return;
        }
        if (semctl(semId, 0, IPC_RMID) == -1) {
            if (setValue(semId, 1) == 0) {
                countOpen(key);
                return;
            }
            semId = -1;
            throwWithOSText(tgcUnableToResetMutex);
        }
    }
    semId = semget(static_cast<key_t>(key), 1, IPC_CREAT | IPC_EXCL | 0600);
    if (semId != -1) {
        setValue(semId, 1);
        countOpen(key);
        return;
    }
    semId = semget(static_cast<key_t>(key), 1, 0);
    if (semId == -1)
        throwWithOSText(tgcUnableToCreateMutex);
    countOpen(key);
}

tgSemaphore::~tgSemaphore()
{
    release();
    if (semId == -1 || !countClosed(key))
        return;
    if (semValue(semId, GETNCNT) == 0 && semValue(semId, GETPID) == getpid())
        semctl(semId, 0, IPC_RMID);
}

int tgSemaphore::acquire(int noWait)
{
    struct sembuf op;
    op.sem_num = 0;
    op.sem_op = -1;
    op.sem_flg = SEM_UNDO | (noWait ? IPC_NOWAIT : 0);
    int result;
    do
        result = semop(semId, &op, 1);
    while (result == -1 && errno == EINTR && !noWait);
    held = result == 0;
    return held;
}

void tgSemaphore::release()
{
    if (!held)
        return;
    struct sembuf op;
    op.sem_num = 0;
    op.sem_op = 1;
    op.sem_flg = SEM_UNDO;
    semop(semId, &op, 1);
    held = 0;
}

}  // namespace Tesselgrid_4
