// Edit locks of library files, required of every storage plug-in.
#pragma once
#include "DMEnums.h"
#include "IBase.h"

namespace tgPlugIn {

class IDMFile;
class IPlugInMessage;

inline constexpr tgCommon::Guid IID_ILocking = {
    {0xf8, 0xe3, 0x32, 0xc0, 0xcb, 0x1a, 0x46, 0xbc, 0x96, 0x69, 0xf6, 0x93, 0x1b, 0xac, 0xb9, 0xc9}};

class ILocking : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_ILocking || tgCommon::IBase::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_ILocking; }

    // true: this call gave the process the file's edit lock. Callers that
    // must tell "held by another" from "held already" ask getLockStatus.
    virtual bool lock(IDMFile* file) = 0;
    virtual void unlock(IDMFile* file) = 0;
    virtual tgLockStatusEnum getLockStatus(IDMFile* file) = 0;
    // The process-wide sink for information and warnings; not owned.
    virtual void setPlugInMessage(IPlugInMessage* sink) = 0;
};

}  // namespace tgPlugIn
