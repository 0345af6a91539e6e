#include "tgVCObserverProxy.h"

#include "tgDMILink.h"
#include "tgVCObserver.h"

namespace Tesselgrid_4 {

tgVCObserverProxy::tgVCObserverProxy(tgDMILink* link) : link(link)
{
    tgPlugIn::IVCSystem* raw = nullptr;
    link->getVC()->getVCSystem(raw);
    tgCommon::SPtr<tgPlugIn::IVCSystem> system(raw);
    if (raw) {
        raw->release();
        tgCommon::SPtr<tgCommon::IString> name = system->getName();
        systemName = name && name->str() ? name->str() : "";
    }
}

tgVCObserverProxy::~tgVCObserverProxy() {}

uint32_t tgVCObserverProxy::onMessageOut(tgPlugIn::IDMObject* object, uint32_t operation, uint32_t messageType,
                                         const char* message)
{
    tgDMObject* obj = link ? link->getDMObject(object) : nullptr;
    return tgVCObserver::invokeVCMessageOut(systemName, obj, static_cast<tgVCOperationEnum>(operation),
                                            static_cast<tgVCMessageTypeEnum>(messageType),
                                            tgString(message ? message : ""));
}

}  // namespace Tesselgrid_4
