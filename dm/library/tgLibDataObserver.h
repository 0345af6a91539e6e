// Observers of libraries about to close, for the database kinds that keep
// databases of a library open (design, technology, wafer): each registers
// one at its start-up and purges its databases of the closing library.
// Called after the library observers' onPreClose and before the library's
// library-management data is told; ascending priority, so the technology
// database (0xFFFFFFFF) comes after the design and wafer databases.
#pragma once
#include "tgDMObserverBase.h"

namespace Tesselgrid_4 {

class tgLibData;

class __attribute__((visibility("default"))) tgLibDataObserver : public tgDMListObserver<tgLibDataObserver> {
public:
    tgLibDataObserver(tgUInt4 priority = 0, int enabled = 1) : tgDMListObserver(priority, enabled) {}

    virtual void onPreClose(tgLibData*) {}

    // Every enabled observer; an exception goes to the observer exception
    // policy, naming the library, and the walk goes on.
    static void notifyPreCloseObservers(tgLibData* libData);
};

}  // namespace Tesselgrid_4
