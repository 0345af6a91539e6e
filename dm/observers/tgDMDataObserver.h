// Observers of library-management data: first opened, purged, emptied by a
// reopen for writing, reopened (pre: the new mode; post: the old mode),
// saved (post: 1 when the file was written, 0 when writing failed).
// Generations and dispatchers as for libraries. While the observers of an
// event other than purge run, the data's database counts as notifying, so
// a purge requested from a callback is refused and reported to the
// purge-in-notification policy.
#pragma once
#include "tgDMObserverBase.h"
#include "tgDMObserverTypes.h"
#include "tgObserverDispatcher.h"

namespace Tesselgrid_4 {

template <class Self>
class tgDMDataObserverBase : public tgDMListObserver<Self> {
public:
    typedef tgDMListObserver<Self> List;
    using List::first;

    virtual void onFirstOpen(tgDMData*) {}
    virtual void onPurge(tgDMData*) {}
    virtual void onTruncate(tgDMData*) {}
    virtual void onPreReopen(tgDMData*, char) {}
    virtual void onPostReopen(tgDMData*, char) {}
    virtual void onPreSave(tgDMData*) {}
    virtual void onPostSave(tgDMData*, int) {}

    static void notifyFirstOpenObservers(tgDMData* d)
    {
        walk(d, true, "onFirstOpen", [&](tgDMDataObserverBase* o) { o->onFirstOpen(d); });
    }
    static void notifyPurgeObservers(tgDMData* d)
    {
        walk(d, false, "onPurge", [&](tgDMDataObserverBase* o) { o->onPurge(d); });
    }
    static void notifyTruncateObservers(tgDMData* d)
    {
        walk(d, true, "onTruncate", [&](tgDMDataObserverBase* o) { o->onTruncate(d); });
    }
    static void notifyPreReopenObservers(tgDMData* d, char mode)
    {
        walk(d, true, "onPreReopen", [&](tgDMDataObserverBase* o) { o->onPreReopen(d, mode); });
    }
    static void notifyPostReopenObservers(tgDMData* d, char mode)
    {
        walk(d, true, "onPostReopen", [&](tgDMDataObserverBase* o) { o->onPostReopen(d, mode); });
    }
    static void notifyPreSaveObservers(tgDMData* d)
    {
        walk(d, true, "onPreSave", [&](tgDMDataObserverBase* o) { o->onPreSave(d); });
    }
    static void notifyPostSaveObservers(tgDMData* d, int outcome)
    {
        walk(d, true, "onPostSave", [&](tgDMDataObserverBase* o) { o->onPostSave(d, outcome); });
    }

protected:
    tgDMDataObserverBase(tgUInt4 priority, int enabled) : List(priority, enabled) {}

private:
    template <class F>
    static void walk(tgDMData* d, bool mark, const char* name, F call)
    {
        tgNotifyDMDataObservers<tgDMDataObserverBase>(first(), tgObserverObject(d), mark, name, call);
    }
};

template <>
class tgObserver<tgDMData, tgcOwnObserverKind>
    : public tgDMDataObserverBase<tgObserver<tgDMData, tgcOwnObserverKind>> {
public:
    tgObserver(tgUInt4 priority = 0, int enabled = 1) : tgDMDataObserverBase(priority, enabled) {}
};

template <>
class tgVersionedObserver<tgDMData, 0u, tgcOwnObserverKind>
    : public tgDMDataObserverBase<tgVersionedObserver<tgDMData, 0u, tgcOwnObserverKind>> {
public:
    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1) : tgDMDataObserverBase(priority, enabled) {}
};

template <>
class tgObserverDispatcher<tgDMData, tgcOwnObserverKind>
    : public tgObserverDispatcherSlot<tgDMData, tgObserverDispatcher<tgDMData, tgcOwnObserverKind>> {
public:
    virtual void dispatchFirstOpenObservers(tgDMData* d) = 0;
    virtual void dispatchPurgeObservers(tgDMData* d) = 0;
    virtual void dispatchTruncateObservers(tgDMData* d) = 0;
    virtual void dispatchPreReopenObservers(tgDMData* d, char mode) = 0;
    virtual void dispatchPostReopenObservers(tgDMData* d, char mode) = 0;
    virtual void dispatchPreSaveObservers(tgDMData* d) = 0;
    virtual void dispatchPostSaveObservers(tgDMData* d, int outcome) = 0;

    // The base generation below product revision 22, generation 0 above.
    static void init(unsigned revision);

protected:
    ~tgObserverDispatcher() = default;
};

template <class O>
class tgDMDataObserverDispatcher : public tgObserverDispatcher<tgDMData> {
public:
    static tgDMDataObserverDispatcher* get()
    {
        return tgObserverDispatcherInstance<tgDMData, tgDMDataObserverDispatcher>();
    }

    void dispatchFirstOpenObservers(tgDMData* d) override { O::notifyFirstOpenObservers(d); }
    void dispatchPurgeObservers(tgDMData* d) override { O::notifyPurgeObservers(d); }
    void dispatchTruncateObservers(tgDMData* d) override { O::notifyTruncateObservers(d); }
    void dispatchPreReopenObservers(tgDMData* d, char mode) override { O::notifyPreReopenObservers(d, mode); }
    void dispatchPostReopenObservers(tgDMData* d, char mode) override { O::notifyPostReopenObservers(d, mode); }
    void dispatchPreSaveObservers(tgDMData* d) override { O::notifyPreSaveObservers(d); }
    void dispatchPostSaveObservers(tgDMData* d, int outcome) override { O::notifyPostSaveObservers(d, outcome); }
};

// Forwards every event to the dispatcher installed first only.
template <>
class tgMixedObserverDispatcher<tgDMData, tgcOwnObserverKind>
    : public tgMixedObserverDispatcherBase<tgDMData, tgMixedObserverDispatcher<tgDMData, tgcOwnObserverKind>> {
public:
    void dispatchFirstOpenObservers(tgDMData* d) override { target()->dispatchFirstOpenObservers(d); }
    void dispatchPurgeObservers(tgDMData* d) override { target()->dispatchPurgeObservers(d); }
    void dispatchTruncateObservers(tgDMData* d) override { target()->dispatchTruncateObservers(d); }
    void dispatchPreReopenObservers(tgDMData* d, char mode) override { target()->dispatchPreReopenObservers(d, mode); }
    void dispatchPostReopenObservers(tgDMData* d, char mode) override
    {
        target()->dispatchPostReopenObservers(d, mode);
    }
    void dispatchPreSaveObservers(tgDMData* d) override { target()->dispatchPreSaveObservers(d); }
    void dispatchPostSaveObservers(tgDMData* d, int outcome) override
    {
        target()->dispatchPostSaveObservers(d, outcome);
    }

private:
    static D* target() { return getInstalled(0); }
};

typedef tgMixedObserverDispatcher<tgDMData> tgMixedDMDataObserverDispatcher;

}  // namespace Tesselgrid_4
