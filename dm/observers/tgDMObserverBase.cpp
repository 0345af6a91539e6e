#include "tgDMObserverBase.h"

#include "tgObserverPolicyMgr.h"

namespace Tesselgrid_4 {

tgDMNotifyMark::tgDMNotifyMark(const tgObject* object) : state(nullptr)
{
    if (!object)
        return;
    if (tgDatabase* db = tgObserverWalkPvt::getDatabase(object))
        state = new tgNotifyStateMgrPvt(db);
}

tgDMNotifyMark::~tgDMNotifyMark() { delete static_cast<tgNotifyStateMgrPvt*>(state); }

void tgDMNotifyMark::anyExceptionPolicy(const tgBaseObserver* observer, const char* name, const tgObject* object)
{
    tgObserverPolicyMgr::enforceAnyExceptionPolicy(observer, name, object, 1);
}

}  // namespace Tesselgrid_4
