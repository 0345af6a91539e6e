// Observers of library definition lists. Every generation hears of the
// opening of a list's libraries (pre: may veto by answering false; post)
// and of load warnings (answering false marks the warning as not accepted);
// generation 1 also hears of lists made, destroyed, saved and saved under a
// new path. The dispatcher of product revisions below 22 serves the base
// generation, 22 to 43 generation 0 (list events reach nobody), 44 and above
// generation 1.
#pragma once
#include "tgDMObserverBase.h"
#include "tgDMObserverTypes.h"
#include "tgObserverDispatcher.h"

namespace Tesselgrid_4 {

class tgString;

template <class Self>
class tgLibDefListObserverBase : public tgDMListObserver<Self> {
public:
    typedef tgDMListObserver<Self> List;
    using List::first;

    virtual bool onPreOpenLibs(tgLibDefList*) { return true; }
    virtual void onPostOpenLibs(tgLibDefList*) {}
    virtual bool onLoadWarnings(tgLibDefList*, const tgString&, tgLibDefListWarningTypeEnum) { return true; }

    static bool notifyPreOpenLibsObservers(tgLibDefList* list)
    {
        return tgNotifyBoolObservers<tgLibDefListObserverBase>(
            first(), tgObserverObject(list), "onPreOpenLibs",
            [&](tgLibDefListObserverBase* o) { return o->onPreOpenLibs(list); });
    }
    static void notifyPostOpenLibsObservers(tgLibDefList* list)
    {
        tgNotifyObservers<tgLibDefListObserverBase>(first(), tgObserverObject(list), false, "onPostOpenLibs",
                                                    [&](tgLibDefListObserverBase* o) { o->onPostOpenLibs(list); });
    }
    static bool notifyLoadWarningsObservers(tgLibDefList* list, const tgString& message,
                                            tgLibDefListWarningTypeEnum type)
    {
        return tgNotifyBoolObservers<tgLibDefListObserverBase>(
            first(), tgObserverObject(list), "onLoadWarnings",
            [&](tgLibDefListObserverBase* o) { return o->onLoadWarnings(list, message, type); });
    }

protected:
    tgLibDefListObserverBase(tgUInt4 priority, int enabled) : List(priority, enabled) {}
};

template <>
class tgObserver<tgLibDefList, tgcOwnObserverKind>
    : public tgLibDefListObserverBase<tgObserver<tgLibDefList, tgcOwnObserverKind>> {
public:
    tgObserver(tgUInt4 priority = 0, int enabled = 1) : tgLibDefListObserverBase(priority, enabled) {}
};

template <>
class tgVersionedObserver<tgLibDefList, 0u, tgcOwnObserverKind>
    : public tgLibDefListObserverBase<tgVersionedObserver<tgLibDefList, 0u, tgcOwnObserverKind>> {
public:
    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1) : tgLibDefListObserverBase(priority, enabled) {}
};

// Joins the generation-0 list and a list of its own. The begin and end
// events are declared for completeness; no dispatcher raises them.
template <>
class tgVersionedObserver<tgLibDefList, 1u, tgcOwnObserverKind>
    : public tgGeneration1Observer<tgLibDefList, tgVersionedObserver<tgLibDefList, 0u, tgcOwnObserverKind>,
                                   tgVersionedObserver<tgLibDefList, 1u, tgcOwnObserverKind>, false> {
public:
    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1) : tgGeneration1Observer(priority, enabled) {}

    virtual void onPostCreate(tgLibDefList*) {}
    virtual void onPreDestroy(tgLibDefList*) {}
    virtual void onPreSave(tgLibDefList*) {}
    virtual void onPostSave(tgLibDefList*) {}
    virtual void onPreSaveAs(tgLibDefList*, const tgString&) {}
    virtual void onPostSaveAs(tgLibDefList*, const tgString&) {}

    static void notifyPostCreateObservers(tgLibDefList* list);
    static void notifyPreDestroyObservers(tgLibDefList* list);
    static void notifyPreSaveObservers(tgLibDefList* list);
    static void notifyPostSaveObservers(tgLibDefList* list);
    static void notifyPreSaveAsObservers(tgLibDefList* list, const tgString& path);
    static void notifyPostSaveAsObservers(tgLibDefList* list, const tgString& path);
};

template <>
class tgObserverDispatcher<tgLibDefList, tgcOwnObserverKind>
    : public tgObserverDispatcherSlot<tgLibDefList, tgObserverDispatcher<tgLibDefList, tgcOwnObserverKind>> {
public:
    virtual bool dispatchPreOpenLibsObservers(tgLibDefList* list) = 0;
    virtual void dispatchPostOpenLibsObservers(tgLibDefList* list) = 0;
    virtual bool dispatchLoadWarningsObservers(tgLibDefList* list, const tgString& message,
                                               tgLibDefListWarningTypeEnum type) = 0;
    virtual void dispatchPostCreateObservers(tgLibDefList* list) = 0;
    virtual void dispatchPreDestroyObservers(tgLibDefList* list) = 0;
    virtual void dispatchPreSaveObservers(tgLibDefList* list) = 0;
    virtual void dispatchPostSaveObservers(tgLibDefList* list) = 0;
    virtual void dispatchPreSaveAsObservers(tgLibDefList* list, const tgString& path) = 0;
    virtual void dispatchPostSaveAsObservers(tgLibDefList* list, const tgString& path) = 0;
    // The generation served: 0 (base generation or generation 0), 1, or
    // 0xFFFFFFFF for the mixed dispatcher.
    virtual unsigned getDispatcherVersion() const = 0;

    static void init(unsigned revision);

protected:
    ~tgObserverDispatcher() = default;
};

// Opening and load warnings to generation O; the list events do nothing.
template <class O>
class tgLibDefListObserverDispatcher : public tgObserverDispatcher<tgLibDefList> {
public:
    static tgLibDefListObserverDispatcher* get()
    {
        return tgObserverDispatcherInstance<tgLibDefList, tgLibDefListObserverDispatcher>();
    }

    bool dispatchPreOpenLibsObservers(tgLibDefList* list) override { return O::notifyPreOpenLibsObservers(list); }
    void dispatchPostOpenLibsObservers(tgLibDefList* list) override { O::notifyPostOpenLibsObservers(list); }
    bool dispatchLoadWarningsObservers(tgLibDefList* list, const tgString& message,
                                       tgLibDefListWarningTypeEnum type) override
    {
        return O::notifyLoadWarningsObservers(list, message, type);
    }
    void dispatchPostCreateObservers(tgLibDefList*) override {}
    void dispatchPreDestroyObservers(tgLibDefList*) override {}
    void dispatchPreSaveObservers(tgLibDefList*) override {}
    void dispatchPostSaveObservers(tgLibDefList*) override {}
    void dispatchPreSaveAsObservers(tgLibDefList*, const tgString&) override {}
    void dispatchPostSaveAsObservers(tgLibDefList*, const tgString&) override {}
    unsigned getDispatcherVersion() const override { return 0; }
};

// Generation 1 (O): opening and load warnings to the generation-0 list,
// which holds the generation-1 observers too; the list events to the
// generation-1 list when it is not empty.
template <class O>
class tgLibDefListObserver2DispatcherBase : public tgLibDefListObserverDispatcher<O> {
public:
    static tgLibDefListObserver2DispatcherBase* get()
    {
        return tgObserverDispatcherInstance<tgLibDefList, tgLibDefListObserver2DispatcherBase>();
    }

    void dispatchPostCreateObservers(tgLibDefList* list) override
    {
        if (!O::first().isEmpty())
            O::notifyPostCreateObservers(list);
    }
    void dispatchPreDestroyObservers(tgLibDefList* list) override
    {
        if (!O::first().isEmpty())
            O::notifyPreDestroyObservers(list);
    }
    void dispatchPreSaveObservers(tgLibDefList* list) override
    {
        if (!O::first().isEmpty())
            O::notifyPreSaveObservers(list);
    }
    void dispatchPostSaveObservers(tgLibDefList* list) override
    {
        if (!O::first().isEmpty())
            O::notifyPostSaveObservers(list);
    }
    void dispatchPreSaveAsObservers(tgLibDefList* list, const tgString& path) override
    {
        if (!O::first().isEmpty())
            O::notifyPreSaveAsObservers(list, path);
    }
    void dispatchPostSaveAsObservers(tgLibDefList* list, const tgString& path) override
    {
        if (!O::first().isEmpty())
            O::notifyPostSaveAsObservers(list, path);
    }
    unsigned getDispatcherVersion() const override { return 1; }
};

// Opening and load warnings to the dispatcher installed first, the list
// events to the second.
template <>
class tgMixedObserverDispatcher<tgLibDefList, tgcOwnObserverKind>
    : public tgMixedObserverDispatcherBase<tgLibDefList,
                                           tgMixedObserverDispatcher<tgLibDefList, tgcOwnObserverKind>> {
public:
    bool dispatchPreOpenLibsObservers(tgLibDefList* list) override
    {
        return getInstalled(0)->dispatchPreOpenLibsObservers(list);
    }
    void dispatchPostOpenLibsObservers(tgLibDefList* list) override
    {
        getInstalled(0)->dispatchPostOpenLibsObservers(list);
    }
    bool dispatchLoadWarningsObservers(tgLibDefList* list, const tgString& message,
                                       tgLibDefListWarningTypeEnum type) override
    {
        return getInstalled(0)->dispatchLoadWarningsObservers(list, message, type);
    }
    void dispatchPostCreateObservers(tgLibDefList* list) override
    {
        if (D* d = second())
            d->dispatchPostCreateObservers(list);
    }
    void dispatchPreDestroyObservers(tgLibDefList* list) override
    {
        if (D* d = second())
            d->dispatchPreDestroyObservers(list);
    }
    void dispatchPreSaveObservers(tgLibDefList* list) override
    {
        if (D* d = second())
            d->dispatchPreSaveObservers(list);
    }
    void dispatchPostSaveObservers(tgLibDefList* list) override
    {
        if (D* d = second())
            d->dispatchPostSaveObservers(list);
    }
    void dispatchPreSaveAsObservers(tgLibDefList* list, const tgString& path) override
    {
        if (D* d = second())
            d->dispatchPreSaveAsObservers(list, path);
    }
    void dispatchPostSaveAsObservers(tgLibDefList* list, const tgString& path) override
    {
        if (D* d = second())
            d->dispatchPostSaveAsObservers(list, path);
    }
    unsigned getDispatcherVersion() const override { return 0xFFFFFFFFu; }

private:
    static D* second() { return getNumInstalled() > 1 ? getInstalled(1) : nullptr; }
};

typedef tgMixedObserverDispatcher<tgLibDefList> tgMixedLibDefListObserverDispatcher;

}  // namespace Tesselgrid_4
