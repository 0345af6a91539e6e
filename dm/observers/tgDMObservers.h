// The observers of library management and their start-up. Applications
// observe cells, views, cell views, library files and members of library
// definition lists with tgVersionedObserver<T, 0u> (create, destroy,
// modify) or tgVersionedObserver<T, 1u> (also the begin and end of creation
// and destruction); libraries, library-management data, library definition
// lists and view types with the classes of their own headers.
#pragma once
#include "tgDMDataObserver.h"
#include "tgDMObserverTypes.h"
#include "tgLibDefListObserver.h"
#include "tgLibObserver.h"
#include "tgObserverDispatcher.h"
#include "tgViewTypeObserver.h"

namespace Tesselgrid_4 {

typedef tgMixedObserverDispatcher<tgCell> tgMixedCellObserverDispatcher;
typedef tgMixedObserverDispatcher<tgView> tgMixedViewObserverDispatcher;
typedef tgMixedObserverDispatcher<tgCellView> tgMixedCellViewObserverDispatcher;
typedef tgMixedObserverDispatcher<tgDMFile> tgMixedDMFileObserverDispatcher;
typedef tgMixedObserverDispatcher<tgLibDefListMem> tgMixedLibDefListMemObserverDispatcher;

// Initialises the base observers for the same revision, then installs the
// dispatcher of each of the nine kinds that the revision selects (a mixed
// dispatcher where another one is installed already). Called by every
// library-management start-up.
void tgInitDMObservers(unsigned minorRevision);

}  // namespace Tesselgrid_4
