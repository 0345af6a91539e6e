// Observers of view types: a view type was made (generation 1 also hears
// the begin and end of the creation, named by the session object and the
// table's time stamp). The dispatcher of product revisions below 22 serves
// the base generation, later ones generation 1 (whose post-create reaches
// the generation-0 list).
#pragma once
#include "tgDMObserverBase.h"
#include "tgDMObserverTypes.h"
#include "tgObserverDispatcher.h"

namespace Tesselgrid_4 {

class tgDataTbl;

template <class Self>
class tgViewTypeObserverBase : public tgDMListObserver<Self> {
public:
    typedef tgDMListObserver<Self> List;
    using List::first;

    virtual void onPostCreate(tgViewType*) {}

    static void notifyPostCreateObservers(tgViewType* viewType)
    {
        tgNotifyObservers<tgViewTypeObserverBase>(first(), tgObserverObject(viewType), false, "onPostCreate",
                                                  [&](tgViewTypeObserverBase* o) { o->onPostCreate(viewType); });
    }

protected:
    tgViewTypeObserverBase(tgUInt4 priority, int enabled) : List(priority, enabled) {}
};

template <>
class tgObserver<tgViewType, tgcOwnObserverKind>
    : public tgViewTypeObserverBase<tgObserver<tgViewType, tgcOwnObserverKind>> {
public:
    tgObserver(tgUInt4 priority = 0, int enabled = 1) : tgViewTypeObserverBase(priority, enabled) {}
};

template <>
class tgVersionedObserver<tgViewType, 0u, tgcOwnObserverKind>
    : public tgViewTypeObserverBase<tgVersionedObserver<tgViewType, 0u, tgcOwnObserverKind>> {
public:
    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1) : tgViewTypeObserverBase(priority, enabled) {}
};

template <>
class __attribute__((visibility("default"))) tgVersionedObserver<tgViewType, 1u, tgcOwnObserverKind>
    : public tgVersionedObserver<tgViewType, 0u, tgcOwnObserverKind> {
public:
    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1);
    ~tgVersionedObserver() override;

    virtual void onBeginCreate(tgObject*, unsigned) {}
    virtual void onEndCreate(tgViewType*, unsigned) {}

    // The generation-1 list.
    static tgObserverList& first();
    static void notifyBeginCreateObservers(tgObject* owner, unsigned timeStamp);
    static void notifyEndCreateObservers(tgViewType* viewType, unsigned timeStamp);

private:
    tgObserverNode node1;
};

template <>
class tgObserverDispatcher<tgViewType, tgcOwnObserverKind>
    : public tgObserverDispatcherSlot<tgViewType, tgObserverDispatcher<tgViewType, tgcOwnObserverKind>> {
public:
    virtual void dispatchPostCreateObservers(tgDataTbl* tbl, unsigned index) = 0;
    virtual void dispatchBeginCreateObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) = 0;
    virtual void dispatchEndCreateObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) = 0;

    static void init(unsigned revision);

protected:
    ~tgObserverDispatcher() = default;
};

// Post-create to generation O when its list is not empty; begin and end of
// creation do nothing.
template <class O>
class tgViewTypeObserverDispatcher : public tgObserverDispatcher<tgViewType> {
public:
    static tgViewTypeObserverDispatcher* get()
    {
        return tgObserverDispatcherInstance<tgViewType, tgViewTypeObserverDispatcher>();
    }

    void dispatchPostCreateObservers(tgDataTbl* tbl, unsigned index) override
    {
        if (!O::first().isEmpty())
            O::notifyPostCreateObservers(tgObserverHandle<tgViewType>(tbl, index));
    }
    void dispatchBeginCreateObservers(tgDataTbl*, unsigned, unsigned) override {}
    void dispatchEndCreateObservers(tgDataTbl*, unsigned, unsigned) override {}
};

// Generation 1 (O): post-create to the generation-0 list, begin and end of
// creation to the generation-1 list.
template <class O>
class tgViewTypeObserver2DispatcherBase : public tgViewTypeObserverDispatcher<O> {
public:
    typedef tgVersionedObserver<tgViewType, 0u> Gen0;

    static tgViewTypeObserver2DispatcherBase* get()
    {
        return tgObserverDispatcherInstance<tgViewType, tgViewTypeObserver2DispatcherBase>();
    }

    void dispatchPostCreateObservers(tgDataTbl* tbl, unsigned index) override
    {
        if (!Gen0::first().isEmpty())
            Gen0::notifyPostCreateObservers(tgObserverHandle<tgViewType>(tbl, index));
    }
    void dispatchBeginCreateObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) override
    {
        if (!O::first().isEmpty())
            O::notifyBeginCreateObservers(tgObserverDispatchPvt::getObject(tbl, index), timeStamp);
    }
    void dispatchEndCreateObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) override
    {
        if (!O::first().isEmpty())
            O::notifyEndCreateObservers(tgObserverHandle<tgViewType>(tbl, index), timeStamp);
    }
};

// Post-create to the dispatcher installed first, begin and end of creation
// to the second.
template <>
class tgMixedObserverDispatcher<tgViewType, tgcOwnObserverKind>
    : public tgMixedObserverDispatcherBase<tgViewType, tgMixedObserverDispatcher<tgViewType, tgcOwnObserverKind>> {
public:
    void dispatchPostCreateObservers(tgDataTbl* tbl, unsigned index) override
    {
        getInstalled(0)->dispatchPostCreateObservers(tbl, index);
    }
    void dispatchBeginCreateObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) override
    {
        if (D* d = second())
            d->dispatchBeginCreateObservers(tbl, index, timeStamp);
    }
    void dispatchEndCreateObservers(tgDataTbl* tbl, unsigned index, unsigned timeStamp) override
    {
        if (D* d = second())
            d->dispatchEndCreateObservers(tbl, index, timeStamp);
    }

private:
    static D* second() { return getNumInstalled() > 1 ? getInstalled(1) : nullptr; }
};

typedef tgMixedObserverDispatcher<tgViewType> tgMixedViewTypeObserverDispatcher;

}  // namespace Tesselgrid_4
