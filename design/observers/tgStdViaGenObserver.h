// Observers of the generation of standard vias' master designs: before and
// after the design library fills the master design of a standard via
// definition with its geometry (undo is off for the master meanwhile). One
// list in ascending priority; a throwing callback goes to the exception
// policy, a change of the database during undo or redo to the undo policy.
#pragma once

#include "tgDMObserverBase.h"
#include "tgListObserverCollection.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDesign;
class tgStdViaDef;

class __attribute__((visibility("default"))) tgStdViaGenObserver : public tgDMListObserver<tgStdViaGenObserver> {
public:
    tgStdViaGenObserver(tgUInt4 priority = 0, int enabled = 1) : tgDMListObserver(priority, enabled) {}

    virtual void onPreGen(tgDesign*, tgStdViaDef*) {}
    virtual void onPostGen(tgDesign*, tgStdViaDef*) {}

    static void notifyPreGenObservers(tgDesign* design, tgStdViaDef* viaDef);
    static void notifyPostGenObservers(tgDesign* design, tgStdViaDef* viaDef);
};

typedef tgListObserverCollection<tgStdViaGenObserver> tgStdViaGenObserverCollection;
typedef tgListObserverCollectionPvt<tgStdViaGenObserver> tgStdViaGenObserverCollectionPvt;
typedef tgListObserverIter<tgStdViaGenObserver> tgStdViaGenObserverIter;
typedef tgListObserverIterPvt<tgStdViaGenObserver> tgStdViaGenObserverIterPvt;

}  // namespace Tesselgrid_4
