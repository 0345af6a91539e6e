// The process-wide receiver of information and warnings that plug-ins send
// to the application (for example a lock daemon that cannot be reached).
#pragma once
#include "IBase.h"
#include "IString.h"
#include "SPtr.h"

namespace tgPlugIn {

inline constexpr tgCommon::Guid IID_IPlugInMessage = {
    {0x04, 0xc0, 0x16, 0x88, 0x10, 0xbc, 0x41, 0x4d, 0x91, 0xdf, 0x96, 0x86, 0x0a, 0xdc, 0x8e, 0xd6}};

class IPlugInMessage : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IPlugInMessage || tgCommon::IBase::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IPlugInMessage; }

    // message: the finished text; source: the reporting system's name.
    virtual void notifyInfo(const tgCommon::SPtr<tgCommon::IString>& message,
                            const tgCommon::SPtr<tgCommon::IString>& source) = 0;
    virtual void notifyWarning(const tgCommon::SPtr<tgCommon::IString>& message,
                               const tgCommon::SPtr<tgCommon::IString>& source) = 0;
};

}  // namespace tgPlugIn
