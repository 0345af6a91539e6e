// The observers of the design library and their start-up.
//
// tgInitDesignObservers fills the process-wide dispatcher slots of the design
// library for a component of the given minor interface revision: first the
// technology observers (and through them those of library management), then
// the slots of the 67 observed object kinds, of design events and of
// parasitic networks in the order of tgDesignObservedKinds.h, and last the
// slot of design undo events. The object kinds always receive their ordinary
// dispatcher; design events and parasitic networks the plain dispatcher
// below product revision 22 (the revision modulo 1000) and the versioned one
// from 22 on; design undo the mixed dispatcher of generations 0, 1 and 2. A
// slot that holds another dispatcher already becomes the mixed dispatcher of
// its kind, which forwards to each installed dispatcher in installation
// order. A repeated run changes nothing and allocates nothing.
//
// The design library's start-up and the wafer library's observer start-up
// call it; it must finish before the first design object exists and must not
// overlap a notification on another thread.
#pragma once

#include "tgDesignObjectObserver.h"
#include "tgDesignObserver.h"
#include "tgDesignUndoObserver.h"
#include "tgOccShapeObserver.h"
#include "tgParasiticNetworkObserver.h"
#include "tgPcellObserver.h"
#include "tgRecursionObserver.h"
#include "tgStdViaGenObserver.h"

namespace Tesselgrid_4 {

__attribute__((visibility("default"))) void tgInitDesignObservers(unsigned minorRevision);

}  // namespace Tesselgrid_4
