// Version control of library objects: the interface a storage plug-in hands
// out when it hosts a version-control component, the component's own
// interface, the version-control system, and the observer through which the
// library side hears the system's messages. Flags, texts and status bits
// mean what the version-control system says; the library side passes them
// on unchanged.
#pragma once
#include <cstdint>

#include "IBase.h"
#include "IDMObject.h"
#include "IString.h"
#include "IVersion.h"
#include "SPtr.h"

namespace tgPlugIn {

class IDMAccess;

inline constexpr tgCommon::Guid IID_IVersionControl = {
    {0xb3, 0x32, 0x4f, 0x18, 0x4c, 0x9c, 0x42, 0x69, 0x98, 0xf6, 0x74, 0x48, 0x10, 0x07, 0x19, 0x81}};
inline constexpr tgCommon::Guid IID_IVCSystem = {
    {0x96, 0x8b, 0x94, 0xb0, 0xfd, 0x53, 0x4d, 0x45, 0xa2, 0x72, 0x67, 0x34, 0xf8, 0xbd, 0x09, 0x3c}};
inline constexpr tgCommon::Guid IID_IVCPlugIn = {
    {0xaa, 0xee, 0xe6, 0x56, 0xa2, 0x8b, 0x47, 0x98, 0xbf, 0x03, 0xef, 0x57, 0x88, 0x80, 0x46, 0x91}};
inline constexpr tgCommon::Guid IID_IVCMessageObserver = {
    {0x4d, 0x92, 0x10, 0xa4, 0xbb, 0xc3, 0x43, 0x3a, 0xa2, 0x4f, 0x81, 0xff, 0x90, 0xff, 0x75, 0xfe}};

// A version-control system.
class IVCSystem : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IVCSystem || tgCommon::IBase::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IVCSystem; }

    virtual tgCommon::SPtr<tgCommon::IString> getName() = 0;
    virtual bool testCapability(uint32_t capability) = 0;
    virtual void getControlledLibs(IDMLibIter*& libs) = 0;
    virtual void newVersionObject(IVersion*& version, const char* displayName) = 0;
};

// Receives the messages of a version-control system.
class IVCMessageObserver : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IVCMessageObserver || tgCommon::IBase::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IVCMessageObserver; }

    virtual uint32_t onMessageOut(IDMObject* object, uint32_t operation, uint32_t messageType,
                                  const char* message) = 0;
};

// The version control of one library.
class IVersionControl : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IVersionControl || tgCommon::IBase::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IVersionControl; }

    virtual void getVCSystem(IVCSystem*& system) = 0;
    virtual void addObserver(IVCMessageObserver* observer) = 0;
    virtual void removeObserver(IVCMessageObserver* observer) = 0;
    virtual uint32_t getStatus(IDMObject* object, uint32_t statusMask) = 0;
    // container is null when the object is no container.
    virtual void getStatus(IDMObjectStatusIter*& statuses, IDMContainer* container, uint32_t depth,
                           uint32_t statusMask) = 0;
    virtual void getControlledObjects(IDMObjectIter*& objects, uint32_t depth, IDMObject* object, bool flag) = 0;
    virtual void getVersions(IVersionIter*& versions, IDMObject* object) = 0;
    virtual void getWorkingVersion(IVersion*& version, IDMObject* object) = 0;
    virtual void getWorkingVersions(IDMObjectVersionIter*& versions, IDMContainer* container, uint32_t depth) = 0;
    virtual void update(IVersion* version, IDMObject* object, bool flag, const char* text) = 0;
    virtual void makeEditable(IDMObject* object, bool flag1, bool flag2, const char* text) = 0;
    virtual void cancelEdit(IDMObject* object, bool flag, const char* text) = 0;
    virtual void commitEdits(IDMObject* object, const char* text1, bool flag1, bool flag2, const char* text2) = 0;
    virtual void setControlled(IDMObject* object, bool flag, const char* text) = 0;
    virtual void unsetControlled(IDMObject* object, bool flag1, bool flag2, const char* text) = 0;
};

// A version-control component that a storage plug-in hosts.
class IVCPlugIn : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IVCPlugIn || tgCommon::IBase::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IVCPlugIn; }

    // false: the component declines the library. attrs lives only during
    // the call.
    virtual bool init(const char* dmSystem, const char* libName, IDMAccess* access, IAttrIter* attrs) = 0;
    virtual void setAttributes(IAttrIter* attrs) = 0;
    virtual void getAttributes(IAttrIter*& attrs) = 0;
    virtual void newVersionObject(IVersion*& version, const char* displayName) = 0;
};

}  // namespace tgPlugIn
