// Observers of recursive design hierarchies: a hierarchy check that finds a
// design containing itself, and a binding of a reference header refused
// because its master is the design that holds it. One list in ascending
// priority; a throwing callback goes to the exception policy, a change of
// the database during undo or redo to the undo policy.
#pragma once

#include "tgDMObserverBase.h"
#include "tgListObserverCollection.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDesign;
class tgDesignArray;
class tgRefHeader;

class __attribute__((visibility("default"))) tgRecursionObserver : public tgDMListObserver<tgRecursionObserver> {
public:
    tgRecursionObserver(tgUInt4 priority = 0, int enabled = 1) : tgDMListObserver(priority, enabled) {}

    // The design found on its own path; the designs of the cycle from the
    // one entered last back to it.
    virtual void onDetect(const tgDesign*, const tgDesignArray&) {}
    // The header whose binding was refused, its master, the cycle.
    virtual void onBind(const tgRefHeader*, const tgDesign*, const tgDesignArray&) {}

    static void notifyDetectObservers(const tgDesign* design, const tgDesignArray& designs);
    static void notifyBindObservers(const tgRefHeader* header, const tgDesign* design, const tgDesignArray& designs);
};

typedef tgListObserverCollection<tgRecursionObserver> tgRecursionObserverCollection;
typedef tgListObserverCollectionPvt<tgRecursionObserver> tgRecursionObserverCollectionPvt;
typedef tgListObserverIter<tgRecursionObserver> tgRecursionObserverIter;
typedef tgListObserverIterPvt<tgRecursionObserver> tgRecursionObserverIterPvt;

}  // namespace Tesselgrid_4
