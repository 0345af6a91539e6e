#include "tgLockSet.h"

#include <set>
#include <vector>

#include "tgException.h"
#include "tgPlugInError.h"
#include "tgPlugInMgr.h"

namespace Tesselgrid_4 {

struct tgLockSetBase::Lists {
    std::set<tgMutexBase*> mutexes;
    std::vector<tgResourceBase*> pendingResources;
};

struct tgLockSetMgr::SetList {
    std::set<tgLockSetBase*> sets;
};

namespace {

// A lock factory of the lock system, released when the holder ends.
template <class T>
class FactoryRef {
public:
    FactoryRef() : factory(nullptr)
    {
        void* out = nullptr;
        tgCommon::tgPlugInMgr::getPlugInMgr()->createInstance(tgLockSetMgr::get()->getLockSystemName(),
                                                              nullptr, ILockFactory<T>::getId(), &out);
        factory = static_cast<ILockFactory<T>*>(out);
        if (!factory)
            throw tgCommon::tgPlugInError(tgCommon::IBase::cFail, "The lock system made no lock factory.");
    }
    ~FactoryRef() { factory->release(); }
    FactoryRef(const FactoryRef&) = delete;
    FactoryRef& operator=(const FactoryRef&) = delete;

    ILockFactory<T>* operator->() const { return factory; }

private:
    ILockFactory<T>* factory;
};

}  // namespace

// ------------------------------------------------------------ tgResourceBase

tgResourceBase::~tgResourceBase() {}

// ------------------------------------------------------------- tgLockSetBase

tgLockSetBase::tgLockSetBase(tgLockResourceTypeEnum type)
    : resourceType(type), setLock(nullptr), lists(new Lists), enabled(0)
{
    tgLockSetMgr* mgr = tgLockSetMgr::get();
    try {
        if (mgr->getManagerLock())
            initResources();
        mgr->addLockSet(this);
    } catch (...) {
        if (setLock)
            tgLockSet<tgcLockSetResource>::get()->destroyLock(setLock);
        delete lists;
        throw;
    }
}

tgLockSetBase::~tgLockSetBase()
{
    // A failure here cannot be reported from a destructor: it ends the
    // process, as the exception escaping a noexcept destructor does.
    tgLockSetMgr::get()->removeLockSet(this);
    if (setLock)
        tgLockSet<tgcLockSetResource>::get()->destroyLock(setLock);
    delete lists;
}

void tgLockSetBase::initResources()
{
    if (!setLock)
        setLock = tgLockSet<tgcLockSetResource>::get()->createLock();
    // A resource's init() may register further resources; take them all.
    while (!lists->pendingResources.empty()) {
        std::vector<tgResourceBase*> pending;
        pending.swap(lists->pendingResources);
        for (tgResourceBase* resource : pending)
            resource->init();
    }
}

void tgLockSetBase::addResource(tgResourceBase* resource)
{
    if (setLock) {
        resource->init();
        return;
    }
    lists->pendingResources.push_back(resource);
}

void tgLockSetBase::setEnabled(int on)
{
    enabled = on;
    for (tgMutexBase* lock : lists->mutexes)
        lock->setLockEnabled(on);
}

tgUInt4 tgLockSetBase::getNumLocks() const
{
    tgLockGuard<tgSpinMutex> guard(setLock);
    return static_cast<tgUInt4>(lists->mutexes.size());
}

template <class T>
T* tgLockSetBase::makeLock()
{
    FactoryRef<T> factory;
    T* lock = factory->create();
    try {
        lock->setLockEnabled(enabled);
        tgLockGuard<tgSpinMutex> guard(setLock);
        lists->mutexes.insert(lock);
    } catch (...) {
        factory->destroy(lock);
        throw;
    }
    return lock;
}

template <class T>
void tgLockSetBase::giveBackLock(T* lock)
{
    {
        tgLockGuard<tgSpinMutex> guard(setLock);
        lists->mutexes.erase(lock);
    }
    FactoryRef<T> factory;
    factory->destroy(lock);
}

// ----------------------------------------------------------------- tgLockSet

template <tgLockResourceTypeEnum N>
tgLockSet<N>* tgLockSet<N>::get()
{
    // Kept for the life of the process: locks are still taken and given back
    // while static objects end, after the plug-in manager may be gone.
    static tgLockSet* set = new tgLockSet;
    return set;
}

template <tgLockResourceTypeEnum N>
typename tgLockSet<N>::LockType* tgLockSet<N>::createLock()
{
    return makeLock<LockType>();
}

template <tgLockResourceTypeEnum N>
void tgLockSet<N>::destroyLock(LockType* lock)
{
    if (lock)
        giveBackLock(lock);
}

template class tgLockSet<tgcLockSetResource>;
template class tgLockSet<tgcDataPageResource>;
template class tgLockSet<tgcObjectPageResource>;
template class tgLockSet<tgcInstTermHeaderResource>;
template class tgLockSet<tgcMemoryReserveResource>;
template class tgLockSet<tgcOccShapeResource>;

// -------------------------------------------------------------- tgLockSetMgr

tgLockSetMgr::tgLockSetMgr() : lockSystemName("tgLockSystem"), managerLock(nullptr), lockSets(new SetList) {}

tgLockSetMgr::~tgLockSetMgr()
{
    delete lockSets;
}

tgLockSetMgr* tgLockSetMgr::get()
{
    // Kept for the life of the process, like the sets it lists.
    static tgLockSetMgr* mgr = new tgLockSetMgr;
    return mgr;
}

void tgLockSetMgr::initResources()
{
    if (managerLock)
        return;
    managerLock = tgLockSet<tgcLockSetResource>::get()->createLock();
    // The manager's lock is not held while the sets make their locks.
    std::vector<tgLockSetBase*> sets;
    {
        tgLockGuard<tgSpinMutex> guard(managerLock);
        sets.assign(lockSets->sets.begin(), lockSets->sets.end());
    }
    for (tgLockSetBase* set : sets)
        set->initResources();
    initLockSets();
}

void tgLockSetMgr::initLockSets()
{
    tgLockSet<tgcInstTermHeaderResource>::get();
}

tgLockSetBase* tgLockSetMgr::findLockSet(tgLockResourceTypeEnum type) const
{
    tgLockGuard<tgSpinMutex> guard(managerLock);
    for (tgLockSetBase* set : lockSets->sets) {
        if (set->getResourceType() == type)
            return set;
    }
    return nullptr;
}

int tgLockSetMgr::isLockingEnabled() const
{
    tgLockGuard<tgSpinMutex> guard(managerLock);
    for (tgLockSetBase* set : lockSets->sets) {
        if (set->isEnabled())
            return 1;
    }
    return 0;
}

void tgLockSetMgr::setLockingEnabled(const tgLockResourceTypeEnum* types, tgUInt4 count, int on)
{
    // No lock is taken: switching a lock while it is held would leave it
    // locked or unlock it unheld.
    for (tgLockSetBase* set : lockSets->sets) {
        bool listed = false;
        for (tgUInt4 i = 0; i < count && !listed; ++i)
            listed = types[i] == set->getResourceType();
        set->setEnabled(listed ? on : !on);
    }
}

void tgLockSetMgr::addLockSet(tgLockSetBase* set)
{
    tgLockGuard<tgSpinMutex> guard(managerLock);
    lockSets->sets.insert(set);
}

void tgLockSetMgr::removeLockSet(tgLockSetBase* set)
{
    tgLockGuard<tgSpinMutex> guard(managerLock);
    lockSets->sets.erase(set);
}

void tgLockSetMgr::setLockSystemName(const char* name)
{
    if (managerLock)
        throw tgError(tgcLockSystemAlreadyInitialized);
    lockSystemName = name;
}

}  // namespace Tesselgrid_4
