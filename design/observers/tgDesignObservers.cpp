#include "tgDesignObservers.h"

#include "tgTechObserver.h"

namespace Tesselgrid_4 {

void tgInitDesignObservers(unsigned minorRevision)
{
    tgInitTechObservers(minorRevision);
#define TG_DESIGN_INIT_KIND(T, M, OBJ, OWNER) tgObserverDispatcher<T>::init(minorRevision);
#define TG_DESIGN_INIT_FAMILY(T) tgObserverDispatcher<T>::init(minorRevision);
    TG_DESIGN_OBSERVER_SLOTS(TG_DESIGN_INIT_KIND, TG_DESIGN_INIT_FAMILY, TG_DESIGN_INIT_FAMILY)
#undef TG_DESIGN_INIT_KIND
#undef TG_DESIGN_INIT_FAMILY
    tgDesignUndoObserverDispatcher::init(minorRevision);
}

// The collections and iterators of the three kinds with observer classes of
// their own (those of the object kinds come with their notifications).
template class tgObserverCollection<tgDesign>;
template class tgObserverIter<tgDesign>;
template class tgObserverCollection<tgParasiticNetwork>;
template class tgObserverIter<tgParasiticNetwork>;
template class tgObserverCollection<tgOccShape>;
template class tgObserverIter<tgOccShape>;

}  // namespace Tesselgrid_4
