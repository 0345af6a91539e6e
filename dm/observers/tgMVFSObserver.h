// Observers of the versioned-file-system check: told the text of a failure
// to open or read the system's mount table, which the check has no other
// way to report.
#pragma once
#include "tgDMObserverBase.h"

namespace Tesselgrid_4 {

class tgString;

class __attribute__((visibility("default"))) tgMVFSObserver : public tgDMListObserver<tgMVFSObserver> {
public:
    tgMVFSObserver(tgUInt4 priority = 0, int enabled = 1) : tgDMListObserver(priority, enabled) {}

    virtual void onError(const tgString&) {}

    // Every enabled observer in priority order; an exception of a callback
    // goes to the observer exception policy and the walk goes on.
    static void notifyOnErrorObservers(const tgString& message);
};

}  // namespace Tesselgrid_4
