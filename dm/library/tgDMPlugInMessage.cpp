#include "tgDMPlugInMessage.h"

#include "tgPlugInMessageObserver.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

tgString textOf(const tgCommon::SPtr<tgCommon::IString>& s) { return tgString(tgDMTextOf(s)); }

}  // namespace

tgDMPlugInMessage::~tgDMPlugInMessage() {}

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
