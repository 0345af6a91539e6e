// What happens when an observer callback breaks the rules: it throws, it
// changes a database while that database is undoing or redoing, or it purges
// a database from inside a notification about it. The walks hand each case
// to tgObserverPolicyMgr, which tells the application's policy-violation
// observer when one is registered and otherwise ends the process, unless the
// environment variable TG_OBSERVER_DEFERABORTPOLICY holds the deferral code
// 31902. A change during undo or redo ends the process even when reported.
#pragma once

#include "tgBaseObserver.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgObject;
class tgString;

class __attribute__((visibility("default"))) tgObserverPolicyMgr {
public:
    // The value of TG_OBSERVER_DEFERABORTPOLICY that defers every abort.
    static constexpr unsigned long deferAbortCode = 31902;
    // Second flag word bit of a database whose memory no longer matches
    // what may be saved.
    static constexpr tgUInt4 compromisedFlag = 1u << 10;

    static void enforceExceptionPolicy(const tgBaseObserver* observer, const char* callbackName,
                                       const tgObject* object, int abortIfUnhandled);
    // Must be called inside a catch handler: a refused purge (base error
    // 261) goes to the purge policy, anything else to the exception policy.
    static void enforceAnyExceptionPolicy(const tgBaseObserver* observer, const char* callbackName,
                                          const tgObject* object, int abortIfUnhandled);
    static void enforceUndoPolicy(const tgBaseObserver* observer, const char* callbackName, const tgObject* object);
    static void enforcePurgeInNotifyPolicy(const tgBaseObserver* observer, const char* callbackName,
                                           const tgObject* object);
    // Returns only when the process has deferred aborts.
    static void checkAndAbort();

    static bool isCompromised(const tgDatabase* db);
};

template <unsigned G>
class tgPolicyViolationObserver;

// The application's receiver of exceptions and of changes during undo.
template <>
class __attribute__((visibility("default"))) tgPolicyViolationObserver<0u> : public tgBaseObserver {
public:
    // Base error 257 when one is registered already.
    tgPolicyViolationObserver();
    ~tgPolicyViolationObserver() override;

    virtual void onModifyInUndo(const tgBaseObserver* observer, const char* callbackName, const tgObject* object);
    virtual void onException(const tgBaseObserver* observer, const char* callbackName, const tgObject* object);

    static tgPolicyViolationObserver* getObserver() { return s_obs; }
    static void notifyModifyInUndoObserver(const tgBaseObserver* observer, const char* callbackName,
                                           const tgObject* object);
    static void notifyExceptionObserver(const tgBaseObserver* observer, const char* callbackName,
                                        const tgObject* object);

private:
    static tgPolicyViolationObserver* s_obs;
};

// The application's receiver of purges requested inside notifications.
template <>
class __attribute__((visibility("default"))) tgPolicyViolationObserver<1u> : public tgBaseObserver {
public:
    tgPolicyViolationObserver();
    ~tgPolicyViolationObserver() override;

    virtual void onPurgeInNotify(const tgBaseObserver* observer, const char* callbackName,
                                 const tgObject* object) = 0;

    static tgPolicyViolationObserver* getObserver() { return s_obs; }
    static void notifyPurgeInNotify(const tgBaseObserver* observer, const char* callbackName, const tgObject* object);

private:
    static tgPolicyViolationObserver* s_obs;
};

// Observers of exceptions thrown by other observers' callbacks.
class __attribute__((visibility("default"))) tgExceptionFromObserverObserver : public tgBaseObserver {
public:
    tgExceptionFromObserverObserver(tgUInt4 priority = 0, int enabled = 1);
    ~tgExceptionFromObserverObserver() override;

    virtual void onException(tgObject* object, const tgString& callbackName);

    static bool hasObservers();
    static void notifyExceptionObservers(tgObject* object, const tgString& callbackName);

private:
    static tgObserverList& first();
    tgObserverNode node;
};

// Marks a database as being inside a notification for the life of the
// object; nested marks on one database leave it set until the outermost ends.
class __attribute__((visibility("default"))) tgNotifyStateMgrPvt {
public:
    explicit tgNotifyStateMgrPvt(tgDatabase* database);
    ~tgNotifyStateMgrPvt();
    tgNotifyStateMgrPvt(const tgNotifyStateMgrPvt&) = delete;
    tgNotifyStateMgrPvt& operator=(const tgNotifyStateMgrPvt&) = delete;

private:
    tgDatabase* database;
    int wasNotifying;
};

}  // namespace Tesselgrid_4
