// A value inside an object together with the lock of resource type N that
// guards it. The lock is made through the set of type N when the object is
// made, and given back through the same set when the object ends. While the
// set is disabled (the single-thread model) lock() and unlock() do nothing,
// as the disabled lock itself would, without the call into the lock system.
#pragma once

#include "tgLockSet.h"

namespace Tesselgrid_4 {

template <class T, tgLockResourceTypeEnum N>
class tgMemberResource : public tgResourceBase {
public:
    typedef typename tgLockKind<N>::type LockType;

    tgMemberResource() : value(), m_lock(tgLockSet<N>::get()->createLock()), set(tgLockSet<N>::get()) {}
    ~tgMemberResource() override { tgLockSet<N>::get()->destroyLock(m_lock); }
    tgMemberResource(const tgMemberResource&) = delete;
    tgMemberResource& operator=(const tgMemberResource&) = delete;

    // The lock exists from construction on: nothing to do.
    void init() override {}

    void lock() const
    {
        if (m_lock && set->isEnabled())
            m_lock->lock();
    }
    void unlock() const
    {
        if (m_lock && set->isEnabled())
            m_lock->unlock();
    }
    LockType* getLock() const { return m_lock; }

    T value;

private:
    LockType* m_lock;
    const tgLockSetBase* set;
};

}  // namespace Tesselgrid_4
