// Lock sets: every process-wide cache of the base library that may be shared
// between threads takes its locks from the lock set of its resource type.
// Each set remembers the locks it made, so that the thread-use model can
// switch all locks of a type on or off at once; the lock-set manager holds
// the list of sets and the class name of the lock-system plug-in from which
// every lock is made.
#pragma once

#include "tgMutex.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

enum tgLockResourceTypeEnum {
    // The lock-set bookkeeping: the manager's lock and each set's own lock.
    tgcLockSetResource = 0,
    tgcDataPageResource = 1,
    tgcObjectPageResource = 2,
    tgcInstTermHeaderResource = 3,
    tgcMemoryReserveResource = 4,
    // No lock set of this type exists.
    tgcUnusedResource = 5,
    tgcOccShapeResource = 6
};

constexpr tgUInt4 tgNumLockResourceTypes = 7;

// The lock kind a set of resource type N makes.
template <tgLockResourceTypeEnum N>
struct tgLockKind;
template <>
struct tgLockKind<tgcLockSetResource> {
    typedef tgSpinMutex type;
};
template <>
struct tgLockKind<tgcDataPageResource> {
    typedef tgMutex type;
};
template <>
struct tgLockKind<tgcObjectPageResource> {
    typedef tgMutex type;
};
template <>
struct tgLockKind<tgcInstTermHeaderResource> {
    typedef tgMutex type;
};
template <>
struct tgLockKind<tgcMemoryReserveResource> {
    typedef tgSpinMutex type;
};
template <>
struct tgLockKind<tgcOccShapeResource> {
    typedef tgSpinMutex type;
};

// Something that needs a lock from a set: init() is called when the set is
// initialised (at once when it already is).
class tgResourceBase {
public:
    virtual ~tgResourceBase();
    virtual void init() = 0;
};

class tgLockSetBase {
public:
    virtual ~tgLockSetBase();

    tgLockResourceTypeEnum getResourceType() const { return resourceType; }
    // Gives the set its own lock and initialises the resources registered
    // before; does nothing more once the set has its lock.
    void initResources();
    // Registers a resource: initialised at once when the set already has its
    // lock, else when the set is initialised.
    void addResource(tgResourceBase* resource);

    int isEnabled() const { return enabled; }
    // Sets the enabled flag and the enabled switch of every lock of the set.
    // Called while no other thread uses the libraries (a thread-use model
    // switch), so it takes no lock.
    void setEnabled(int on);

    tgSpinMutex* getSetLock() const { return setLock; }
    // Locks made through the set and not given back.
    tgUInt4 getNumLocks() const;

    tgLockSetBase(const tgLockSetBase&) = delete;
    tgLockSetBase& operator=(const tgLockSetBase&) = delete;

protected:
    // Registers the set with the manager; when the lock system is already up
    // the set gets its own lock at once.
    explicit tgLockSetBase(tgLockResourceTypeEnum type);

    // Makes a lock of kind T through the lock system, switched as the set is,
    // and remembers it.
    template <class T>
    T* makeLock();
    // Forgets a lock and gives it back to the lock system.
    template <class T>
    void giveBackLock(T* lock);

private:
    struct Lists;

    tgLockResourceTypeEnum resourceType;
    tgSpinMutex* setLock;
    Lists* lists;
    tgInt4 enabled;
};

// The set of resource type N: one per process, made on first use and kept
// for the life of the process.
template <tgLockResourceTypeEnum N>
class tgLockSet : public tgLockSetBase {
public:
    typedef typename tgLockKind<N>::type LockType;

    static tgLockSet* get();

    // A new lock from the lock system; failures of the plug-in manager pass
    // to the caller.
    LockType* createLock();
    // Gives a lock made by createLock() back.
    void destroyLock(LockType* lock);

private:
    tgLockSet() : tgLockSetBase(N) {}
};

extern template class tgLockSet<tgcLockSetResource>;
extern template class tgLockSet<tgcDataPageResource>;
extern template class tgLockSet<tgcObjectPageResource>;
extern template class tgLockSet<tgcInstTermHeaderResource>;
extern template class tgLockSet<tgcMemoryReserveResource>;
extern template class tgLockSet<tgcOccShapeResource>;

// A process-wide value of type T guarded by a lock of resource type N. It
// registers with its set when constructed; the lock is made when the lock
// system starts (or at once when it already has). Until then lock() and
// unlock() do nothing, which is right: before start-up only one thread runs.
// While the set is disabled (the single-thread model) they do nothing either,
// as the disabled lock itself would, without the call into the lock system.
// The lock is kept for the life of the process, so that it can still be
// taken while the process ends.
template <class T, tgLockResourceTypeEnum N>
class tgStaticResource : public tgResourceBase {
public:
    typedef typename tgLockKind<N>::type LockType;

    tgStaticResource() : value(), m_lock(nullptr), set(tgLockSet<N>::get()) { tgLockSet<N>::get()->addResource(this); }
    explicit tgStaticResource(const T& initial) : value(initial), m_lock(nullptr), set(tgLockSet<N>::get())
    {
        tgLockSet<N>::get()->addResource(this);
    }
    tgStaticResource(const tgStaticResource&) = delete;
    tgStaticResource& operator=(const tgStaticResource&) = delete;

    void init() override
    {
        if (!m_lock)
            m_lock = tgLockSet<N>::get()->createLock();
    }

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

// The process's lock-set manager.
class tgLockSetMgr {
public:
    // Made on first call and kept for the life of the process.
    static tgLockSetMgr* get();

    // Starts the lock system: the manager's lock from the set of type 0, then
    // every set's own lock and pending resources, then the set of type 3.
    // From here on every lock comes from the lock system named now. Called
    // once by the base start-up; later calls do nothing.
    void initResources();
    // Makes sure the set of type 3 exists.
    void initLockSets();

    // The set of that type, null when there is none.
    tgLockSetBase* findLockSet(tgLockResourceTypeEnum type) const;
    // 1 when any set is enabled.
    int isLockingEnabled() const;

    // Enables the sets whose type is listed and disables the others when on
    // is 1; the opposite when on is 0 (the rule of the thread-use models).
    // Called while no other thread uses the libraries.
    void setLockingEnabled(const tgLockResourceTypeEnum* types, tgUInt4 count, int on);

    void addLockSet(tgLockSetBase* set);
    void removeLockSet(tgLockSetBase* set);

    // Plug-in class name of the lock system ("tgLockSystem" by default).
    const tgString& getLockSystemName() const { return lockSystemName; }
    // Base error 230 once the lock system is started.
    void setLockSystemName(const char* name);
    tgSpinMutex* getManagerLock() const { return managerLock; }

    tgLockSetMgr(const tgLockSetMgr&) = delete;
    tgLockSetMgr& operator=(const tgLockSetMgr&) = delete;

private:
    tgLockSetMgr();
    ~tgLockSetMgr();

    struct SetList;

    tgString lockSystemName;
    tgSpinMutex* managerLock;
    SetList* lockSets;
};

}  // namespace Tesselgrid_4
