// The observer templates. An application observes a kind of object by
// constructing an object of a class derived from one of them and overriding
// the callbacks it wants; destroying it unsubscribes.
//
// - Object kinds (managed objects in databases, modification type M):
//   tgStdObserver<T, M>, tgVersionedObserver<T, 0u> (the same thing) and
//   tgVersionedObserver<T, 1u>, which adds begin/end events of create and
//   destroy and joins both the standard list and a list of its own.
// - Definition kinds (session-wide definitions): tgObserver<T> and
//   tgVersionedObserver<T, 0u> with independent lists, and
//   tgVersionedObserver<T, 1u> on top of generation 0.
// - Application definitions: tgObserver<tgAppDef> and
//   tgVersionedObserver<tgAppDef, 0u>.
// - Own kinds: types whose library declares the observer classes, the
//   dispatcher interface and the mixed dispatcher itself, as explicit
//   specialisations for the type (the templates here stay undefined for
//   them); collections read their generation-0 list.
//
// What kind an observed type is, and its modification type, come from its
// specialisation of tgObserverTraits, declared next to the type (the base
// library's in tgBaseObservers.h).
#pragma once

#include <typeinfo>

#include "tgBaseObserver.h"
#include "tgType.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgAppDef;
class tgObject;
class tgString;

enum tgObserverKindEnum { tgcObjectObserverKind, tgcDefObserverKind, tgcAppDefObserverKind, tgcOwnObserverKind };

// Specialised for every observed type:
//   static constexpr tgObserverKindEnum kind = ...;
//   typedef <modification enumeration> modType;   (object kinds only)
template <class T>
struct tgObserverTraits;

// The process-wide registration list owned by class Owner. Each shared
// object keeps its own cached reference (hidden, so that the empty-list test
// on every notification needs no call through the procedure linkage table);
// the list itself is the one of the registry.
template <class Owner>
__attribute__((visibility("hidden"))) inline tgObserverList& tgObserverListOf()
{
    static tgObserverList& l = tgObserverList::get(typeid(Owner*).name());
    return l;
}

// Handles are addresses of object slots; a typed handle converts to the
// generic one without adjustment (and without the type being complete).
template <class T>
inline const tgObject* tgObserverObject(const T* obj)
{
    return reinterpret_cast<const tgObject*>(obj);
}

template <class T, tgObserverKindEnum K = tgObserverTraits<T>::kind>
class tgObserver;
template <class T, unsigned G, tgObserverKindEnum K = tgObserverTraits<T>::kind>
class tgVersionedObserver;

// The generation-1 layer of a versioned observer: begin/end events of
// create and destroy, on a list of its own (that of class Self, so each
// versioned observer keeps its process-wide list) on top of generation 0
// (Base). CheckDb tells the notifications whether to look up the observed
// object's database (object kinds) or not (definition kinds).
template <class T, class Base, class Self, bool CheckDb>
class tgGeneration1Observer : public Base {
public:
    tgGeneration1Observer(tgUInt4 priority, int enabled) : Base(priority, enabled)
    {
        node1.owner = this;
        first().insert(&node1);
    }
    ~tgGeneration1Observer() override { first().remove(&node1); }

    virtual void onBeginCreate(tgObject*, unsigned) {}
    virtual void onEndCreate(T*, unsigned) {}
    virtual void onBeginDestroy(T*, unsigned) {}
    virtual void onEndDestroy(tgObject*, unsigned) {}

    // The generation-1 list.
    static tgObserverList& first() { return tgObserverListOf<Self>(); }

    static void notifyBeginCreateObservers(tgObject* owner, unsigned timeStamp)
    {
        tgNotifyObservers<tgGeneration1Observer>(first(), owner, CheckDb, "onBeginCreate",
                                                 [&](tgGeneration1Observer* o) { o->onBeginCreate(owner, timeStamp); });
    }
    static void notifyEndCreateObservers(T* obj, unsigned timeStamp)
    {
        tgNotifyObservers<tgGeneration1Observer>(first(), tgObserverObject(obj), CheckDb, "onEndCreate",
                                                 [&](tgGeneration1Observer* o) { o->onEndCreate(obj, timeStamp); });
    }
    static void notifyBeginDestroyObservers(T* obj, unsigned timeStamp)
    {
        tgNotifyObservers<tgGeneration1Observer>(first(), tgObserverObject(obj), CheckDb, "onBeginDestroy",
                                                 [&](tgGeneration1Observer* o) { o->onBeginDestroy(obj, timeStamp); });
    }
    static void notifyEndDestroyObservers(tgObject* owner, unsigned timeStamp)
    {
        tgNotifyObservers<tgGeneration1Observer>(first(), owner, CheckDb, "onEndDestroy",
                                                 [&](tgGeneration1Observer* o) { o->onEndDestroy(owner, timeStamp); });
    }

private:
    tgObserverNode node1;
};

// ---------------------------------------------------------------- object kinds

template <class T, class M>
class tgStdObserver : public tgBaseObserver {
public:
    tgStdObserver(tgUInt4 priority = 0, int enabled = 1) : tgBaseObserver(priority, enabled)
    {
        stdNode.owner = this;
        first().insert(&stdNode);
    }
    ~tgStdObserver() override { first().remove(&stdNode); }

    virtual void onPostCreate(T*) {}
    virtual void onPreDestroy(T*) {}
    virtual void onPreModify(T*, M) {}
    virtual void onPostModify(T*, M) {}

    static tgObserverList& first() { return tgObserverListOf<tgStdObserver>(); }

    static void notifyPostCreateObservers(T* obj)
    {
        tgNotifyObservers<tgStdObserver>(first(), tgObserverObject(obj), true, "onPostCreate",
                                         [&](tgStdObserver* o) { o->onPostCreate(obj); });
    }
    static void notifyPreDestroyObservers(T* obj)
    {
        tgNotifyObservers<tgStdObserver>(first(), tgObserverObject(obj), true, "onPreDestroy",
                                         [&](tgStdObserver* o) { o->onPreDestroy(obj); });
    }
    static void notifyPreModifyObservers(T* obj, M modType)
    {
        tgNotifyObservers<tgStdObserver>(first(), tgObserverObject(obj), true, "onPreModify",
                                         [&](tgStdObserver* o) { o->onPreModify(obj, modType); });
    }
    static void notifyPostModifyObservers(T* obj, M modType)
    {
        tgNotifyObservers<tgStdObserver>(first(), tgObserverObject(obj), true, "onPostModify",
                                         [&](tgStdObserver* o) { o->onPostModify(obj, modType); });
    }

private:
    tgObserverNode stdNode;
};

template <class T>
class tgVersionedObserver<T, 0u, tgcObjectObserverKind>
    : public tgStdObserver<T, typename tgObserverTraits<T>::modType> {
public:
    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1)
        : tgStdObserver<T, typename tgObserverTraits<T>::modType>(priority, enabled)
    {
    }
};

template <class T>
class tgVersionedObserver<T, 1u, tgcObjectObserverKind>
    : public tgGeneration1Observer<T, tgStdObserver<T, typename tgObserverTraits<T>::modType>,
                                   tgVersionedObserver<T, 1u, tgcObjectObserverKind>, true> {
    typedef typename tgObserverTraits<T>::modType M;
    typedef tgGeneration1Observer<T, tgStdObserver<T, M>, tgVersionedObserver, true> Gen1;

public:
    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1) : Gen1(priority, enabled) {}

    using Gen1::first;

    // Modifications go to the generation-1 list too.
    static void notifyPreModifyObservers(T* obj, M modType)
    {
        tgNotifyObservers<tgVersionedObserver>(first(), tgObserverObject(obj), true, "onPreModify",
                                               [&](tgVersionedObserver* o) { o->onPreModify(obj, modType); });
    }
    static void notifyPostModifyObservers(T* obj, M modType)
    {
        tgNotifyObservers<tgVersionedObserver>(first(), tgObserverObject(obj), true, "onPostModify",
                                               [&](tgVersionedObserver* o) { o->onPostModify(obj, modType); });
    }
};

// ------------------------------------------------------------ definition kinds

// An observer on the process-wide list of class Self that hears of name
// conflicts: what definition kinds and application definitions share.
template <class Self>
class tgConflictObserverBase : public tgBaseObserver {
public:
    ~tgConflictObserverBase() override { first().remove(&node); }

    virtual void onConflict(const tgString&, tgType) {}

    static tgObserverList& first() { return tgObserverListOf<Self>(); }

    static void notifyOnConflictObservers(const tgString& name, tgType type)
    {
        tgNotifyObservers<tgConflictObserverBase>(first(), nullptr, false, "onConflict",
                                                  [&](tgConflictObserverBase* o) { o->onConflict(name, type); });
    }

protected:
    tgConflictObserverBase(tgUInt4 priority, int enabled) : tgBaseObserver(priority, enabled)
    {
        node.owner = this;
        first().insert(&node);
    }

private:
    tgObserverNode node;
};

// The observer of a definition kind that owns the list of class Self.
template <class T, class Self>
class tgDefObserverBase : public tgConflictObserverBase<Self> {
public:
    virtual void onPreDestroy(T*) {}
    virtual void onPostCreate(T*) {}

    using tgConflictObserverBase<Self>::first;

    static void notifyPreDestroyObservers(T* obj)
    {
        tgNotifyObservers<tgDefObserverBase>(first(), tgObserverObject(obj), false, "onPreDestroy",
                                             [&](tgDefObserverBase* o) { o->onPreDestroy(obj); });
    }
    static void notifyPostCreateObservers(T* obj)
    {
        tgNotifyObservers<tgDefObserverBase>(first(), tgObserverObject(obj), false, "onPostCreate",
                                             [&](tgDefObserverBase* o) { o->onPostCreate(obj); });
    }

protected:
    tgDefObserverBase(tgUInt4 priority, int enabled) : tgConflictObserverBase<Self>(priority, enabled) {}
};

template <class T>
class tgObserver<T, tgcDefObserverKind> : public tgDefObserverBase<T, tgObserver<T, tgcDefObserverKind>> {
public:
    tgObserver(tgUInt4 priority = 0, int enabled = 1)
        : tgDefObserverBase<T, tgObserver<T, tgcDefObserverKind>>(priority, enabled)
    {
    }
};

template <class T>
class tgVersionedObserver<T, 0u, tgcDefObserverKind>
    : public tgDefObserverBase<T, tgVersionedObserver<T, 0u, tgcDefObserverKind>> {
public:
    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1)
        : tgDefObserverBase<T, tgVersionedObserver<T, 0u, tgcDefObserverKind>>(priority, enabled)
    {
    }
};

template <class T>
class tgVersionedObserver<T, 1u, tgcDefObserverKind>
    : public tgGeneration1Observer<T, tgVersionedObserver<T, 0u, tgcDefObserverKind>,
                                   tgVersionedObserver<T, 1u, tgcDefObserverKind>, false> {
public:
    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1)
        : tgGeneration1Observer<T, tgVersionedObserver<T, 0u, tgcDefObserverKind>, tgVersionedObserver, false>(
              priority, enabled)
    {
    }
};

// ----------------------------------------------------- application definitions

template <class T, class Self>
class tgAppDefObserverBase : public tgConflictObserverBase<Self> {
public:
    virtual void onPreModify(tgObject*, T*) {}
    virtual void onPostModify(tgObject*, T*) {}

    using tgConflictObserverBase<Self>::first;

    static void notifyPreModifyObservers(tgObject* obj, T* appDef)
    {
        tgNotifyObservers<tgAppDefObserverBase>(first(), obj, true, "onPreModify",
                                                [&](tgAppDefObserverBase* o) { o->onPreModify(obj, appDef); });
    }
    static void notifyPostModifyObservers(tgObject* obj, T* appDef)
    {
        tgNotifyObservers<tgAppDefObserverBase>(first(), obj, true, "onPostModify",
                                                [&](tgAppDefObserverBase* o) { o->onPostModify(obj, appDef); });
    }

protected:
    tgAppDefObserverBase(tgUInt4 priority, int enabled) : tgConflictObserverBase<Self>(priority, enabled) {}
};

template <class T>
class tgObserver<T, tgcAppDefObserverKind> : public tgAppDefObserverBase<T, tgObserver<T, tgcAppDefObserverKind>> {
public:
    tgObserver(tgUInt4 priority = 0, int enabled = 1)
        : tgAppDefObserverBase<T, tgObserver<T, tgcAppDefObserverKind>>(priority, enabled)
    {
    }
};

template <class T>
class tgVersionedObserver<T, 0u, tgcAppDefObserverKind>
    : public tgAppDefObserverBase<T, tgVersionedObserver<T, 0u, tgcAppDefObserverKind>> {
public:
    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1)
        : tgAppDefObserverBase<T, tgVersionedObserver<T, 0u, tgcAppDefObserverKind>>(priority, enabled)
    {
    }
};

}  // namespace Tesselgrid_4
