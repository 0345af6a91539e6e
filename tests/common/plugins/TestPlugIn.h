#pragma once

#include "Guid.h"
#include "IBase.h"

// The interface of the components of the test plug-ins: each tells the class
// identifier its factory was made for.
inline constexpr tgCommon::Guid IID_ITestComponent = {
    {0x54, 0x47, 0x54, 0x45, 0x53, 0x54, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};

class ITestComponent : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_ITestComponent || tgCommon::IBase::hasIid(iid);
    }
    virtual const char* className() const = 0;
};

// Each test plug-in library exports "<library>LiveObjects", the number of its
// components not yet deleted.
typedef int (*TestLiveObjectsEntry)();
