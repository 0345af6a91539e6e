// A version of a library-management object as a version-control plug-in
// knows it.
#pragma once

#include <cstdint>

#include "IBase.h"
#include "IString.h"
#include "SPtr.h"

namespace tgPlugIn {

inline constexpr tgCommon::Guid IID_IVersion = {
    {0x99, 0x00, 0xbb, 0xce, 0x07, 0x58, 0xf3, 0x42, 0xab, 0xb6, 0x6b, 0x38, 0x81, 0xc3, 0xfd, 0xe9}};
inline constexpr tgCommon::Guid IID_IVersionIter = {
    {0xcb, 0x22, 0xab, 0x6a, 0x7d, 0x19, 0x49, 0x7d, 0x8e, 0xa5, 0xd8, 0xf6, 0x9f, 0xc5, 0x31, 0x41}};

// A system may extend a version with operations of its own after these.
class IVersion : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IVersion || tgCommon::IBase::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IVersion; }

    // The name of the version-control system the version belongs to.
    virtual tgCommon::SPtr<tgCommon::IString> getVCSystemName() = 0;
    // The text under which the version is shown to people.
    virtual tgCommon::SPtr<tgCommon::IString> getDisplayName() = 0;
    // A tgVersionCompEnum value: how this version relates to other.
    virtual uint32_t compare(IVersion* other) = 0;
};

typedef tgCommon::IIter<IVersion*, IID_IVersionIter> IVersionIter;

}  // namespace tgPlugIn
