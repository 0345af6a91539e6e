// The session's private observer: told when the session gives back the
// static memory of the libraries (each library that keeps such memory
// derives one).
#pragma once

#include "tgBaseObserver.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class __attribute__((visibility("default"))) tgSessionObserverPvt : public tgBaseObserver {
public:
    tgSessionObserverPvt(tgUInt4 priority = 0, int enabled = 1);
    ~tgSessionObserverPvt() override;

    virtual void onMinimizeStaticVM() {}

    // Catches nothing: an exception of a callback reaches the caller.
    static void notifyMinimizeStaticVMObservers();

private:
    static tgObserverList& first();
    tgObserverNode node;
};

}  // namespace Tesselgrid_4
