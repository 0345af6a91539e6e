#include "tgNativeMutex.h"

#include <cerrno>

#include "tgException.h"

namespace tgNativeLock {

using Tesselgrid_4::tgError;

namespace {

struct MutexErrorText {
    int error;
    const char* text;
};

const MutexErrorText mutexErrorTexts[] = {
    {EPERM, "The current thread does not own the mutex."},
    {EAGAIN, "The mutex could not be acquired because the maximum number of recursive locks for mutex has been "
             "exceeded."},
    {ENOMEM, "Insufficient memory exists to initialize the mutex attributes object."},
    {EBUSY, "The mutex cannot be destroyed while it is in use."},
    {EINVAL, "The value type is invalid."},
    {EDEADLK, "The current thread already owns the mutex."},
};

}  // namespace

void throwMutexError(int error)
{
    const char* text = "The mutex has encountered an unknown error.";
    for (const MutexErrorText& entry : mutexErrorTexts) {
        if (entry.error == error)
            text = entry.text;
    }
    throw tgError(Tesselgrid_4::tgcMutexError, text);
}

// ----------------------------------------------------------- tgNativeMutex

tgNativeMutex::tgNativeMutex() : enabled(0)
{
    pthread_mutexattr_t attr;
    int result = pthread_mutexattr_init(&attr);
    if (result)
        throwMutexError(result);
    result = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    if (!result)
        result = pthread_mutex_init(&mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    if (result)
        throwMutexError(result);
}

tgNativeMutex::~tgNativeMutex()
{
    // A mutex still held cannot be given back; nothing can be reported from
    // here, so it is left to the process.
    pthread_mutex_destroy(&mutex);
}

void tgNativeMutex::lock()
{
    if (!isLockEnabled())
        return;
    if (int result = pthread_mutex_lock(&mutex))
        throwMutexError(result);
}

void tgNativeMutex::unlock()
{
    if (!isLockEnabled())
        return;
    if (int result = pthread_mutex_unlock(&mutex))
        throwMutexError(result);
}

// ------------------------------------------------------- tgNativeSpinMutex

tgNativeSpinMutex::tgNativeSpinMutex() : enabled(0)
{
    if (int result = pthread_spin_init(&spin, PTHREAD_PROCESS_PRIVATE))
        throwMutexError(result);
}

tgNativeSpinMutex::~tgNativeSpinMutex()
{
    pthread_spin_destroy(&spin);
}

void tgNativeSpinMutex::lock()
{
    if (!isLockEnabled())
        return;
    if (int result = pthread_spin_lock(&spin))
        throwMutexError(result);
}

void tgNativeSpinMutex::unlock()
{
    if (!isLockEnabled())
        return;
    if (int result = pthread_spin_unlock(&spin))
        throwMutexError(result);
}

// ---------------------------------------------------------- tgNativeRWLock

tgNativeRWLock::tgNativeRWLock() : lastType(0), enabled(0)
{
    if (int result = pthread_rwlock_init(&rwlock, nullptr))
        throwMutexError(result);
}

tgNativeRWLock::~tgNativeRWLock()
{
    pthread_rwlock_destroy(&rwlock);
}

void tgNativeRWLock::lock(tgRWLockTypeEnum type)
{
    if (!isLockEnabled())
        return;
    lastType = type;
    int result = type == tgcReadLock ? pthread_rwlock_rdlock(&rwlock) : pthread_rwlock_wrlock(&rwlock);
    if (result)
        throwMutexError(result);
}

void tgNativeRWLock::unlock(tgRWLockTypeEnum)
{
    if (!isLockEnabled())
        return;
    if (int result = pthread_rwlock_unlock(&rwlock))
        throwMutexError(result);
}

}  // namespace tgNativeLock
