// Observers of parasitic networks: created, destroyed, detailed data loaded
// and about to be unloaded, modified; generation 1 adds the begin and end
// of creation and destruction.
//
// As for design events there are three classes with a list each:
// tgObserver<tgParasiticNetwork> (components below product revision 22),
// tgVersionedObserver<tgParasiticNetwork, 0u> and, joining the generation-0
// list as well, tgVersionedObserver<tgParasiticNetwork, 1u>. The network
// table reports through tgObserverDispatcher<tgParasiticNetwork>::ptr(). A
// throwing callback goes to the exception policy, a change of the database
// during undo or redo to the undo policy; no walk marks the database as
// notifying.
#pragma once

#include "tgBaseObserver.h"
#include "tgObserver.h"
#include "tgObserverDispatcher.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgObject;
class tgParasiticNetwork;
enum tgParasiticNetworkModTypeEnum : int;

template <>
struct tgObserverTraits<tgParasiticNetwork> {
    static constexpr tgObserverKindEnum kind = tgcOwnObserverKind;
};

// The six events of the plain and the generation-0 observers, on the list of
// class Self.
template <class Self>
class tgParasiticNetworkObserverBase : public tgBaseObserver {
public:
    typedef tgParasiticNetwork Net;
    typedef tgParasiticNetworkModTypeEnum M;

    ~tgParasiticNetworkObserverBase() override { first().remove(&node); }

    virtual void onPostCreate(Net*) {}
    virtual void onPreDestroy(Net*) {}
    // The network's detailed data were loaded / are about to be unloaded
    // (when the last of its loads is released).
    virtual void onPostLoad(Net*) {}
    virtual void onPreUnload(Net*) {}
    virtual void onPreModify(Net*, M) {}
    virtual void onPostModify(Net*, M) {}

    static tgObserverList& first() { return tgObserverListOf<Self>(); }

    static void notifyPostCreateObservers(Net* n)
    {
        walk(n, "onPostCreate", [&](tgParasiticNetworkObserverBase* o) { o->onPostCreate(n); });
    }
    static void notifyPreDestroyObservers(Net* n)
    {
        walk(n, "onPreDestroy", [&](tgParasiticNetworkObserverBase* o) { o->onPreDestroy(n); });
    }
    static void notifyPostLoadObservers(Net* n)
    {
        walk(n, "onPostLoad", [&](tgParasiticNetworkObserverBase* o) { o->onPostLoad(n); });
    }
    static void notifyPreUnloadObservers(Net* n)
    {
        walk(n, "onPreUnload", [&](tgParasiticNetworkObserverBase* o) { o->onPreUnload(n); });
    }
    static void notifyPreModifyObservers(Net* n, M modType)
    {
        walk(n, "onPreModify", [&](tgParasiticNetworkObserverBase* o) { o->onPreModify(n, modType); });
    }
    static void notifyPostModifyObservers(Net* n, M modType)
    {
        walk(n, "onPostModify", [&](tgParasiticNetworkObserverBase* o) { o->onPostModify(n, modType); });
    }

protected:
    tgParasiticNetworkObserverBase(tgUInt4 priority, int enabled) : tgBaseObserver(priority, enabled)
    {
        node.owner = this;
        first().insert(&node);
    }

private:
    template <class F>
    static void walk(Net* n, const char* name, F call)
    {
        tgNotifyObservers<tgParasiticNetworkObserverBase>(first(), tgObserverObject(n), true, name, call);
    }

    tgObserverNode node;
};

template <>
class __attribute__((visibility("default"))) tgObserver<tgParasiticNetwork, tgcOwnObserverKind>
    : public tgParasiticNetworkObserverBase<tgObserver<tgParasiticNetwork, tgcOwnObserverKind>> {
public:
    tgObserver(tgUInt4 priority = 0, int enabled = 1) : tgParasiticNetworkObserverBase(priority, enabled) {}
};

template <>
class __attribute__((visibility("default"))) tgVersionedObserver<tgParasiticNetwork, 0u, tgcOwnObserverKind>
    : public tgParasiticNetworkObserverBase<tgVersionedObserver<tgParasiticNetwork, 0u, tgcOwnObserverKind>> {
public:
    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1) : tgParasiticNetworkObserverBase(priority, enabled) {}
};

// Generation 1: onBeginCreate(design, number), onEndCreate(network, number),
// onBeginDestroy(network, number), onEndDestroy(design, number), the number
// being the network table's time stamp when the creation or destruction
// began, on a list of its own.
template <>
class __attribute__((visibility("default"))) tgVersionedObserver<tgParasiticNetwork, 1u, tgcOwnObserverKind>
    : public tgGeneration1Observer<tgParasiticNetwork, tgVersionedObserver<tgParasiticNetwork, 0u, tgcOwnObserverKind>,
                                   tgVersionedObserver<tgParasiticNetwork, 1u, tgcOwnObserverKind>, true> {
public:
    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1) : tgGeneration1Observer(priority, enabled) {}
};

// The interface of the parasitic-network dispatcher slot.
template <>
class __attribute__((visibility("default"))) tgObserverDispatcher<tgParasiticNetwork, tgcOwnObserverKind>
    : public tgObserverDispatcherSlot<tgParasiticNetwork,
                                      tgObserverDispatcher<tgParasiticNetwork, tgcOwnObserverKind>> {
public:
    virtual void dispatchPostCreateObservers(tgParasiticNetwork* net) = 0;
    virtual void dispatchPreDestroyObservers(tgParasiticNetwork* net) = 0;
    virtual void dispatchPostLoadObservers(tgParasiticNetwork* net) = 0;
    virtual void dispatchPreUnloadObservers(tgParasiticNetwork* net) = 0;
    virtual void dispatchPreModifyObservers(tgParasiticNetwork* net, tgParasiticNetworkModTypeEnum modType) = 0;
    virtual void dispatchPostModifyObservers(tgParasiticNetwork* net, tgParasiticNetworkModTypeEnum modType) = 0;
    virtual void dispatchBeginCreateObservers(tgObject* owner, unsigned timeStamp) = 0;
    virtual void dispatchEndCreateObservers(tgParasiticNetwork* net, unsigned timeStamp) = 0;
    virtual void dispatchBeginDestroyObservers(tgParasiticNetwork* net, unsigned timeStamp) = 0;
    virtual void dispatchEndDestroyObservers(tgObject* owner, unsigned timeStamp) = 0;

    // The plain dispatcher below product revision 22, the versioned one from
    // 22 on (a mixed dispatcher where another one is installed).
    static void init(unsigned revision);

protected:
    ~tgObserverDispatcher() = default;
};

// The dispatcher of observer class O: six events to O, the begin and end
// events to nobody.
template <class O>
class tgParasiticNetworkObserverDispatcher : public tgObserverDispatcher<tgParasiticNetwork> {
public:
    typedef tgParasiticNetworkModTypeEnum M;

    static tgParasiticNetworkObserverDispatcher* init()
    {
        return tgObserverDispatcherInstance<tgParasiticNetwork, tgParasiticNetworkObserverDispatcher>();
    }

    void dispatchPostCreateObservers(tgParasiticNetwork* n) override { O::notifyPostCreateObservers(n); }
    void dispatchPreDestroyObservers(tgParasiticNetwork* n) override { O::notifyPreDestroyObservers(n); }
    void dispatchPostLoadObservers(tgParasiticNetwork* n) override { O::notifyPostLoadObservers(n); }
    void dispatchPreUnloadObservers(tgParasiticNetwork* n) override { O::notifyPreUnloadObservers(n); }
    void dispatchPreModifyObservers(tgParasiticNetwork* n, M m) override { O::notifyPreModifyObservers(n, m); }
    void dispatchPostModifyObservers(tgParasiticNetwork* n, M m) override { O::notifyPostModifyObservers(n, m); }
    void dispatchBeginCreateObservers(tgObject*, unsigned) override {}
    void dispatchEndCreateObservers(tgParasiticNetwork*, unsigned) override {}
    void dispatchBeginDestroyObservers(tgParasiticNetwork*, unsigned) override {}
    void dispatchEndDestroyObservers(tgObject*, unsigned) override {}
};

// The dispatcher of a generation-1 observer class O.
template <class O>
class tgParasiticNetworkObserver2DispatcherBase : public tgParasiticNetworkObserverDispatcher<O> {
public:
    static tgParasiticNetworkObserver2DispatcherBase* init()
    {
        return tgObserverDispatcherInstance<tgParasiticNetwork, tgParasiticNetworkObserver2DispatcherBase>();
    }

    void dispatchBeginCreateObservers(tgObject* owner, unsigned ts) override
    {
        O::notifyBeginCreateObservers(owner, ts);
    }
    void dispatchEndCreateObservers(tgParasiticNetwork* n, unsigned ts) override { O::notifyEndCreateObservers(n, ts); }
    void dispatchBeginDestroyObservers(tgParasiticNetwork* n, unsigned ts) override
    {
        O::notifyBeginDestroyObservers(n, ts);
    }
    void dispatchEndDestroyObservers(tgObject* owner, unsigned ts) override { O::notifyEndDestroyObservers(owner, ts); }
};

typedef tgParasiticNetworkObserverDispatcher<tgObserver<tgParasiticNetwork>> tgPlainParasiticNetworkObserverDispatcher;
typedef tgParasiticNetworkObserver2DispatcherBase<tgVersionedObserver<tgParasiticNetwork, 1u>>
    tgVersionedParasiticNetworkObserverDispatcher;

// Forwards every event to each installed dispatcher in installation order.
template <>
class __attribute__((visibility("default"))) tgMixedObserverDispatcher<tgParasiticNetwork, tgcOwnObserverKind>
    : public tgMixedObserverDispatcherBase<tgParasiticNetwork,
                                           tgMixedObserverDispatcher<tgParasiticNetwork, tgcOwnObserverKind>> {
public:
    void dispatchPostCreateObservers(tgParasiticNetwork* net) override;
    void dispatchPreDestroyObservers(tgParasiticNetwork* net) override;
    void dispatchPostLoadObservers(tgParasiticNetwork* net) override;
    void dispatchPreUnloadObservers(tgParasiticNetwork* net) override;
    void dispatchPreModifyObservers(tgParasiticNetwork* net, tgParasiticNetworkModTypeEnum modType) override;
    void dispatchPostModifyObservers(tgParasiticNetwork* net, tgParasiticNetworkModTypeEnum modType) override;
    void dispatchBeginCreateObservers(tgObject* owner, unsigned timeStamp) override;
    void dispatchEndCreateObservers(tgParasiticNetwork* net, unsigned timeStamp) override;
    void dispatchBeginDestroyObservers(tgParasiticNetwork* net, unsigned timeStamp) override;
    void dispatchEndDestroyObservers(tgObject* owner, unsigned timeStamp) override;
};

typedef tgMixedObserverDispatcher<tgParasiticNetwork> tgMixedParasiticNetworkObserverDispatcher;

}  // namespace Tesselgrid_4
