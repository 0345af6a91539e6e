// The lock facades of the base library. The library holds no lock
// implementation of its own: every lock object comes from the lock-system
// plug-in through its lock factories (see tgLockSet.h). A lock whose enabled
// switch is off returns from lock and unlock at once; the thread-use model
// switches whole resource types on or off.
#pragma once

#include "Guid.h"
#include "IBase.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgMutexBase {
public:
    tgMutexBase() {}
    // Lock objects are not copied: copying leaves both sides as they are.
    tgMutexBase(const tgMutexBase&) {}
    tgMutexBase& operator=(const tgMutexBase&) { return *this; }

    virtual int isLockEnabled() const = 0;
    virtual void setLockEnabled(int enabled) = 0;
    // The memory size of the lock object.
    virtual tgUInt8 calcVMSize() const = 0;
    virtual ~tgMutexBase();
};

// A recursive mutex.
class tgMutex : virtual public tgMutexBase {
public:
    tgMutex() {}
    tgMutex(const tgMutex&) : tgMutexBase() {}
    tgMutex& operator=(const tgMutex&) { return *this; }
    ~tgMutex() override;
    virtual void lock() = 0;
    virtual void unlock() = 0;
};

// A spin lock; not recursive.
class tgSpinMutex : virtual public tgMutexBase {
public:
    tgSpinMutex() {}
    tgSpinMutex(const tgSpinMutex&) : tgMutexBase() {}
    tgSpinMutex& operator=(const tgSpinMutex&) { return *this; }
    ~tgSpinMutex() override;
    virtual void lock() = 0;
    virtual void unlock() = 0;
};

// A reader-writer lock; not recursive.
class tgRWLock : virtual public tgMutexBase {
public:
    // Value 1 asks for a shared (read) lock, any other for an exclusive one.
    enum tgRWLockTypeEnum { tgcReadLock = 1, tgcWriteLock = 2 };

    tgRWLock() {}
    tgRWLock(const tgRWLock&) : tgMutexBase() {}
    tgRWLock& operator=(const tgRWLock&) { return *this; }
    ~tgRWLock() override;
    virtual void lock(tgRWLockTypeEnum type) = 0;
    virtual void unlock(tgRWLockTypeEnum type) = 0;
};

// Holds a tgMutex or tgSpinMutex for the life of a scope; a null lock is
// allowed (the lock system is not up yet).
template <class L>
class tgLockGuard {
public:
    explicit tgLockGuard(L* lock) : m_lock(lock)
    {
        if (m_lock)
            m_lock->lock();
    }
    ~tgLockGuard()
    {
        if (m_lock)
            m_lock->unlock();
    }
    tgLockGuard(const tgLockGuard&) = delete;
    tgLockGuard& operator=(const tgLockGuard&) = delete;

private:
    L* m_lock;
};

inline constexpr tgCommon::Guid IID_ILockFactoryMutex = {
    {0x73, 0x34, 0x8F, 0x1E, 0x5C, 0xD3, 0xF3, 0x4C, 0x96, 0x56, 0x55, 0x65, 0xF8, 0x7C, 0x4A, 0xAC}};
inline constexpr tgCommon::Guid IID_ILockFactorySpinMutex = {
    {0xD6, 0x5E, 0xEF, 0x65, 0x8E, 0xD8, 0x16, 0x4B, 0xB6, 0xDA, 0x3E, 0x71, 0x89, 0x29, 0xC0, 0xB5}};
inline constexpr tgCommon::Guid IID_ILockFactoryRWLock = {
    {0xF5, 0x55, 0x1F, 0x65, 0xA9, 0xDC, 0xB0, 0x41, 0xBB, 0x50, 0x28, 0x79, 0x94, 0x7E, 0x27, 0xA3}};

// The component interface of a lock system that makes locks of kind T.
template <class T>
class ILockFactory : public tgCommon::IBase {
public:
    static const tgCommon::Guid& getId();
    static bool hasIid(const tgCommon::Guid& iid) { return iid == getId() || IBase::hasIid(iid); }

    virtual T* create() = 0;
    // Deletes a lock made by create(); null is ignored.
    virtual void destroy(T* lock) = 0;
    virtual tgUInt8 calcVMSize() const = 0;
};

template <>
inline const tgCommon::Guid& ILockFactory<tgMutex>::getId()
{
    return IID_ILockFactoryMutex;
}

template <>
inline const tgCommon::Guid& ILockFactory<tgSpinMutex>::getId()
{
    return IID_ILockFactorySpinMutex;
}

template <>
inline const tgCommon::Guid& ILockFactory<tgRWLock>::getId()
{
    return IID_ILockFactoryRWLock;
}

}  // namespace Tesselgrid_4
