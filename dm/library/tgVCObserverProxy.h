// The version-control observer a library's link hands to the plug-in's
// version control: each message of the plug-in becomes a call of the
// application's version-control observers, about the library-management
// object the plug-in object stands for; their answer goes back. The plug-in
// holds the proxy; the proxy points at its link without owning it.
#pragma once
#include "IVersionControl.h"
#include "PlugInBase.h"
#include "tgString.h"

namespace Tesselgrid_4 {

class tgDMILink;

class __attribute__((visibility("default"))) tgVCObserverProxy
    : public tgCommon::PlugInBase<tgPlugIn::IVCMessageObserver> {
public:
    // Reads the version-control system's name through the link.
    explicit tgVCObserverProxy(tgDMILink* link);
    ~tgVCObserverProxy() override;

    uint32_t onMessageOut(tgPlugIn::IDMObject* object, uint32_t operation, uint32_t messageType,
                          const char* message) override;

    const tgString& getSystemName() const { return systemName; }
    // The link has ended: later messages reach the observers without an
    // object.
    void detach() { link = nullptr; }

private:
    tgString systemName;
    tgDMILink* link;
};

}  // namespace Tesselgrid_4
