// Version-control values handed to applications: a version of an object as
// its version-control plug-in knows it, a walk over versions, and a handle
// on a version-control system found by class name. Each holds one
// reference to its plug-in object; copies hold one more.
#pragma once
#include "tgArray.h"
#include "tgVCEnums.h"

namespace tgCommon {
class IBase;
}  // namespace tgCommon

namespace tgPlugIn {
class IVersion;
class IVCSystem;
}  // namespace tgPlugIn

namespace Tesselgrid_4 {

class tgLib;
class tgString;

class __attribute__((visibility("default"))) tgVCVersion {
public:
    tgVCVersion() : version(nullptr) {}
    // Holds v with a reference of its own.
    explicit tgVCVersion(tgPlugIn::IVersion* v);
    // A version object made by the named version-control plug-in; empty
    // when the plug-in cannot be made or fails.
    tgVCVersion(const tgString& vcSystemName, const tgString& displayName);
    tgVCVersion(const tgVCVersion& other);
    tgVCVersion& operator=(const tgVCVersion& other);
    ~tgVCVersion();

    void setDisplayName(const tgString& vcSystemName, const tgString& displayName);
    // Empty texts when no version is held.
    void getVCSystemName(tgString& name) const;
    void getDisplayName(tgString& name) const;
    // Equal when both are empty, incompatible when only one is.
    tgVersionComp compare(const tgVCVersion& other) const;

    bool isEmpty() const { return version == nullptr; }
    tgPlugIn::IVersion* getPlugInVersion() const { return version; }

private:
    tgPlugIn::IVersion* version;
};

// One counted reference to a plug-in's iterator (none for a null one):
// copying takes another reference, assignment and destruction give the
// held one back. The base of the value iterators over what plug-ins answer.
class __attribute__((visibility("default"))) tgDMPlugInIterRef {
public:
    explicit tgDMPlugInIterRef(tgCommon::IBase* pluginIter = nullptr);
    tgDMPlugInIterRef(const tgDMPlugInIterRef& other);
    tgDMPlugInIterRef& operator=(const tgDMPlugInIterRef& other);
    ~tgDMPlugInIterRef();

protected:
    tgCommon::IBase* iter;
};

class __attribute__((visibility("default"))) tgVCVersionIter : public tgDMPlugInIterRef {
public:
    using tgDMPlugInIterRef::tgDMPlugInIterRef;

    // The next version, empty at the end.
    tgVCVersion getNext();
    void reset();
};

typedef tgArray<tgLib*> tgLibArray;

// A version-control system plug-in.
class __attribute__((visibility("default"))) tgVCSystem {
public:
    // The system of that class, null when no plug-in provides it.
    static tgVCSystem* get(const tgString& name);
    void destroy();

    virtual void getName(tgString& name) const = 0;
    virtual bool testCapability(tgVCCap cap) const = 0;
    // Appends the open libraries under the system's control (null for a
    // controlled library that is not open); whether libs is not empty.
    virtual bool getControlledLibs(tgLibArray& libs) const = 0;

protected:
    virtual ~tgVCSystem();
};

}  // namespace Tesselgrid_4
