// The observed types of the base library and its observer start-up.
//
// Each object kind's modification-type enumeration is defined by the table of
// that kind, with int as its underlying type, so that observers can be
// declared here without the tables' headers.
#pragma once

#include "tgObserverDispatcher.h"

namespace Tesselgrid_4 {

class tgAppDef;
class tgAppObject;
class tgConstraint;
class tgConstraintDef;
class tgConstraintGroup;
class tgConstraintGroupDef;
class tgConstraintGroupMem;
class tgConstraintParam;
class tgConstraintParamDef;
class tgFlatGroupDef;
class tgGroup;
class tgGroupDef;
class tgGroupMember;
class tgHierGroupDef;
class tgProp;
class tgValue;

enum tgAppObjectModTypeEnum : int;
enum tgConstraintModTypeEnum : int;
enum tgConstraintGroupModTypeEnum : int;
enum tgConstraintGroupMemModTypeEnum : int;
enum tgConstraintParamModTypeEnum : int;
enum tgObjectDefModTypeEnum : int;
enum tgGroupModTypeEnum : int;
enum tgGroupMemberModTypeEnum : int;
enum tgPropModTypeEnum : int;
enum tgValueModTypeEnum : int;

#define TG_BASE_DEF_OBSERVER_KIND(T)                                      \
    template <>                                                           \
    struct tgObserverTraits<T> {                                          \
        static constexpr tgObserverKindEnum kind = tgcDefObserverKind;    \
    };
#define TG_BASE_OBJECT_OBSERVER_KIND(T, M)                                \
    template <>                                                           \
    struct tgObserverTraits<T> {                                          \
        static constexpr tgObserverKindEnum kind = tgcObjectObserverKind; \
        typedef M modType;                                                \
    };

template <>
struct tgObserverTraits<tgAppDef> {
    static constexpr tgObserverKindEnum kind = tgcAppDefObserverKind;
};
TG_BASE_DEF_OBSERVER_KIND(tgConstraintDef)
TG_BASE_DEF_OBSERVER_KIND(tgConstraintGroupDef)
TG_BASE_DEF_OBSERVER_KIND(tgConstraintParamDef)
TG_BASE_DEF_OBSERVER_KIND(tgGroupDef)
TG_BASE_OBJECT_OBSERVER_KIND(tgAppObject, tgAppObjectModTypeEnum)
TG_BASE_OBJECT_OBSERVER_KIND(tgConstraint, tgConstraintModTypeEnum)
TG_BASE_OBJECT_OBSERVER_KIND(tgConstraintGroup, tgConstraintGroupModTypeEnum)
TG_BASE_OBJECT_OBSERVER_KIND(tgConstraintGroupMem, tgConstraintGroupMemModTypeEnum)
TG_BASE_OBJECT_OBSERVER_KIND(tgConstraintParam, tgConstraintParamModTypeEnum)
TG_BASE_OBJECT_OBSERVER_KIND(tgFlatGroupDef, tgObjectDefModTypeEnum)
TG_BASE_OBJECT_OBSERVER_KIND(tgGroup, tgGroupModTypeEnum)
TG_BASE_OBJECT_OBSERVER_KIND(tgGroupMember, tgGroupMemberModTypeEnum)
TG_BASE_OBJECT_OBSERVER_KIND(tgHierGroupDef, tgObjectDefModTypeEnum)
TG_BASE_OBJECT_OBSERVER_KIND(tgProp, tgPropModTypeEnum)
TG_BASE_OBJECT_OBSERVER_KIND(tgValue, tgValueModTypeEnum)

#undef TG_BASE_DEF_OBSERVER_KIND
#undef TG_BASE_OBJECT_OBSERVER_KIND

typedef tgMixedObserverDispatcher<tgAppDef> tgMixedAppDefObserverDispatcher;

// Installs the dispatchers of the sixteen base observed types for an
// application of minor interface revision `revision` (the definition kinds
// and application definitions unversioned below product revision 22). Every
// library's observer start-up calls the one of the library below it first.
__attribute__((visibility("default"))) void tgInitBaseObservers(unsigned revision);

}  // namespace Tesselgrid_4
