// The process-wide message sink of storage plug-ins: what a plug-in has to
// tell the user reaches the plug-in message observers. One is made by the
// first library binding of the process and kept.
#pragma once
#include "IPlugInMessage.h"
#include "tgDMRefs.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class __attribute__((visibility("default"))) tgDMPlugInMessage : public tgDMCountedObject<tgPlugIn::IPlugInMessage> {
public:
    tgDMPlugInMessage() {}
    ~tgDMPlugInMessage() override;

    // A string without text reaches the observers as the empty text.
    void notifyInfo(const tgCommon::SPtr<tgCommon::IString>& message,
                    const tgCommon::SPtr<tgCommon::IString>& source) override;
    void notifyWarning(const tgCommon::SPtr<tgCommon::IString>& message,
                       const tgCommon::SPtr<tgCommon::IString>& source) override;
};

}  // namespace Tesselgrid_4
