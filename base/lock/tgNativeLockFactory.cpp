#include "tgNativeLockFactory.h"

#include "tgLockSet.h"
#include "tgNativeMutex.h"
#include "tgPlugInMgr.h"

namespace tgNativeLock {

using Tesselgrid_4::tgMutex;
using Tesselgrid_4::tgRWLock;
using Tesselgrid_4::tgSpinMutex;

namespace {

template <class T>
struct NativeLockOf;
template <>
struct NativeLockOf<tgMutex> {
    typedef tgNativeMutex type;
};
template <>
struct NativeLockOf<tgSpinMutex> {
    typedef tgNativeSpinMutex type;
};
template <>
struct NativeLockOf<tgRWLock> {
    typedef tgNativeRWLock type;
};

template <class T>
tgCommon::IBase::Status answer(const tgCommon::Guid& iid, void** out)
{
    return tgNativeLockFactory<T>::get()->queryInterface(iid, out);
}

}  // namespace

template <class T>
tgNativeLockFactory<T>* tgNativeLockFactory<T>::get()
{
    static tgNativeLockFactory* factory = [] {
        tgNativeLockFactory* made = new tgNativeLockFactory;
        made->addRef();
        return made;
    }();
    return factory;
}

template <class T>
T* tgNativeLockFactory<T>::create()
{
    return new typename NativeLockOf<T>::type;
}

template class tgNativeLockFactory<tgMutex>;
template class tgNativeLockFactory<tgSpinMutex>;
template class tgNativeLockFactory<tgRWLock>;

tgCommon::Factory<tgNativeLockPlug> tgNativeLockPlug::factory("tgNativeLock");

}  // namespace tgNativeLock

namespace tgCommon {

template <>
IBase::Status Factory<tgNativeLock::tgNativeLockPlug>::createInstance(IBase*, const Guid& iid, void** out)
{
    using Tesselgrid_4::ILockFactory;
    using Tesselgrid_4::tgMutex;
    using Tesselgrid_4::tgRWLock;
    using Tesselgrid_4::tgSpinMutex;
    if (iid == ILockFactory<tgMutex>::getId())
        return tgNativeLock::answer<tgMutex>(iid, out);
    if (iid == ILockFactory<tgSpinMutex>::getId())
        return tgNativeLock::answer<tgSpinMutex>(iid, out);
    if (iid == ILockFactory<tgRWLock>::getId())
        return tgNativeLock::answer<tgRWLock>(iid, out);
    *out = nullptr;
    return cFail;
}

}  // namespace tgCommon

TG_DEFINE_GET_CLASS_OBJECT()

extern "C" void tgNativeLockInit()
{
    tgCommon::tgPlugInMgr::registerFactory("tgNativeLock", tgNativeLock::tgNativeLockPlug::getFactory());
    Tesselgrid_4::tgLockSetMgr::get()->setLockSystemName("tgNativeLock");
}
