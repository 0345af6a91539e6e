// Every observed design object kind's notification family, instantiated
// once in the library: the observer classes of both generations with their
// notify operations, the ordinary and the mixed dispatcher, and the
// collection and iterator of the kind. The lists and slots themselves are
// the observer framework's process-wide ones.
#include "tgDesignObjectObserver.h"

namespace Tesselgrid_4 {

#define TG_DESIGN_INSTANTIATE_KIND(T, M, OBJ, OWNER)                         \
    template class tgStdObserver<T, M>;                                      \
    template class tgVersionedObserver<T, 0u>;                               \
    template class tgVersionedObserver<T, 1u>;                               \
    template class tgObserverDispatcherBase<T, tgVersionedObserver<T, 1u>>;  \
    template class tgObserver2DispatcherBase<T, tgVersionedObserver<T, 1u>>; \
    template class tgMixedObserverDispatcher<T>;                             \
    template class tgObserverDispatcher<T>;                                  \
    template class tgObserverCollection<T>;                                  \
    template class tgObserverIter<T>;
TG_DESIGN_OBSERVED_KINDS(TG_DESIGN_INSTANTIATE_KIND)
#undef TG_DESIGN_INSTANTIATE_KIND

}  // namespace Tesselgrid_4
