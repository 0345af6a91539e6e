// What the library-management observer classes share: membership of the
// process-wide list of their class (ascending priority, equal priorities in
// order of construction), and the notify walk of library-management data,
// which marks the notified object's database as being inside a
// notification for the whole walk.
#pragma once
#include "tgBaseObserver.h"
#include "tgObserver.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

// An observer on the list owned by class Self.
template <class Self>
class tgDMListObserver : public tgBaseObserver {
public:
    static tgObserverList& first() { return tgObserverListOf<Self>(); }

protected:
    tgDMListObserver(tgUInt4 priority, int enabled) : tgBaseObserver(priority, enabled)
    {
        node.owner = this;
        first().insert(&node);
    }
    ~tgDMListObserver() override { first().remove(&node); }

private:
    tgObserverNode node;
};

// Scoped notification mark on the database of an object (none for a null
// object or an object without a database).
class __attribute__((visibility("default"))) tgDMNotifyMark {
public:
    explicit tgDMNotifyMark(const tgObject* object);
    ~tgDMNotifyMark();
    tgDMNotifyMark(const tgDMNotifyMark&) = delete;
    tgDMNotifyMark& operator=(const tgDMNotifyMark&) = delete;

    // The current exception (called inside a catch handler): a refused purge
    // goes to the purge-in-notification policy, anything else to the
    // exception policy.
    static void anyExceptionPolicy(const tgBaseObserver* observer, const char* name, const tgObject* object);

private:
    void* state;
};

// The walk of library-management data notifications: every enabled
// observer is called; with mark set the object's database is marked as
// notifying for the whole walk and exceptions go through anyExceptionPolicy,
// otherwise (purge) to the exception policy.
template <class O, class F>
void tgNotifyDMDataObservers(tgObserverList& list, const tgObject* object, bool mark, const char* name, F call)
{
    tgDMNotifyMark notifying(mark ? object : nullptr);
    tgObserverWalk walk(list);
    while (tgBaseObserver* obs = walk.next()) {
        if (!obs->isEnabled())
            continue;
        try {
            call(static_cast<O*>(obs));
        } catch (...) {
            tgPassThreadCancel();
            if (mark)
                tgDMNotifyMark::anyExceptionPolicy(obs, name, object);
            else
                tgObserverWalkPvt::exceptionPolicy(obs, name, object);
        }
    }
}

// The walk of notifications that answer a boolean: true unless an enabled
// observer that was called answered false; every observer is called and an
// exception (reported to the exception policy) does not change the result.
template <class O, class F>
bool tgNotifyBoolObservers(tgObserverList& list, const tgObject* object, const char* name, F call)
{
    bool result = true;
    tgObserverWalk walk(list);
    while (tgBaseObserver* obs = walk.next()) {
        if (!obs->isEnabled())
            continue;
        try {
            if (!call(static_cast<O*>(obs)))
                result = false;
        } catch (...) {
            tgPassThreadCancel();
            tgObserverWalkPvt::exceptionPolicy(obs, name, object);
        }
    }
    return result;
}

}  // namespace Tesselgrid_4
