#include "tgDMPlugInMessage.h"

#include "tgPlugInMessageObserver.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

tgString textOf(const tgCommon::SPtr<tgCommon::IString>& s) { return tgString(s && s->str() ? s->str() : ""); }

}  // namespace

tgDMPlugInMessage::~tgDMPlugInMessage() {}

tgCommon::IBase::Status tgDMPlugInMessage::queryInterface(const tgCommon::Guid& iid, void** out)
{
    if (tgPlugIn::IPlugInMessage::hasIid(iid)) {
        *out = static_cast<tgPlugIn::IPlugInMessage*>(this);
        addRef();
        return tgCommon::IBase::cOK;
    }
    *out = nullptr;
    return tgCommon::IBase::cFail;
}

uint64_t tgDMPlugInMessage::addRef() { return static_cast<uint64_t>(refCount++); }

uint64_t tgDMPlugInMessage::release()
{
    const tgInt4 n = --refCount;
    if (n == 0)
        delete this;
    return static_cast<uint64_t>(n);
}

void tgDMPlugInMessage::notifyInfo(const tgCommon::SPtr<tgCommon::IString>& message,
                                   const tgCommon::SPtr<tgCommon::IString>& source)
{
    tgPlugInMessageObserver::notifyInfoObservers(textOf(message), textOf(source));
}

void tgDMPlugInMessage::notifyWarning(const tgCommon::SPtr<tgCommon::IString>& message,
                                      const tgCommon::SPtr<tgCommon::IString>& source)
{
    tgPlugInMessageObserver::notifyWarningObservers(textOf(message), textOf(source));
}

}  // namespace Tesselgrid_4
