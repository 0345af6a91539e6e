// The native lock plug-in: plug-in class "tgNativeLock", whose class factory
// hands out one lock factory per lock kind. The base library reaches it by
// class name through the plug-in manager; an application may also bind it
// directly with tgNativeLockInit() before the base library starts.
#pragma once

#include "FactoryBase.h"
#include "PlugInBase.h"
#include "tgMutex.h"

namespace tgNativeLock {

// The lock factory of kind T (tgMutex, tgSpinMutex or tgRWLock): one object
// per kind in the process, made on first request and never deleted.
template <class T>
class tgNativeLockFactory : public tgCommon::PlugInBase<Tesselgrid_4::ILockFactory<T>> {
public:
    // The process's factory of this kind, made on first call with one
    // reference (none while reference counting is off).
    static tgNativeLockFactory* get();

    T* create() override;
    void destroy(T* lock) override { delete lock; }
    Tesselgrid_4::tgUInt8 calcVMSize() const override { return sizeof(*this); }

private:
    tgNativeLockFactory() {}
};

// The plug-in object; it is never made itself: its class factory answers
// with the lock factory of the requested kind.
class tgNativeLockPlug {
public:
    static tgCommon::Factory<tgNativeLockPlug> factory;
    static tgCommon::Factory<tgNativeLockPlug>* getFactory() { return &factory; }
};

}  // namespace tgNativeLock

namespace tgCommon {
// Picks the lock factory by iid; any other identifier gives cFail and null.
template <>
IBase::Status Factory<tgNativeLock::tgNativeLockPlug>::createInstance(IBase* outer, const Guid& iid, void** out);
}  // namespace tgCommon

// Registers the plug-in's factory as "tgNativeLock" and makes it the lock
// system. Throws tgPlugInError when the class is already registered and base
// error 230 when the lock system has already started.
extern "C" __attribute__((visibility("default"))) void tgNativeLockInit();
