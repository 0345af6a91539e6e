// What a storage system can do and its limits, asked by applications.
#pragma once
#include <cstdint>

#include "IBase.h"

namespace tgPlugIn {

inline constexpr tgCommon::Guid IID_IDMSystemCaps = {
    {0x5f, 0x13, 0xe4, 0x35, 0x75, 0x48, 0x48, 0xa0, 0xa0, 0x02, 0x76, 0xb5, 0x7e, 0x96, 0xed, 0x22}};

class IDMSystemCaps : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IDMSystemCaps || tgCommon::IBase::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IDMSystemCaps; }

    virtual bool queryCapability(const char* name) = 0;
    // false leaves value untouched.
    virtual bool getMetric(const char* name, uint32_t& value) = 0;
    virtual bool getMetric(const char* name, double& value) = 0;
};

}  // namespace tgPlugIn
