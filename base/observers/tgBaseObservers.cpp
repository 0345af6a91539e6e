#include "tgBaseObservers.h"

namespace Tesselgrid_4 {

void tgInitBaseObservers(unsigned revision)
{
    // Alphabetical order of the type names.
    tgObserverDispatcher<tgAppDef>::init(revision);
    tgObserverDispatcher<tgAppObject>::init(revision);
    tgObserverDispatcher<tgConstraint>::init(revision);
    tgObserverDispatcher<tgConstraintDef>::init(revision);
    tgObserverDispatcher<tgConstraintGroup>::init(revision);
    tgObserverDispatcher<tgConstraintGroupDef>::init(revision);
    tgObserverDispatcher<tgConstraintGroupMem>::init(revision);
    tgObserverDispatcher<tgConstraintParam>::init(revision);
    tgObserverDispatcher<tgConstraintParamDef>::init(revision);
    tgObserverDispatcher<tgFlatGroupDef>::init(revision);
    tgObserverDispatcher<tgGroup>::init(revision);
    tgObserverDispatcher<tgGroupDef>::init(revision);
    tgObserverDispatcher<tgGroupMember>::init(revision);
    tgObserverDispatcher<tgHierGroupDef>::init(revision);
    tgObserverDispatcher<tgProp>::init(revision);
    tgObserverDispatcher<tgValue>::init(revision);
}

}  // namespace Tesselgrid_4
