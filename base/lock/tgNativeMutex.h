// The native locks: the three lock kinds of the base library over POSIX
// threads. Each starts disabled and locks only once its lock set (or its
// user) switches it on.
#pragma once

#include <pthread.h>

#include "tgMutex.h"

namespace tgNativeLock {

using Tesselgrid_4::tgInt4;
using Tesselgrid_4::tgUInt8;

// Throws the mutex error (base error 241) for an operating-system error
// number.
[[noreturn]] void throwMutexError(int error);

// A recursive mutex: the holding thread may lock it again.
class tgNativeMutex : public Tesselgrid_4::tgMutex {
public:
    tgNativeMutex();
    ~tgNativeMutex() override;

    int isLockEnabled() const override { return enabled; }
    void setLockEnabled(int on) override { enabled = on; }
    tgUInt8 calcVMSize() const override { return sizeof(*this); }
    void lock() override;
    void unlock() override;

private:
    pthread_mutex_t mutex;
    tgInt4 enabled;
};

class tgNativeSpinMutex : public Tesselgrid_4::tgSpinMutex {
public:
    tgNativeSpinMutex();
    ~tgNativeSpinMutex() override;

    int isLockEnabled() const override { return enabled; }
    void setLockEnabled(int on) override { enabled = on; }
    tgUInt8 calcVMSize() const override { return sizeof(*this); }
    void lock() override;
    void unlock() override;

private:
    pthread_spinlock_t spin;
    tgInt4 enabled;
};

class tgNativeRWLock : public Tesselgrid_4::tgRWLock {
public:
    tgNativeRWLock();
    ~tgNativeRWLock() override;

    int isLockEnabled() const override { return enabled; }
    void setLockEnabled(int on) override { enabled = on; }
    tgUInt8 calcVMSize() const override { return sizeof(*this); }
    // A failed lock or unlock raises the mutex error, so that a lock that was
    // never obtained is not later released.
    void lock(tgRWLockTypeEnum type) override;
    void unlock(tgRWLockTypeEnum type) override;

private:
    pthread_rwlock_t rwlock;
    tgInt4 lastType;
    tgInt4 enabled;
};

}  // namespace tgNativeLock
