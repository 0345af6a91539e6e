// Library access grants, offered by storage plug-ins that arbitrate access
// between processes. Without it every request is granted.
#pragma once
#include <cstdint>

#include "DMEnums.h"
#include "IBase.h"

namespace tgPlugIn {

inline constexpr tgCommon::Guid IID_IAccessControl = {
    {0x06, 0x74, 0xf8, 0x40, 0xfa, 0x77, 0x47, 0x0e, 0xa3, 0x18, 0x10, 0x56, 0x65, 0x04, 0x9e, 0x74}};

class IAccessControl : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IAccessControl || tgCommon::IBase::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IAccessControl; }

    // true: granted within timeout seconds.
    virtual bool getAccess(tgLibAccessEnum access, uint32_t timeout) = 0;
    virtual void releaseAccess() = 0;
};

}  // namespace tgPlugIn
