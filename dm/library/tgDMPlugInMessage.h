// The process-wide message sink of storage plug-ins: what a plug-in has to
// tell the user reaches the plug-in message observers. One is made by the
// first library binding of the process and kept.
#ifndef TG_DM_DMPLUGINMESSAGE_H
#define TG_DM_DMPLUGINMESSAGE_H

#include "IPlugInMessage.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class __attribute__((visibility("default"))) tgDMPlugInMessage : public tgPlugIn::IPlugInMessage {
public:
    tgDMPlugInMessage() : refCount(0) {}
    ~tgDMPlugInMessage() override;

    // IID_IBase and IID_IPlugInMessage; anything else: null and 1.
    tgCommon::IBase::Status queryInterface(const tgCommon::Guid& iid, void** out) override;
    uint64_t addRef() override;
    uint64_t release() override;
    uint64_t getRefCount() override { return 1; }

    // A string without text reaches the observers as the empty text.
    void notifyInfo(const tgCommon::SPtr<tgCommon::IString>& message,
                    const tgCommon::SPtr<tgCommon::IString>& source) override;
    void notifyWarning(const tgCommon::SPtr<tgCommon::IString>& message,
                       const tgCommon::SPtr<tgCommon::IString>& source) override;

private:
    tgInt4 refCount;
};

}  // namespace Tesselgrid_4

#endif
