// Notifications of the observed design object kinds (tgDesignObservedKinds.h).
//
// An application observes a kind T by deriving from tgStdObserver<T, M> (or
// the same tgVersionedObserver<T, 0u>: post-create, pre-destroy, pre- and
// post-modify) or from tgVersionedObserver<T, 1u> (also begin and end of
// create and destroy) and overriding the callbacks it wants; construction
// registers the observer, destruction leaves. The data tables of a design
// report every create, modify and destroy of an object of T to the
// dispatcher in the kind's slot, tgObserverDispatcher<T>::ptr(), with the
// table and the entry's index; the kind's ordinary dispatcher returns at
// once when nobody listens, otherwise makes the handle in the kind's domain
// and walks the list in ascending priority under the observer policy. A
// table calls, for a create: dispatchBeginCreateObservers (the owner's
// table and index, the table's time stamp before the change), then
// dispatchPostCreateObservers and dispatchEndCreateObservers (same stamp);
// for a destroy: dispatchBeginDestroyObservers, dispatchPreDestroyObservers,
// then dispatchEndDestroyObservers (owner, same stamp); for a change:
// dispatchPreModifyObservers and dispatchPostModifyObservers with the same
// modification type and observer generation (0 reaches every observer of
// the kind, 1 the generation-1 observers only).
//
// The handle classes and the modification enumerations belong to the
// libraries' object kinds; here they are declared only (the enumerations
// with int as their underlying type, which their definitions keep).
#pragma once

#include "tgDesignObservedKinds.h"
#include "tgDomain.h"
#include "tgObserver.h"
#include "tgObserverCollection.h"
#include "tgObserverDispatcher.h"

namespace Tesselgrid_4 {

#define TG_DESIGN_DECLARE_KIND(T, M, OBJ, OWNER) \
    class T;                                     \
    enum M : int;
TG_DESIGN_OBSERVED_KINDS(TG_DESIGN_DECLARE_KIND)
#undef TG_DESIGN_DECLARE_KIND

#define TG_DESIGN_KIND_TRAITS(T, M, OBJ, OWNER)                           \
    template <>                                                           \
    struct tgObserverTraits<T> {                                          \
        static constexpr tgObserverKindEnum kind = tgcObjectObserverKind; \
        typedef M modType;                                                \
        static constexpr tgDomainEnum objectDomain = OBJ;                 \
        static constexpr tgDomainEnum ownerDomain = OWNER;                \
    };
TG_DESIGN_OBSERVED_KINDS(TG_DESIGN_KIND_TRAITS)
#undef TG_DESIGN_KIND_TRAITS

// The ordinary dispatcher of kind T, which the design observer start-up
// installs in T's slot; it serves both observer generations of the kind.
template <class T>
using tgDesignKindDispatcher = tgObserver2DispatcherBase<T, tgVersionedObserver<T, 1u>>;

}  // namespace Tesselgrid_4
