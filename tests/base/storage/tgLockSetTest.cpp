// The lock sets against a counting lock system registered under the default
// lock-system class name: every lock must come from it, and locks lock only
// where their set is enabled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <string>

#include "FactoryBase.h"
#include "PlugInBase.h"
#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgLockSet.h"
#include "tgMsgMatchers.h"
#include "tgPlugInError.h"
#include "tgPlugInMgr.h"
#include "tgPlugInStatusTable.h"

using namespace Tesselgrid_4;

namespace {

struct Counts {
    int created = 0;
    int destroyed = 0;
    int locked = 0;  // lock calls that really locked
    int unlocked = 0;
    int factories = 0;
};
Counts counts;

template <class Base>
class CountingLockBase : public Base {
public:
    int isLockEnabled() const override { return enabled; }
    void setLockEnabled(int on) override { enabled = on; }
    tgUInt8 calcVMSize() const override { return sizeof(*this); }
    int enabled = 0;
};

class CountingMutex : public CountingLockBase<tgMutex> {
public:
    void lock() override { counts.locked += enabled ? 1 : 0; }
    void unlock() override { counts.unlocked += enabled ? 1 : 0; }
};

class CountingSpin : public CountingLockBase<tgSpinMutex> {
public:
    void lock() override { counts.locked += enabled ? 1 : 0; }
    void unlock() override { counts.unlocked += enabled ? 1 : 0; }
};

template <class T, class L>
class CountingFactory : public tgCommon::PlugInBase<ILockFactory<T>> {
public:
    T* create() override
    {
        ++counts.created;
        return new L;
    }
    void destroy(T* lock) override
    {
        ++counts.destroyed;
        delete lock;
    }
    tgUInt8 calcVMSize() const override { return sizeof(*this); }
};

class CountingLockSystem : public tgCommon::FactoryBase {
public:
    Status createInstance(tgCommon::IBase*, const tgCommon::Guid& iid, void** out) override
    {
        ++counts.factories;
        tgCommon::IBase* factory = nullptr;
        if (iid == ILockFactory<tgMutex>::getId())
            factory = new CountingFactory<tgMutex, CountingMutex>;
        else if (iid == ILockFactory<tgSpinMutex>::getId())
            factory = new CountingFactory<tgSpinMutex, CountingSpin>;
        if (!factory) {
            *out = nullptr;
            return cNoInterface;
        }
        Status status = factory->queryInterface(iid, out);
        return status;
    }
};

CountingLockSystem lockSystem;

// The resource-type lists of the thread-use models.
const tgLockResourceTypeEnum allTypes[] = {tgcLockSetResource,       tgcDataPageResource, tgcObjectPageResource,
                                           tgcInstTermHeaderResource, tgcMemoryReserveResource, tgcUnusedResource,
                                           tgcOccShapeResource};
const tgLockResourceTypeEnum readerTypes[] = {tgcLockSetResource,       tgcDataPageResource, tgcObjectPageResource,
                                              tgcMemoryReserveResource, tgcUnusedResource,   tgcOccShapeResource};

void useSingle()
{
    tgLockSetMgr::get()->setLockingEnabled(allTypes, 7, 0);
}
void useMultipleReaders()
{
    tgLockSetMgr::get()->setLockingEnabled(readerTypes, 6, 1);
}
void useMultipleWriters()
{
    tgLockSetMgr::get()->setLockingEnabled(allTypes, 7, 1);
}

// A resource registered at load, before the lock system starts.
tgStaticResource<int, tgcDataPageResource> loadTimeResource(5);

class TestSet : public tgLockSetBase {
public:
    TestSet() : tgLockSetBase(tgcUnusedResource) {}
};

class LockSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tgCommon::tgPlugInMgr::registerFactory("tgLockSystem", &lockSystem); }
};

}  // namespace

TEST_F(LockSetTest, StartUpMakesEveryLockThroughTheLockSystem)
{
    tgLockSetMgr* mgr = tgLockSetMgr::get();
    EXPECT_STREQ(mgr->getLockSystemName(), "tgLockSystem");
    EXPECT_EQ(mgr->getManagerLock(), nullptr);
    EXPECT_EQ(loadTimeResource.getLock(), nullptr);
    EXPECT_EQ(counts.created, 0);

    mgr->initResources();
    ASSERT_NE(mgr->getManagerLock(), nullptr);
    // The pending resource got its lock; the set of type 3 exists; type 5 has
    // no set.
    EXPECT_NE(loadTimeResource.getLock(), nullptr);
    EXPECT_EQ(loadTimeResource.value, 5);
    ASSERT_NE(mgr->findLockSet(tgcInstTermHeaderResource), nullptr);
    EXPECT_EQ(mgr->findLockSet(tgcUnusedResource), nullptr);
    ASSERT_NE(mgr->findLockSet(tgcDataPageResource), nullptr);
    for (tgLockResourceTypeEnum type : {tgcLockSetResource, tgcDataPageResource, tgcInstTermHeaderResource})
        EXPECT_NE(mgr->findLockSet(type)->getSetLock(), nullptr) << type;
    // The manager's lock, one lock per set and one per registered resource,
    // each from its own factory request (every factory is given back); set 0
    // keeps the bookkeeping locks: the manager's and every set's.
    tgUInt4 sets = 0;
    for (tgUInt4 type = 0; type < tgNumLockResourceTypes; ++type)
        sets += mgr->findLockSet(static_cast<tgLockResourceTypeEnum>(type)) ? 1 : 0;
    EXPECT_GE(sets, 3u);
    EXPECT_EQ(tgLockSet<tgcLockSetResource>::get()->getNumLocks(), 1 + sets);
    EXPECT_GE(counts.created, int(1 + sets + 1));
    EXPECT_EQ(counts.factories, counts.created);
    const int created = counts.created;

    // Everything starts disabled: locks do not lock.
    EXPECT_EQ(mgr->isLockingEnabled(), 0);
    counts.locked = 0;
    loadTimeResource.lock();
    loadTimeResource.unlock();
    mgr->findLockSet(tgcInstTermHeaderResource);
    EXPECT_EQ(counts.locked, 0);

    // Started once: a second start does nothing and the name is fixed.
    mgr->initResources();
    EXPECT_EQ(counts.created, created);
    EXPECT_THROW_MSG(mgr->setLockSystemName("tgNativeLock"), tgcLockSystemAlreadyInitialized,
                     "Lock system is already initialized.");
    EXPECT_STREQ(mgr->getLockSystemName(), "tgLockSystem");
}

TEST_F(LockSetTest, ThreadUseModelsSwitchWholeResourceTypes)
{
    tgLockSetMgr* mgr = tgLockSetMgr::get();
    mgr->initResources();
    const tgUInt4 pageLocks = tgLockSet<tgcDataPageResource>::get()->getNumLocks();
    tgMutex* pageLock = tgLockSet<tgcDataPageResource>::get()->createLock();
    tgMutex* headerLock = tgLockSet<tgcInstTermHeaderResource>::get()->createLock();

    struct Case {
        void (*use)();
        int locking;
        int pageLocks;
        int headerLocks;
    };
    const Case cases[] = {
        {useMultipleReaders, 1, 1, 0},
        {useMultipleWriters, 1, 1, 1},
        {useSingle, 0, 0, 0},
        {useMultipleWriters, 1, 1, 1},
    };
    for (const Case& c : cases) {
        c.use();
        EXPECT_EQ(mgr->isLockingEnabled(), c.locking);
        EXPECT_EQ(pageLock->isLockEnabled(), c.pageLocks);
        EXPECT_EQ(headerLock->isLockEnabled(), c.headerLocks);
        EXPECT_EQ(mgr->findLockSet(tgcInstTermHeaderResource)->isEnabled(), c.headerLocks);
        EXPECT_EQ(mgr->getManagerLock()->isLockEnabled(), c.locking);
        counts.locked = counts.unlocked = 0;
        headerLock->lock();
        headerLock->unlock();
        pageLock->lock();
        pageLock->unlock();
        EXPECT_EQ(counts.locked, c.pageLocks + c.headerLocks);
        EXPECT_EQ(counts.unlocked, counts.locked);
    }

    // A lock made while its set is enabled starts enabled; the bookkeeping
    // took the enabled set lock.
    counts.locked = 0;
    tgMutex* later = tgLockSet<tgcDataPageResource>::get()->createLock();
    EXPECT_EQ(later->isLockEnabled(), 1);
    EXPECT_EQ(counts.locked, 1);
    int destroyed = counts.destroyed;
    tgLockSet<tgcDataPageResource>::get()->destroyLock(later);
    EXPECT_EQ(counts.destroyed, destroyed + 1);
    tgLockSet<tgcDataPageResource>::get()->destroyLock(pageLock);
    tgLockSet<tgcInstTermHeaderResource>::get()->destroyLock(headerLock);
    EXPECT_EQ(tgLockSet<tgcDataPageResource>::get()->getNumLocks(), pageLocks);
}

TEST_F(LockSetTest, SetsAndResourcesMadeAfterStartUpGetLocksAtOnce)
{
    tgLockSetMgr* mgr = tgLockSetMgr::get();
    mgr->initResources();
    tgLockSet<tgcOccShapeResource>* shapes = tgLockSet<tgcOccShapeResource>::get();
    EXPECT_NE(shapes->getSetLock(), nullptr);
    EXPECT_EQ(mgr->findLockSet(tgcOccShapeResource), shapes);

    tgStaticResource<double, tgcMemoryReserveResource> reserve;
    EXPECT_NE(reserve.getLock(), nullptr);

    // A set that ends leaves the manager's list and gives its lock back.
    int destroyed = counts.destroyed;
    {
        TestSet set;
        EXPECT_NE(set.getSetLock(), nullptr);
        EXPECT_EQ(mgr->findLockSet(tgcUnusedResource), &set);
    }
    EXPECT_EQ(mgr->findLockSet(tgcUnusedResource), nullptr);
    EXPECT_EQ(counts.destroyed, destroyed + 1);
}

TEST(LockSetStartUp, UnknownLockSystemStopsTheStartUp)
{
    char dir[] = "/tmp/tgLockSetXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    setenv("TG_PLUGIN_PATH", dir, 1);
    tgLockSetMgr* mgr = tgLockSetMgr::get();
    mgr->setLockSystemName("tgNoSuchLockSystem");
    EXPECT_THROW_MSG(mgr->initResources(), tgCommon::IBase::cPlugInFileNotFound,
                     ::testing::HasSubstr("tgNoSuchLockSystem.plg"));
    EXPECT_EQ(mgr->getManagerLock(), nullptr);
    rmdir(dir);
}
