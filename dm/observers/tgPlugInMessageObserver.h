// Observers of the information and warnings that storage plug-ins send
// through the process-wide message sink: the message text and the name of
// the plug-in that sent it.
#pragma once
#include "tgDMObserverBase.h"

namespace Tesselgrid_4 {

class tgString;

class __attribute__((visibility("default"))) tgPlugInMessageObserver
    : public tgDMListObserver<tgPlugInMessageObserver> {
public:
    tgPlugInMessageObserver(tgUInt4 priority = 0, int enabled = 1) : tgDMListObserver(priority, enabled) {}

    virtual void onInfo(const tgString& /*message*/, const tgString& /*source*/) {}
    virtual void onWarning(const tgString& /*message*/, const tgString& /*source*/) {}

    // Every enabled observer in priority order; an exception of a callback
    // goes to the observer exception policy and the walk goes on.
    static void notifyInfoObservers(const tgString& message, const tgString& source);
    static void notifyWarningObservers(const tgString& message, const tgString& source);
};

}  // namespace Tesselgrid_4
