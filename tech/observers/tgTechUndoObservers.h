// The list of the undo observers of technology databases: observers of the
// base undo events (tgUndoObserver) that join this list hear the undo and
// redo steps, checkpoints and stack overflows of every technology.
#pragma once
#include "tgObserver.h"
#include "tgUndoObserver.h"

namespace Tesselgrid_4 {

struct tgTechUndoObservers {
    static tgObserverList& first() { return tgObserverListOf<tgTechUndoObservers>(); }
};

}  // namespace Tesselgrid_4
