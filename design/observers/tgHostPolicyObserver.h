// What a host program registers at start-up so that an observer callback
// that breaks the rules does not end the process: the editor bridge, the
// translators, any program that keeps user data in memory. It registers the
// process's policy-violation observers of both generations; each violation
// (a throwing callback, a change of a database while it is undone or
// redone, a purge asked for inside a notification) is counted and handed to
// the host's report function. Without it a throwing callback ends the
// process. A change during undo or redo still ends it unless aborts are
// deferred (TG_OBSERVER_DEFERABORTPOLICY), since the database can no longer
// be trusted.
#pragma once

#include "tgObserverPolicyMgr.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgObject;

class __attribute__((visibility("default"))) tgHostPolicyObserver {
public:
    enum ViolationEnum { tgcExceptionViolation = 0, tgcModifyInUndoViolation = 1, tgcPurgeInNotifyViolation = 2 };
    typedef void (*Report)(ViolationEnum violation, const tgBaseObserver* observer, const char* callbackName,
                           const tgObject* object, void* context);

    // Base error 257 when a policy-violation observer is registered already.
    explicit tgHostPolicyObserver(Report report = nullptr, void* context = nullptr);
    ~tgHostPolicyObserver();
    tgHostPolicyObserver(const tgHostPolicyObserver&) = delete;
    tgHostPolicyObserver& operator=(const tgHostPolicyObserver&) = delete;

    tgUInt4 getCount(ViolationEnum violation) const { return counts[violation]; }

private:
    class Generation0 : public tgPolicyViolationObserver<0u> {
    public:
        explicit Generation0(tgHostPolicyObserver& host) : host(host) {}
        void onException(const tgBaseObserver* o, const char* name, const tgObject* object) override
        {
            host.report(tgcExceptionViolation, o, name, object);
        }
        void onModifyInUndo(const tgBaseObserver* o, const char* name, const tgObject* object) override
        {
            host.report(tgcModifyInUndoViolation, o, name, object);
        }
        tgHostPolicyObserver& host;
    };
    class Generation1 : public tgPolicyViolationObserver<1u> {
    public:
        explicit Generation1(tgHostPolicyObserver& host) : host(host) {}
        void onPurgeInNotify(const tgBaseObserver* o, const char* name, const tgObject* object) override
        {
            host.report(tgcPurgeInNotifyViolation, o, name, object);
        }
        tgHostPolicyObserver& host;
    };

    void report(ViolationEnum violation, const tgBaseObserver* observer, const char* name, const tgObject* object);

    Report reportFn;
    void* context;
    tgUInt4 counts[3];
    Generation0 generation0;
    Generation1 generation1;
};

}  // namespace Tesselgrid_4
