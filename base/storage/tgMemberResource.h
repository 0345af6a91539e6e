// A value inside an object together with the lock of resource type N that
// guards it. The lock is made through the set of type N when the object is
// made, and given back through the same set when the object ends.
#pragma once

#include "tgLockSet.h"

namespace Tesselgrid_4 {

template <class T, tgLockResourceTypeEnum N>
class tgMemberResource : public tgResourceBase {
public:
    typedef typename tgLockKind<N>::type LockType;

    tgMemberResource() : value(), m_lock(tgLockSet<N>::get()->createLock()) {}
    ~tgMemberResource() override { tgLockSet<N>::get()->destroyLock(m_lock); }
    tgMemberResource(const tgMemberResource&) = delete;
    tgMemberResource& operator=(const tgMemberResource&) = delete;

    // The lock exists from construction on: nothing to do.
    void init() override {}

    void lock()
    {
        if (m_lock)
            m_lock->lock();
    }
    void unlock()
    {
        if (m_lock)
            m_lock->unlock();
    }
    LockType* getLock() const { return m_lock; }

    T value;

private:
    LockType* m_lock;
};

}  // namespace Tesselgrid_4
