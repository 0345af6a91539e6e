// Dispatchers: every table reports each create, modify and destroy of an
// observed object to the dispatcher installed for the object's type, giving
// its table and index. The dispatcher decides which registration lists hear
// of the event, makes the handle only when such a list is not empty, and
// calls the list's notify walk.
//
// tgObserverDispatcher<T> is the interface, in one of three shapes (object
// kinds, definition kinds, application definitions), with the type's slot:
// ptr() is the dispatcher installed now. The slot, the single instance of
// each concrete dispatcher and each mixed dispatcher's array exist once per
// process: they are kept in libtgBase, keyed by mangled type names, and only
// cached per shared object.
//
// init(revision) is the install step of a type: it installs the dispatcher
// that the revision calls for, or, when the slot holds another one already,
// switches the slot to the type's mixed dispatcher, which forwards every
// event to each installed dispatcher in installation order.
#pragma once

#include <type_traits>
#include <typeinfo>

#include "tgArray.h"
#include "tgDomain.h"
#include "tgObserver.h"
#include "tgType.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDataTbl;
class tgObject;
class tgString;

class __attribute__((visibility("default"))) tgObserverDispatchPvt {
public:
    // The slot of one observed type and its mixed dispatcher's array, both
    // holding tgObserverDispatcher<T>* converted to void*.
    struct Slot {
        void* ptr = nullptr;
        tgArray<void*> dispArray;
    };
    static Slot& getSlot(const char* typeKey);
    // The one instance of a dispatcher class, made by make on first request.
    static void* getInstance(const char* classKey, void* (*make)());

    static tgObject* getObject(tgDataTbl* tbl, tgUInt4 index);
    // The handle of entry index in domain d of a table that may serve several
    // consecutive domains: d none takes the table's first page table; any
    // other domain takes the first page table of a table that keeps one,
    // else the page table of d. A domain the table does not serve, or an
    // index that is not a live entry, is a caller's error (base error 132):
    // no handle of another object or outside the table's pages is made.
    static tgObject* getObject(tgDataTbl* tbl, tgUInt4 index, tgDomainEnum d);
    // Notifications of the table's database are held back: it resolves a
    // definition conflict, or it has suspended its notifications.
    static bool hasConflict(const tgDataTbl* tbl);
    // The revision's product revision is below 22.
    static bool isUnversioned(unsigned revision);

    // The install step of a slot with dispatcher d; mixed() gives the type's
    // mixed dispatcher.
    static void install(Slot& slot, void* d, void* (*mixed)());
    // The mixed install: the slot's dispatcher becomes the array's first
    // entry unless the slot holds the mixed one already; d joins the array
    // unless it is there.
    static void mixedInstall(Slot& slot, void* d, void* mixed);
};

template <class T>
inline T* tgObserverHandle(tgDataTbl* tbl, tgUInt4 index)
{
    return reinterpret_cast<T*>(tgObserverDispatchPvt::getObject(tbl, index));
}

// The domains in which an object kind's dispatcher makes the object's handle
// and its owner's (begin-create, end-destroy): the traits' objectDomain and
// ownerDomain where they say, else the table's first page table.
template <class T, class = void>
struct tgObserverHandleDomains {
    static constexpr tgDomainEnum object = tgcNoDomain;
    static constexpr tgDomainEnum owner = tgcNoDomain;
};
template <class T>
struct tgObserverHandleDomains<T, std::void_t<decltype(tgObserverTraits<T>::objectDomain)>> {
    static constexpr tgDomainEnum object = tgObserverTraits<T>::objectDomain;
    static constexpr tgDomainEnum owner = tgObserverTraits<T>::ownerDomain;
};

template <class T>
inline T* tgObserverObjectHandle(tgDataTbl* tbl, tgUInt4 index)
{
    return reinterpret_cast<T*>(tgObserverDispatchPvt::getObject(tbl, index, tgObserverHandleDomains<T>::object));
}
template <class T>
inline tgObject* tgObserverOwnerHandle(tgDataTbl* tbl, tgUInt4 index)
{
    return tgObserverDispatchPvt::getObject(tbl, index, tgObserverHandleDomains<T>::owner);
}

template <class T, tgObserverKindEnum K = tgObserverTraits<T>::kind>
class tgObserverDispatcher;
template <class T, tgObserverKindEnum K = tgObserverTraits<T>::kind>
class tgMixedObserverDispatcher;

// The single instance of dispatcher class D of type T.
template <class T, class D>
__attribute__((visibility("hidden"))) inline D* tgObserverDispatcherInstance()
{
    static D* inst = static_cast<D*>(static_cast<tgObserverDispatcher<T>*>(
        tgObserverDispatchPvt::getInstance(typeid(D*).name(), []() -> void* {
            return static_cast<tgObserverDispatcher<T>*>(new D);
        })));
    return inst;
}

// What every shape shares: the slot and the install step.
template <class T, class I>
class tgObserverDispatcherSlot {
public:
    // The dispatcher installed for T, null before start-up.
    static I* ptr() { return static_cast<I*>(slot().ptr); }
    __attribute__((visibility("hidden"))) static tgObserverDispatchPvt::Slot& slot()
    {
        static tgObserverDispatchPvt::Slot& s = tgObserverDispatchPvt::getSlot(typeid(T*).name());
        return s;
    }
    // The installed dispatchers of the mixed dispatcher, in installation order.
    static tgUInt4 getNumInstalled() { return slot().dispArray.getNumElements(); }
    static I* getInstalled(tgUInt4 i) { return static_cast<I*>(slot().dispArray[i]); }

protected:
    static void install(I* d)
    {
        tgObserverDispatchPvt::install(slot(), static_cast<I*>(d), []() -> void* {
            return static_cast<I*>(tgObserverDispatcherInstance<T, tgMixedObserverDispatcher<T>>());
        });
    }
    ~tgObserverDispatcherSlot() = default;
};

// ---------------------------------------------------------------- interfaces

template <class T>
class tgObserverDispatcher<T, tgcObjectObserverKind>
    : public tgObserverDispatcherSlot<T, tgObserverDispatcher<T, tgcObjectObserverKind>> {
public:
    typedef typename tgObserverTraits<T>::modType M;

    virtual void dispatchPostCreateObservers(tgDataTbl* tbl, unsigned index) = 0;
    virtual void dispatchPreDestroyObservers(tgDataTbl* tbl, unsigned index) = 0;
    virtual void dispatchPreModifyObservers(tgDataTbl* tbl, unsigned index, M modType, unsigned generation) = 0;
    virtual void dispatchPostModifyObservers(tgDataTbl* tbl, unsigned index, M modType, unsigned generation) = 0;
    virtual void dispatchBeginCreateObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) = 0;
    virtual void dispatchEndCreateObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) = 0;
    virtual void dispatchBeginDestroyObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) = 0;
    virtual void dispatchEndDestroyObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) = 0;

    // The install step: the versioned dispatcher whatever the revision.
    static void init(unsigned revision);

protected:
    ~tgObserverDispatcher() = default;
};

template <class T>
class tgObserverDispatcher<T, tgcDefObserverKind>
    : public tgObserverDispatcherSlot<T, tgObserverDispatcher<T, tgcDefObserverKind>> {
public:
    virtual void dispatchPreDestroyObservers(tgDataTbl* tbl, unsigned index) = 0;
    virtual void dispatchPostCreateObservers(tgDataTbl* tbl, unsigned index) = 0;
    virtual void dispatchOnConflictObservers(const tgString& name, tgType type) = 0;
    virtual void dispatchBeginCreateObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) = 0;
    virtual void dispatchEndCreateObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) = 0;
    virtual void dispatchBeginDestroyObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) = 0;
    virtual void dispatchEndDestroyObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) = 0;

    // The install step: unversioned below product revision 22, else versioned.
    static void init(unsigned revision);

protected:
    ~tgObserverDispatcher() = default;
};

template <class T>
class tgObserverDispatcher<T, tgcAppDefObserverKind>
    : public tgObserverDispatcherSlot<T, tgObserverDispatcher<T, tgcAppDefObserverKind>> {
public:
    virtual void dispatchPreModifyObservers(tgObject* object, T* appDef) = 0;
    virtual void dispatchPostModifyObservers(tgObject* object, T* appDef) = 0;
    virtual void dispatchOnConflictObservers(const tgString& name, tgType type) = 0;

    static void init(unsigned revision);

protected:
    ~tgObserverDispatcher() = default;
};

// ------------------------------------------------------------- object shape

// Post-create and pre-destroy, on the standard list.
template <class T, class Observer>
class tgObserverDispatcherBase : public tgObserverDispatcher<T> {
public:
    typedef typename tgObserverTraits<T>::modType M;
    typedef tgStdObserver<T, M> Std;

    void dispatchPostCreateObservers(tgDataTbl* tbl, unsigned index) override
    {
        if (Std::first().isEmpty())
            return;
        Std::notifyPostCreateObservers(tgObserverObjectHandle<T>(tbl, index));
    }
    void dispatchPreDestroyObservers(tgDataTbl* tbl, unsigned index) override
    {
        if (Std::first().isEmpty())
            return;
        Std::notifyPreDestroyObservers(tgObserverObjectHandle<T>(tbl, index));
    }
};

// The versioned dispatcher of an object kind (Observer is
// tgVersionedObserver<T, 1u>): serves both generations.
template <class T, class Observer>
class tgObserver2DispatcherBase : public tgObserverDispatcherBase<T, Observer> {
public:
    typedef typename tgObserverTraits<T>::modType M;
    typedef tgStdObserver<T, M> Std;

    static tgObserver2DispatcherBase* init() { return tgObserverDispatcherInstance<T, tgObserver2DispatcherBase>(); }

    void dispatchPreModifyObservers(tgDataTbl* tbl, unsigned index, M modType, unsigned generation) override
    {
        if (generation == 0) {
            if (!Std::first().isEmpty())
                Std::notifyPreModifyObservers(tgObserverObjectHandle<T>(tbl, index), modType);
        } else if (generation == 1) {
            if (!Observer::first().isEmpty())
                Observer::notifyPreModifyObservers(tgObserverObjectHandle<T>(tbl, index), modType);
        }
    }
    void dispatchPostModifyObservers(tgDataTbl* tbl, unsigned index, M modType, unsigned generation) override
    {
        if (generation == 0) {
            if (!Std::first().isEmpty() && !tgObserverDispatchPvt::hasConflict(tbl))
                Std::notifyPostModifyObservers(tgObserverObjectHandle<T>(tbl, index), modType);
        } else if (generation == 1) {
            if (!Observer::first().isEmpty())
                Observer::notifyPostModifyObservers(tgObserverObjectHandle<T>(tbl, index), modType);
        }
    }
    void dispatchBeginCreateObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) override
    {
        if (!Observer::first().isEmpty())
            Observer::notifyBeginCreateObservers(tgObserverOwnerHandle<T>(tbl, index), timeStamp);
    }
    void dispatchEndCreateObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) override
    {
        if (!Observer::first().isEmpty() && !tgObserverDispatchPvt::hasConflict(tbl))
            Observer::notifyEndCreateObservers(tgObserverObjectHandle<T>(tbl, index), timeStamp);
    }
    void dispatchBeginDestroyObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) override
    {
        if (!Observer::first().isEmpty() && !tgObserverDispatchPvt::hasConflict(tbl))
            Observer::notifyBeginDestroyObservers(tgObserverObjectHandle<T>(tbl, index), timeStamp);
    }
    void dispatchEndDestroyObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) override
    {
        if (!Observer::first().isEmpty())
            Observer::notifyEndDestroyObservers(tgObserverOwnerHandle<T>(tbl, index), timeStamp);
    }
};

// --------------------------------------------------------- definition shape

// With Observer = tgObserver<T>: the unversioned dispatcher, whose begin and
// end operations do nothing.
template <class T, class Observer>
class tgDefObserverDispatcher : public tgObserverDispatcher<T> {
public:
    static tgDefObserverDispatcher* init() { return tgObserverDispatcherInstance<T, tgDefObserverDispatcher>(); }

    void dispatchPreDestroyObservers(tgDataTbl* tbl, unsigned index) override
    {
        if (!Observer::first().isEmpty())
            Observer::notifyPreDestroyObservers(tgObserverHandle<T>(tbl, index));
    }
    void dispatchPostCreateObservers(tgDataTbl* tbl, unsigned index) override
    {
        if (!Observer::first().isEmpty() && !tgObserverDispatchPvt::hasConflict(tbl))
            Observer::notifyPostCreateObservers(tgObserverHandle<T>(tbl, index));
    }
    // Reaches the notify walk even when nobody listens.
    void dispatchOnConflictObservers(const tgString& name, tgType type) override
    {
        Observer::notifyOnConflictObservers(name, type);
    }
    void dispatchBeginCreateObservers(tgDataTbl*, unsigned, unsigned) override {}
    void dispatchEndCreateObservers(tgDataTbl*, unsigned, unsigned) override {}
    void dispatchBeginDestroyObservers(tgDataTbl*, unsigned, unsigned) override {}
    void dispatchEndDestroyObservers(tgDataTbl*, unsigned, unsigned) override {}
};

// The versioned dispatcher of a definition kind (Observer is
// tgVersionedObserver<T, 1u>): generation 0 hears pre-destroy, post-create
// and conflicts, generation 1 the begin and end events.
template <class T, class Observer>
class tgDefObserver2DispatcherBase : public tgDefObserverDispatcher<T, Observer> {
public:
    typedef tgVersionedObserver<T, 0u> Gen0;

    static tgDefObserver2DispatcherBase* init()
    {
        return tgObserverDispatcherInstance<T, tgDefObserver2DispatcherBase>();
    }

    void dispatchPreDestroyObservers(tgDataTbl* tbl, unsigned index) override
    {
        if (!Gen0::first().isEmpty())
            Gen0::notifyPreDestroyObservers(tgObserverHandle<T>(tbl, index));
    }
    void dispatchPostCreateObservers(tgDataTbl* tbl, unsigned index) override
    {
        if (!Gen0::first().isEmpty())
            Gen0::notifyPostCreateObservers(tgObserverHandle<T>(tbl, index));
    }
    void dispatchBeginCreateObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) override
    {
        if (!Observer::first().isEmpty())
            Observer::notifyBeginCreateObservers(tgObserverDispatchPvt::getObject(tbl, index), timeStamp);
    }
    void dispatchEndCreateObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) override
    {
        if (!Observer::first().isEmpty())
            Observer::notifyEndCreateObservers(tgObserverHandle<T>(tbl, index), timeStamp);
    }
    void dispatchBeginDestroyObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) override
    {
        if (!Observer::first().isEmpty() && !tgObserverDispatchPvt::hasConflict(tbl))
            Observer::notifyBeginDestroyObservers(tgObserverHandle<T>(tbl, index), timeStamp);
    }
    void dispatchEndDestroyObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) override
    {
        if (!Observer::first().isEmpty())
            Observer::notifyEndDestroyObservers(tgObserverDispatchPvt::getObject(tbl, index), timeStamp);
    }
};

// -------------------------------------------------- application definitions

// Observer is tgObserver<tgAppDef> (unversioned) or
// tgVersionedObserver<tgAppDef, 0u> (versioned).
template <class Observer, class T = tgAppDef>
class tgAppDefObserverDispatcher : public tgObserverDispatcher<T> {
public:
    static tgAppDefObserverDispatcher* init()
    {
        return tgObserverDispatcherInstance<T, tgAppDefObserverDispatcher>();
    }

    void dispatchPreModifyObservers(tgObject* object, T* appDef) override
    {
        Observer::notifyPreModifyObservers(object, appDef);
    }
    void dispatchPostModifyObservers(tgObject* object, T* appDef) override
    {
        Observer::notifyPostModifyObservers(object, appDef);
    }
    void dispatchOnConflictObservers(const tgString& name, tgType type) override
    {
        Observer::notifyOnConflictObservers(name, type);
    }
};

// ---------------------------------------------------------- mixed dispatch

// Each operation calls the same operation on every installed dispatcher in
// installation order, reading the array afresh on every pass.
template <class T, class F>
inline void tgForEachInstalled(F call)
{
    for (tgUInt4 i = 0; i < tgObserverDispatcher<T>::getNumInstalled(); i++)
        call(tgObserverDispatcher<T>::getInstalled(i));
}

// What every mixed dispatcher shares: the mixed install of the single
// instance of class Self.
template <class T, class Self>
class tgMixedObserverDispatcherBase : public tgObserverDispatcher<T> {
public:
    typedef tgObserverDispatcher<T> D;

    // The mixed install of disp.
    static Self* init(D* disp)
    {
        Self* m = tgObserverDispatcherInstance<T, Self>();
        tgObserverDispatchPvt::mixedInstall(D::slot(), static_cast<D*>(disp), static_cast<D*>(m));
        return m;
    }
};

// The generation-1 operations, the same for object and definition kinds.
template <class T, class Self>
class tgMixedObserverDispatcher1Base : public tgMixedObserverDispatcherBase<T, Self> {
public:
    typedef tgObserverDispatcher<T> D;

    void dispatchBeginCreateObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) override
    {
        tgForEachInstalled<T>([&](D* d) { d->dispatchBeginCreateObservers(tbl, index, timeStamp); });
    }
    void dispatchEndCreateObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) override
    {
        tgForEachInstalled<T>([&](D* d) { d->dispatchEndCreateObservers(tbl, index, timeStamp); });
    }
    void dispatchBeginDestroyObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) override
    {
        tgForEachInstalled<T>([&](D* d) { d->dispatchBeginDestroyObservers(tbl, index, timeStamp); });
    }
    void dispatchEndDestroyObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) override
    {
        tgForEachInstalled<T>([&](D* d) { d->dispatchEndDestroyObservers(tbl, index, timeStamp); });
    }
};

template <class T>
class tgMixedObserverDispatcher<T, tgcObjectObserverKind>
    : public tgMixedObserverDispatcher1Base<T, tgMixedObserverDispatcher<T, tgcObjectObserverKind>> {
public:
    typedef tgObserverDispatcher<T> D;
    typedef typename tgObserverTraits<T>::modType M;

    void dispatchPostCreateObservers(tgDataTbl* tbl, unsigned index) override
    {
        tgForEachInstalled<T>([&](D* d) { d->dispatchPostCreateObservers(tbl, index); });
    }
    void dispatchPreDestroyObservers(tgDataTbl* tbl, unsigned index) override
    {
        tgForEachInstalled<T>([&](D* d) { d->dispatchPreDestroyObservers(tbl, index); });
    }
    void dispatchPreModifyObservers(tgDataTbl* tbl, unsigned index, M modType, unsigned generation) override
    {
        tgForEachInstalled<T>([&](D* d) { d->dispatchPreModifyObservers(tbl, index, modType, generation); });
    }
    void dispatchPostModifyObservers(tgDataTbl* tbl, unsigned index, M modType, unsigned generation) override
    {
        tgForEachInstalled<T>([&](D* d) { d->dispatchPostModifyObservers(tbl, index, modType, generation); });
    }
};

template <class T>
class tgMixedObserverDispatcher<T, tgcDefObserverKind>
    : public tgMixedObserverDispatcher1Base<T, tgMixedObserverDispatcher<T, tgcDefObserverKind>> {
public:
    typedef tgObserverDispatcher<T> D;

    void dispatchPreDestroyObservers(tgDataTbl* tbl, unsigned index) override
    {
        tgForEachInstalled<T>([&](D* d) { d->dispatchPreDestroyObservers(tbl, index); });
    }
    void dispatchPostCreateObservers(tgDataTbl* tbl, unsigned index) override
    {
        tgForEachInstalled<T>([&](D* d) { d->dispatchPostCreateObservers(tbl, index); });
    }
    void dispatchOnConflictObservers(const tgString& name, tgType type) override
    {
        tgForEachInstalled<T>([&](D* d) { d->dispatchOnConflictObservers(name, type); });
    }
};

template <class T>
class tgMixedObserverDispatcher<T, tgcAppDefObserverKind>
    : public tgMixedObserverDispatcherBase<T, tgMixedObserverDispatcher<T, tgcAppDefObserverKind>> {
public:
    typedef tgObserverDispatcher<T> D;

    void dispatchPreModifyObservers(tgObject* object, T* appDef) override
    {
        tgForEachInstalled<T>([&](D* d) { d->dispatchPreModifyObservers(object, appDef); });
    }
    void dispatchPostModifyObservers(tgObject* object, T* appDef) override
    {
        tgForEachInstalled<T>([&](D* d) { d->dispatchPostModifyObservers(object, appDef); });
    }
    void dispatchOnConflictObservers(const tgString& name, tgType type) override
    {
        tgForEachInstalled<T>([&](D* d) { d->dispatchOnConflictObservers(name, type); });
    }
};

// ------------------------------------------------------------ install steps

template <class T>
void tgObserverDispatcher<T, tgcObjectObserverKind>::init(unsigned)
{
    tgObserverDispatcher::install(tgObserver2DispatcherBase<T, tgVersionedObserver<T, 1u>>::init());
}

template <class T>
void tgObserverDispatcher<T, tgcDefObserverKind>::init(unsigned revision)
{
    if (tgObserverDispatchPvt::isUnversioned(revision))
        tgObserverDispatcher::install(tgDefObserverDispatcher<T, tgObserver<T>>::init());
    else
        tgObserverDispatcher::install(tgDefObserver2DispatcherBase<T, tgVersionedObserver<T, 1u>>::init());
}

template <class T>
void tgObserverDispatcher<T, tgcAppDefObserverKind>::init(unsigned revision)
{
    if (tgObserverDispatchPvt::isUnversioned(revision))
        tgObserverDispatcher::install(tgAppDefObserverDispatcher<tgObserver<T>, T>::init());
    else
        tgObserverDispatcher::install(tgAppDefObserverDispatcher<tgVersionedObserver<T, 0u>, T>::init());
}

}  // namespace Tesselgrid_4
