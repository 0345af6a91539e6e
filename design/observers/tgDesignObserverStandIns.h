// What the design observers need of parts of the kit that are not built yet,
// each in the smallest form that serves until they come. Each entry says
// what replaces it.
#pragma once

namespace Tesselgrid_4 {

// The technology observer start-up, which the design observer start-up runs
// first: it starts the library-management observers and then fills the
// technology dispatcher slots. Until the technology library's observers
// exist it starts the library-management observers only; it becomes a call
// of the technology library's tgInitTechObservers.
void tgInitTechObserversStandIn(unsigned minorRevision);

}  // namespace Tesselgrid_4
