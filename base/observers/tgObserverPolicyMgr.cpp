#include "tgObserverPolicyMgr.h"

#include <cstdlib>
#include <string>

#include "tgDatabase.h"
#include "tgException.h"
#include "tgObject.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

// Whether TG_OBSERVER_DEFERABORTPOLICY holds the deferral code. The variable
// is read once, the first time an abort is decided, into a copy of its own:
// the environment's storage may later be replaced by setenv or putenv.
bool abortsDeferred()
{
    static const bool deferred = [] {
        const char* env = std::getenv("TG_OBSERVER_DEFERABORTPOLICY");
        if (!env)
            return false;
        const std::string value(env);
        return std::strtoul(value.c_str(), nullptr, 10) == tgObserverPolicyMgr::deferAbortCode;
    }();
    return deferred;
}

}  // namespace

void tgObserverPolicyMgr::checkAndAbort()
{
    if (abortsDeferred())
        return;
    std::abort();
}

void tgObserverPolicyMgr::enforceExceptionPolicy(const tgBaseObserver* observer, const char* callbackName,
                                                 const tgObject* object, int abortIfUnhandled)
{
    if (tgPolicyViolationObserver<0u>::getObserver()) {
        tgPolicyViolationObserver<0u>::notifyExceptionObserver(observer, callbackName, object);
        return;
    }
    if (abortIfUnhandled)
        checkAndAbort();
}

void tgObserverPolicyMgr::enforceAnyExceptionPolicy(const tgBaseObserver* observer, const char* callbackName,
                                                    const tgObject* object, int abortIfUnhandled)
{
    try {
        throw;
    } catch (const tgException& e) {
        if (e.getMsgId() == 261) {
            enforcePurgeInNotifyPolicy(observer, callbackName, object);
            return;
        }
        enforceExceptionPolicy(observer, callbackName, object, abortIfUnhandled);
    } catch (...) {
        enforceExceptionPolicy(observer, callbackName, object, abortIfUnhandled);
    }
}

void tgObserverPolicyMgr::enforceUndoPolicy(const tgBaseObserver* observer, const char* callbackName,
                                            const tgObject* object)
{
    if (object) {
        if (tgDatabase* db = object->getPageDatabase())
            db->setFlags2(db->getFlags2() | compromisedFlag);
    }
    if (tgPolicyViolationObserver<0u>::getObserver())
        tgPolicyViolationObserver<0u>::notifyModifyInUndoObserver(observer, callbackName, object);
    checkAndAbort();
}

void tgObserverPolicyMgr::enforcePurgeInNotifyPolicy(const tgBaseObserver* observer, const char* callbackName,
                                                     const tgObject* object)
{
    if (tgPolicyViolationObserver<1u>::getObserver()) {
        tgPolicyViolationObserver<1u>::notifyPurgeInNotify(observer, callbackName, object);
        return;
    }
    checkAndAbort();
}

bool tgObserverPolicyMgr::isCompromised(const tgDatabase* db)
{
    return (db->getFlags2() & compromisedFlag) != 0;
}

// ---- policy-violation observers

tgPolicyViolationObserver<0u>* tgPolicyViolationObserver<0u>::s_obs = nullptr;
tgPolicyViolationObserver<1u>* tgPolicyViolationObserver<1u>::s_obs = nullptr;

tgPolicyViolationObserver<0u>::tgPolicyViolationObserver() : tgBaseObserver(0, 1)
{
    if (s_obs)
        throw tgError(257, "tgPolicyViolationObserver");
    s_obs = this;
}

tgPolicyViolationObserver<0u>::~tgPolicyViolationObserver()
{
    // A construction refused with 257 never registered this instance.
    if (s_obs == this)
        s_obs = nullptr;
}

void tgPolicyViolationObserver<0u>::onModifyInUndo(const tgBaseObserver*, const char*, const tgObject*) {}
void tgPolicyViolationObserver<0u>::onException(const tgBaseObserver*, const char*, const tgObject*) {}

void tgPolicyViolationObserver<0u>::notifyModifyInUndoObserver(const tgBaseObserver* observer,
                                                               const char* callbackName, const tgObject* object)
{
    if (s_obs && s_obs->isEnabled()) {
        try {
            s_obs->onModifyInUndo(observer, callbackName, object);
        } catch (...) {
            tgPassThreadCancel();
        }
    }
}

void tgPolicyViolationObserver<0u>::notifyExceptionObserver(const tgBaseObserver* observer, const char* callbackName,
                                                            const tgObject* object)
{
    if (s_obs && s_obs->isEnabled()) {
        try {
            s_obs->onException(observer, callbackName, object);
        } catch (...) {
            tgPassThreadCancel();
        }
    }
}

tgPolicyViolationObserver<1u>::tgPolicyViolationObserver() : tgBaseObserver(0, 1)
{
    if (s_obs)
        throw tgError(257, "tgPolicyViolationObserver");
    s_obs = this;
}

tgPolicyViolationObserver<1u>::~tgPolicyViolationObserver()
{
    if (s_obs == this)
        s_obs = nullptr;
}

void tgPolicyViolationObserver<1u>::notifyPurgeInNotify(const tgBaseObserver* observer, const char* callbackName,
                                                        const tgObject* object)
{
    if (s_obs && s_obs->isEnabled()) {
        try {
            s_obs->onPurgeInNotify(observer, callbackName, object);
        } catch (...) {
            tgPassThreadCancel();
        }
    }
}

// ---- observers of exceptions from observers

tgObserverList& tgExceptionFromObserverObserver::first()
{
    static tgObserverList& l = tgObserverList::get("tgExceptionFromObserverObserver");
    return l;
}

tgExceptionFromObserverObserver::tgExceptionFromObserverObserver(tgUInt4 priority, int enabled)
    : tgBaseObserver(priority, enabled)
{
    node.owner = this;
    first().insert(&node);
}

tgExceptionFromObserverObserver::~tgExceptionFromObserverObserver()
{
    first().remove(&node);
}

void tgExceptionFromObserverObserver::onException(tgObject*, const tgString&) {}

bool tgExceptionFromObserverObserver::hasObservers()
{
    return !first().isEmpty();
}

void tgExceptionFromObserverObserver::notifyExceptionObservers(tgObject* object, const tgString& callbackName)
{
    tgNotifyObservers<tgExceptionFromObserverObserver>(
        first(), object, object != nullptr, "onException",
        [&](tgExceptionFromObserverObserver* o) { o->onException(object, callbackName); });
}

// ---- notifying mark

tgNotifyStateMgrPvt::tgNotifyStateMgrPvt(tgDatabase* database)
    : database(database), wasNotifying((database->getFlags2() & tgDatabase::notifyingFlag) != 0)
{
    database->setFlags2(database->getFlags2() | tgDatabase::notifyingFlag);
}

tgNotifyStateMgrPvt::~tgNotifyStateMgrPvt()
{
    tgUInt4 f = database->getFlags2() & ~tgDatabase::notifyingFlag;
    database->setFlags2(wasNotifying ? (f | tgDatabase::notifyingFlag) : f);
}

}  // namespace Tesselgrid_4
