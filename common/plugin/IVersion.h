// A version of a library-management object as a version-control plug-in
// knows it.
#pragma once

#include "IBase.h"

namespace tgPlugIn {

inline constexpr tgCommon::Guid IID_IVersion = {
    {0x99, 0x00, 0xbb, 0xce, 0x07, 0x58, 0xf3, 0x42, 0xab, 0xb6, 0x6b, 0x38, 0x81, 0xc3, 0xfd, 0xe9}};

// The version-control interfaces add the version's own operations (system
// name, display name, comparison) after the IBase slots.
class IVersion : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IVersion || tgCommon::IBase::hasIid(iid);
    }
};

}  // namespace tgPlugIn
