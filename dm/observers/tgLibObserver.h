// Observers of libraries: created, opened, about to close, attributes set.
// tgObserver<tgLib> is the generation of applications initialised below
// product revision 22, tgVersionedObserver<tgLib, 0u> that of all later
// ones; the installed dispatcher serves one of them (the mixed dispatcher
// the one installed first).
#pragma once
#include "tgDMObserverBase.h"
#include "tgDMObserverTypes.h"
#include "tgObserverDispatcher.h"

namespace Tesselgrid_4 {

// The callbacks and notify walks of a library observer class Self.
template <class Self>
class tgLibObserverBase : public tgDMListObserver<Self> {
public:
    typedef tgDMListObserver<Self> List;
    using List::first;

    virtual void onPostCreate(tgLib*) {}
    virtual void onPostOpen(tgLib*) {}
    virtual void onPreClose(tgLib*) {}
    virtual void onPreModify(tgLib*, tgDMLibModTypeEnum) {}
    virtual void onPostModify(tgLib*, tgDMLibModTypeEnum) {}

    static void notifyPostCreateObservers(tgLib* lib)
    {
        tgNotifyObservers<tgLibObserverBase>(first(), tgObserverObject(lib), false, "onPostCreate",
                                             [&](tgLibObserverBase* o) { o->onPostCreate(lib); });
    }
    static void notifyPostOpenObservers(tgLib* lib)
    {
        tgNotifyObservers<tgLibObserverBase>(first(), tgObserverObject(lib), false, "onPostOpen",
                                             [&](tgLibObserverBase* o) { o->onPostOpen(lib); });
    }
    static void notifyPreCloseObservers(tgLib* lib)
    {
        tgNotifyObservers<tgLibObserverBase>(first(), tgObserverObject(lib), false, "onPreClose",
                                             [&](tgLibObserverBase* o) { o->onPreClose(lib); });
    }
    static void notifyPreModifyObservers(tgLib* lib, tgDMLibModTypeEnum modType)
    {
        tgNotifyObservers<tgLibObserverBase>(first(), tgObserverObject(lib), false, "onPreModify",
                                             [&](tgLibObserverBase* o) { o->onPreModify(lib, modType); });
    }
    static void notifyPostModifyObservers(tgLib* lib, tgDMLibModTypeEnum modType)
    {
        tgNotifyObservers<tgLibObserverBase>(first(), tgObserverObject(lib), false, "onPostModify",
                                             [&](tgLibObserverBase* o) { o->onPostModify(lib, modType); });
    }

protected:
    tgLibObserverBase(tgUInt4 priority, int enabled) : List(priority, enabled) {}
};

template <>
class tgObserver<tgLib, tgcOwnObserverKind> : public tgLibObserverBase<tgObserver<tgLib, tgcOwnObserverKind>> {
public:
    tgObserver(tgUInt4 priority = 0, int enabled = 1) : tgLibObserverBase(priority, enabled) {}
};

template <>
class tgVersionedObserver<tgLib, 0u, tgcOwnObserverKind>
    : public tgLibObserverBase<tgVersionedObserver<tgLib, 0u, tgcOwnObserverKind>> {
public:
    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1) : tgLibObserverBase(priority, enabled) {}
};

template <>
class tgObserverDispatcher<tgLib, tgcOwnObserverKind>
    : public tgObserverDispatcherSlot<tgLib, tgObserverDispatcher<tgLib, tgcOwnObserverKind>> {
public:
    virtual void dispatchPostCreateObservers(tgLib* lib) = 0;
    virtual void dispatchPostOpenObservers(tgLib* lib) = 0;
    virtual void dispatchPreCloseObservers(tgLib* lib) = 0;
    virtual void dispatchPreModifyObservers(tgLib* lib, tgDMLibModTypeEnum modType) = 0;
    virtual void dispatchPostModifyObservers(tgLib* lib, tgDMLibModTypeEnum modType) = 0;

    // The base generation below product revision 22, generation 0 above.
    static void init(unsigned revision);

protected:
    ~tgObserverDispatcher() = default;
};

// The dispatcher of observer generation O.
template <class O>
class tgLibObserverDispatcher : public tgObserverDispatcher<tgLib> {
public:
    static tgLibObserverDispatcher* get() { return tgObserverDispatcherInstance<tgLib, tgLibObserverDispatcher>(); }

    void dispatchPostCreateObservers(tgLib* lib) override { O::notifyPostCreateObservers(lib); }
    void dispatchPostOpenObservers(tgLib* lib) override { O::notifyPostOpenObservers(lib); }
    void dispatchPreCloseObservers(tgLib* lib) override { O::notifyPreCloseObservers(lib); }
    void dispatchPreModifyObservers(tgLib* lib, tgDMLibModTypeEnum m) override { O::notifyPreModifyObservers(lib, m); }
    void dispatchPostModifyObservers(tgLib* lib, tgDMLibModTypeEnum m) override
    {
        O::notifyPostModifyObservers(lib, m);
    }
};

// Forwards every event to the dispatcher installed first only.
template <>
class tgMixedObserverDispatcher<tgLib, tgcOwnObserverKind>
    : public tgMixedObserverDispatcherBase<tgLib, tgMixedObserverDispatcher<tgLib, tgcOwnObserverKind>> {
public:
    void dispatchPostCreateObservers(tgLib* lib) override { target()->dispatchPostCreateObservers(lib); }
    void dispatchPostOpenObservers(tgLib* lib) override { target()->dispatchPostOpenObservers(lib); }
    void dispatchPreCloseObservers(tgLib* lib) override { target()->dispatchPreCloseObservers(lib); }
    void dispatchPreModifyObservers(tgLib* lib, tgDMLibModTypeEnum m) override
    {
        target()->dispatchPreModifyObservers(lib, m);
    }
    void dispatchPostModifyObservers(tgLib* lib, tgDMLibModTypeEnum m) override
    {
        target()->dispatchPostModifyObservers(lib, m);
    }

private:
    static D* target() { return getInstalled(0); }
};

typedef tgMixedObserverDispatcher<tgLib> tgMixedLibObserverDispatcher;

}  // namespace Tesselgrid_4
