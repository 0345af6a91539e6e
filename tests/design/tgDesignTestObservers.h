// Observers that record what they hear, for any observed design object kind.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tgDesignObjectObserver.h"
#include "tgHostPolicyObserver.h"

namespace tgDesignTest {

using namespace Tesselgrid_4;

typedef std::vector<std::string> Log;

// "<name>:<event>[<argument>]" for every callback, the handle of the last
// one, and an optional action run inside each callback.
template <class T>
class Recorder1 : public tgVersionedObserver<T, 1u> {
public:
    typedef typename tgObserverTraits<T>::modType M;

    Recorder1(Log& log, std::string name, tgUInt4 priority, int enabled = 1)
        : tgVersionedObserver<T, 1u>(priority, enabled), log(log), name(std::move(name))
    {
    }
    void onPostCreate(T* t) override { rec("postCreate", t); }
    void onPreDestroy(T* t) override { rec("preDestroy", t); }
    void onPreModify(T* t, M m) override { rec("preModify" + std::to_string(m), t); }
    void onPostModify(T* t, M m) override { rec("postModify" + std::to_string(m), t); }
    void onBeginCreate(tgObject* o, unsigned ts) override { rec("beginCreate" + std::to_string(ts), o); }
    void onEndCreate(T* t, unsigned ts) override { rec("endCreate" + std::to_string(ts), t); }
    void onBeginDestroy(T* t, unsigned ts) override { rec("beginDestroy" + std::to_string(ts), t); }
    void onEndDestroy(tgObject* o, unsigned ts) override { rec("endDestroy" + std::to_string(ts), o); }

    template <class H>
    void rec(const std::string& what, H* h)
    {
        log.push_back(name + ":" + what);
        handle = reinterpret_cast<const tgObject*>(h);
        if (action)
            action();
    }

    Log& log;
    std::string name;
    const tgObject* handle = nullptr;
    std::function<void()> action;
};

// A generation-0 observer.
template <class T>
class Recorder0 : public tgVersionedObserver<T, 0u> {
public:
    typedef typename tgObserverTraits<T>::modType M;

    Recorder0(Log& log, std::string name, tgUInt4 priority, int enabled = 1)
        : tgVersionedObserver<T, 0u>(priority, enabled), log(log), name(std::move(name))
    {
    }
    void onPostCreate(T*) override { rec("postCreate"); }
    void onPreDestroy(T*) override { rec("preDestroy"); }
    void onPreModify(T*, M m) override { rec("preModify" + std::to_string(m)); }
    void onPostModify(T*, M m) override { rec("postModify" + std::to_string(m)); }
    void rec(const std::string& what)
    {
        log.push_back(name + ":" + what);
        if (action)
            action();
    }

    Log& log;
    std::string name;
    std::function<void()> action;
};

// The host policy observer, registered for the fixture's life, that logs
// "<violation>:<callback name>" of each report.
struct PolicyLog {
    PolicyLog() : host(&report, this) {}
    static void report(tgHostPolicyObserver::ViolationEnum v, const tgBaseObserver*, const char* name,
                       const tgObject*, void* c)
    {
        static_cast<PolicyLog*>(c)->log.push_back(std::to_string(v) + ":" + name);
    }
    Log log;
    tgHostPolicyObserver host;
};

}  // namespace tgDesignTest
