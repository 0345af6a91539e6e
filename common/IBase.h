#pragma once

#include <cstdint>

#include "Guid.h"

namespace tgCommon {

// The root of every component interface. A component is reached only through
// its interfaces and counts its references; an interface pointer handed out
// through an out parameter carries one reference that the receiver gives back
// with release(), a pointer passed in is borrowed for the call.
//
// Every interface declares a static hasIid() that answers true for its own
// identifier and for those of its bases (chaining to the base's hasIid()).
// PlugInBase<I> answers queryInterface() from I::hasIid(). An interface
// without an identifier of its own simply inherits its base's hasIid().
class IBase {
public:
    enum Status : uint32_t {
        cOK = 0,
        cFail = 1,
        cNoInterface = 2,
        cNotFound = 3,
        cSharedLibNotFound = 4,
        cSymbolNotFound = 5,
        cNotImplemented = 6,
        cOutOfMemory = 7,
        cInvalidArgument = 8,
        cNoAggregation = 9,
        cPlugInFileError = 10,
        cPlugInFileNotFound = 11,
        cIncompatible = 12
    };

    // While true, objects built on PlugInBase neither count nor delete
    // themselves.
    static bool s_refCountDisabled;

    static bool hasIid(const Guid& iid) { return iid == IID_IBase; }

    virtual ~IBase() {}
    virtual Status queryInterface(const Guid& iid, void** out) = 0;
    // Returns the count before the increment.
    virtual uint64_t addRef() = 0;
    // Returns the count after the decrement; deletes the object at 0.
    virtual uint64_t release() = 0;
    // Always 1; not a way to learn the count.
    virtual uint64_t getRefCount() = 0;
};

// A class factory: makes new components of one class.
class IFactory : public IBase {
public:
    static bool hasIid(const Guid& iid) { return iid == IID_IFactory || IBase::hasIid(iid); }

    virtual Status createInstance(IBase* outer, const Guid& iid, void** out) = 0;
};

// Offered by components that check whether they accept the libraries they
// were loaded into. validate() may also throw an IException.
class ICompatibility : public IBase {
public:
    static bool hasIid(const Guid& iid) { return iid == IID_ICompatibility || IBase::hasIid(iid); }

    virtual bool validate() = 0;
};

// An iterator component over elements of type T. When T is an interface
// pointer, next() hands out one reference with each element.
template <class T, const Guid& IID>
class IIter : public IBase {
public:
    static bool hasIid(const Guid& iid) { return iid == IID || IBase::hasIid(iid); }

    virtual bool next(T& out) = 0;
    virtual void reset() = 0;
};

}  // namespace tgCommon
