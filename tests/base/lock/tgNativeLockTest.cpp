// The native lock plug-in, reached as the base library reaches it: by class
// name through the plug-in manager and the description files.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "FactoryBase.h"
#include "PlugInDef.h"
#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgLockSet.h"
#include "tgMsgMatchers.h"
#include "tgPlugInError.h"
#include "tgPlugInMgr.h"
#include "tgPlugInStatusTable.h"

using namespace Tesselgrid_4;

namespace {

const std::string pluginLib = std::string(TG_STAGE_LIB_DIR) + "/libtgNativeLock.so";

// A scratch plug-in directory put on TG_PLUGIN_PATH (read once per process,
// so before the plug-in manager is first used).
class PlugInDir {
public:
    PlugInDir()
    {
        char templ[] = "/tmp/tgNativeLockXXXXXX";
        dir = mkdtemp(templ);
        setenv("TG_PLUGIN_PATH", dir.c_str(), 1);
    }
    ~PlugInDir()
    {
        for (const std::string& f : files)
            unlink(f.c_str());
        rmdir(dir.c_str());
    }
    std::string write(const std::string& classId, const std::string& attrs)
    {
        std::string file = dir + "/" + classId + ".plg";
        std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<plugin " << attrs << "/>\n";
        files.push_back(file);
        return file;
    }
    // The installation's pair of files: the default lock system led to the
    // native plug-in, whose library lies in the staged library directory.
    void writeLockSystem()
    {
        lockSystemFile = write("tgLockSystem", "treatAs=\"tgNativeLock\"");
        write("tgNativeLock", std::string("lib=\"tgNativeLock\" directory=\"") + TG_STAGE_LIB_DIR + "\"");
    }

    std::string dir;
    std::string lockSystemFile;
    std::vector<std::string> files;
};

template <class T>
ILockFactory<T>* lockFactory(const char* classId)
{
    void* out = nullptr;
    tgCommon::tgPlugInMgr::getPlugInMgr()->createInstance(classId, nullptr, ILockFactory<T>::getId(), &out);
    return static_cast<ILockFactory<T>*>(out);
}

void* pluginSymbol(const char* name)
{
    void* lib = dlopen(pluginLib.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    EXPECT_NE(lib, nullptr) << dlerror();
    return lib ? dlsym(lib, name) : nullptr;
}

// The mutex message puts its own period after the text, which ends in one.
std::string mutexError(const char* text)
{
    return std::string("Mutex related error: ") + text + ".";
}

}  // namespace

TEST(tgNativeLock, FoundThroughDescriptionFilesOnThePlugInPath)
{
    PlugInDir plugins;
    plugins.writeLockSystem();
    tgLockSetMgr::get()->initResources();
    tgCommon::PlugInDef def("tgLockSystem");
    EXPECT_EQ(def.getPlugInFile(), plugins.lockSystemFile);

    tgMutex* mutex = tgLockSet<tgcDataPageResource>::get()->createLock();
    // Never enabled: neither locks nor fails, also unbalanced.
    mutex->unlock();
    mutex->lock();
    mutex->lock();
    EXPECT_GE(mutex->calcVMSize(), sizeof(pthread_mutex_t));

    // Enabled: recursive on one thread, exclusive between threads.
    mutex->setLockEnabled(1);
    mutex->lock();
    mutex->lock();
    std::atomic<bool> acquired{false};
    std::thread other([&] {
        mutex->lock();
        acquired = true;
        mutex->unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(acquired);
    mutex->unlock();
    EXPECT_FALSE(acquired);
    mutex->unlock();
    other.join();
    EXPECT_TRUE(acquired);
    EXPECT_THROW_MSG(mutex->unlock(), tgcMutexError, mutexError("The current thread does not own the mutex."));
    tgLockSet<tgcDataPageResource>::get()->destroyLock(mutex);

    tgSpinMutex* spin = tgLockSet<tgcOccShapeResource>::get()->createLock();
    spin->setLockEnabled(1);
    spin->lock();
    spin->unlock();
    tgLockSet<tgcOccShapeResource>::get()->destroyLock(spin);
}

TEST(tgNativeLock, ReaderWriterLockReportsItsErrors)
{
    PlugInDir plugins;
    plugins.writeLockSystem();
    ILockFactory<tgRWLock>* factory = lockFactory<tgRWLock>("tgLockSystem");
    ASSERT_NE(factory, nullptr);
    tgRWLock* rw = factory->create();
    EXPECT_EQ(rw->isLockEnabled(), 0);
    rw->setLockEnabled(1);
    rw->lock(tgRWLock::tgcReadLock);
    rw->lock(tgRWLock::tgcReadLock);  // shared
    rw->unlock(tgRWLock::tgcReadLock);
    rw->unlock(tgRWLock::tgcReadLock);
    rw->lock(tgRWLock::tgcWriteLock);
    EXPECT_THROW_MSG(rw->lock(tgRWLock::tgcWriteLock), tgcMutexError,
                     mutexError("The current thread already owns the mutex."));
    rw->unlock(tgRWLock::tgcWriteLock);
    factory->destroy(rw);
    factory->destroy(nullptr);
    factory->release();
}

TEST(tgNativeLock, OneFactoryPerKindAndOnlyLockInterfaces)
{
    PlugInDir plugins;
    plugins.writeLockSystem();
    ILockFactory<tgMutex>* first = lockFactory<tgMutex>("tgLockSystem");
    ILockFactory<tgMutex>* second = lockFactory<tgMutex>("tgLockSystem");
    EXPECT_EQ(first, second);
    EXPECT_NE(static_cast<void*>(lockFactory<tgSpinMutex>("tgLockSystem")), static_cast<void*>(first));
    void* base = nullptr;
    EXPECT_EQ(first->queryInterface(tgCommon::IID_IBase, &base), tgCommon::IBase::cOK);
    EXPECT_EQ(base, static_cast<void*>(static_cast<tgCommon::IBase*>(first)));
    void* none = &base;
    EXPECT_EQ(first->queryInterface(ILockFactory<tgRWLock>::getId(), &none), tgCommon::IBase::cNoInterface);
    EXPECT_EQ(none, nullptr);

    // The class factory answers lock-factory identifiers only.
    auto getClassObject = reinterpret_cast<tgCommon::GetClassObjectEntry>(pluginSymbol("getClassObject"));
    ASSERT_NE(getClassObject, nullptr);
    void* out = nullptr;
    ASSERT_EQ(getClassObject("tgNativeLock", tgCommon::IID_IFactory, &out), tgCommon::IBase::cOK);
    tgCommon::IFactory* classFactory = static_cast<tgCommon::IFactory*>(out);
    out = &base;
    EXPECT_EQ(classFactory->createInstance(nullptr, tgCommon::IID_IBase, &out), tgCommon::IBase::cFail);
    EXPECT_EQ(out, nullptr);
    classFactory->release();
}

TEST(tgNativeLock, InitBeforeStartUpBindsThePlugIn)
{
    PlugInDir plugins;  // empty: no description file is needed
    auto init = reinterpret_cast<void (*)()>(pluginSymbol("tgNativeLockInit"));
    ASSERT_NE(init, nullptr);
    init();
    tgLockSetMgr* mgr = tgLockSetMgr::get();
    EXPECT_STREQ(mgr->getLockSystemName(), "tgNativeLock");
    mgr->initResources();
    EXPECT_NE(mgr->getManagerLock(), nullptr);

    EXPECT_THROW_MSG(init(), tgCommon::IBase::cFail,
                     "Fail: A factory for classId 'tgNativeLock' is already registered.");
}

TEST(tgNativeLock, InitAfterStartUpRegistersThenRefuses)
{
    PlugInDir plugins;
    plugins.writeLockSystem();
    tgLockSetMgr* mgr = tgLockSetMgr::get();
    mgr->initResources();
    auto init = reinterpret_cast<void (*)()>(pluginSymbol("tgNativeLockInit"));
    ASSERT_NE(init, nullptr);
    EXPECT_THROW_MSG(init(), tgcLockSystemAlreadyInitialized);
    EXPECT_STREQ(mgr->getLockSystemName(), "tgLockSystem");
    // The registration itself went through.
    ILockFactory<tgSpinMutex>* factory = lockFactory<tgSpinMutex>("tgNativeLock");
    EXPECT_NE(factory, nullptr);
}

TEST(tgNativeLock, InstalledDescriptionFilesLeadToThePlugIn)
{
    setenv("TG_PLUGIN_PATH", "", 1);
    tgLockSetMgr::get()->initResources();
    tgCommon::PlugInDef def("tgLockSystem");
    EXPECT_EQ(def.getPlugInFile(), std::string(TG_STAGE_PLUGIN_DIR) + "/tgLockSystem.plg");
    tgMutex* mutex = tgLockSet<tgcObjectPageResource>::get()->createLock();
    mutex->setLockEnabled(1);
    mutex->lock();
    mutex->unlock();
    tgLockSet<tgcObjectPageResource>::get()->destroyLock(mutex);
}
