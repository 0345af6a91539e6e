// Observers of whole designs: open (begin, first open, end), purge (begin,
// purge, end), reopen, truncate, save, save-as and design-level changes.
//
// Three observer classes, each with a process-wide list of its own:
// tgObserver<tgDesign> (the events of components initialised below product
// revision 22), tgVersionedObserver<tgDesign, 0u> (the same eleven events,
// for later components) and tgVersionedObserver<tgDesign, 1u>, which joins
// the generation-0 list as well and adds the begin and end events of opens
// and purges. The design container reports each event to the dispatcher in
// the slot tgObserverDispatcher<tgDesign>::ptr(): the plain dispatcher walks
// the plain list, the versioned one the two versioned lists, and the mixed
// dispatcher (when components on both sides of 22 are initialised) forwards
// to each installed dispatcher in installation order.
//
// While the observers of most events run, the design's database is marked
// as notifying, so that a purge requested from a callback is refused (base
// error 261) and reported to the purge-in-notification policy; whatever else
// a callback throws goes to the exception policy, and a change of the
// design while it is being undone or redone to the undo policy.
#pragma once

#include "tgBaseObserver.h"
#include "tgObserver.h"
#include "tgObserverDispatcher.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDesign;
class tgLib;
class tgObject;
class tgScalarName;
enum tgDesignModTypeEnum : int;

template <>
struct tgObserverTraits<tgDesign> {
    static constexpr tgObserverKindEnum kind = tgcOwnObserverKind;
};

// The walk of one design event over one list: how each event is walked is
// a set of the flags below.
class __attribute__((visibility("default"))) tgDesignEventWalk {
public:
    // The object's database is marked as notifying for the walk.
    static constexpr unsigned notifyState = 1;
    // A change of the object's database during undo or redo is reported
    // after each callback.
    static constexpr unsigned undoCheck = 2;
    // A throw goes to the any-exception policy (a refused purge to the
    // purge-in-notification policy), else to the exception policy.
    static constexpr unsigned anyException = 4;
    // Each observer's successor is taken before its callback.
    static constexpr unsigned successorFirst = 8;
    // A throw is first told to the observers of exceptions from observers,
    // when there are any, and then does not end the process.
    static constexpr unsigned tellExceptionObservers = 16;

    typedef void (*Call)(tgBaseObserver* observer, void* context);

    static void walk(tgObserverList& list, const tgObject* object, unsigned how, const char* name, Call call,
                     void* context);

    template <class O, class F>
    static void walk(tgObserverList& list, const tgObject* object, unsigned how, const char* name, F call)
    {
        walk(
            list, object, how, name, [](tgBaseObserver* o, void* c) { (*static_cast<F*>(c))(static_cast<O*>(o)); },
            &call);
    }
};

// The eleven events of the plain and the generation-0 observers, on the list
// of class Self. TellOnPurge: a throwing onPurge is told to the observers of
// exceptions from observers (the generation-0 list only).
template <class Self, bool TellOnPurge>
class tgDesignObserverBase : public tgBaseObserver {
public:
    ~tgDesignObserverBase() override { first().remove(&node); }

    virtual void onFirstOpen(tgDesign*) {}
    virtual void onPurge(tgDesign*) {}
    // The mode is the new one.
    virtual void onPreReopen(tgDesign*, char) {}
    // The mode is the previous one.
    virtual void onPostReopen(tgDesign*, char) {}
    virtual void onTruncate(tgDesign*) {}
    virtual void onPreSave(tgDesign*) {}
    // 1 when the save succeeded, 0 when it failed.
    virtual void onPostSave(tgDesign*, int) {}
    // The library, cell and view names saved to.
    virtual void onPreSaveAs(tgDesign*, const tgScalarName&, const tgScalarName&, const tgScalarName&) {}
    virtual void onPostSaveAs(tgDesign*, const tgScalarName&, const tgScalarName&, const tgScalarName&, int) {}
    virtual void onPreModify(tgDesign*, tgDesignModTypeEnum) {}
    virtual void onPostModify(tgDesign*, tgDesignModTypeEnum) {}

    static tgObserverList& first() { return tgObserverListOf<Self>(); }

    static void notifyFirstOpenObservers(tgDesign* d)
    {
        walk(d, marked | tgDesignEventWalk::successorFirst, "onFirstOpen",
             [&](tgDesignObserverBase* o) { o->onFirstOpen(d); });
    }
    static void notifyPurgeObservers(tgDesign* d)
    {
        walk(d, tgDesignEventWalk::undoCheck | (TellOnPurge ? tgDesignEventWalk::tellExceptionObservers : 0), "onPurge",
             [&](tgDesignObserverBase* o) { o->onPurge(d); });
    }
    static void notifyPreReopenObservers(tgDesign* d, char mode)
    {
        walk(d, marked, "onPreReopen", [&](tgDesignObserverBase* o) { o->onPreReopen(d, mode); });
    }
    static void notifyPostReopenObservers(tgDesign* d, char mode)
    {
        walk(d, marked, "onPostReopen", [&](tgDesignObserverBase* o) { o->onPostReopen(d, mode); });
    }
    static void notifyTruncateObservers(tgDesign* d)
    {
        walk(d, marked, "onTruncate", [&](tgDesignObserverBase* o) { o->onTruncate(d); });
    }
    static void notifyPreSaveObservers(tgDesign* d)
    {
        walk(d, marked, "onPreSave", [&](tgDesignObserverBase* o) { o->onPreSave(d); });
    }
    static void notifyPostSaveObservers(tgDesign* d, int succeeded)
    {
        walk(d, marked, "onPostSave", [&](tgDesignObserverBase* o) { o->onPostSave(d, succeeded); });
    }
    static void notifyPreSaveAsObservers(tgDesign* d, const tgScalarName& lib, const tgScalarName& cell,
                                         const tgScalarName& view)
    {
        walk(d, marked, "onPreSaveAs", [&](tgDesignObserverBase* o) { o->onPreSaveAs(d, lib, cell, view); });
    }
    static void notifyPostSaveAsObservers(tgDesign* d, const tgScalarName& lib, const tgScalarName& cell,
                                          const tgScalarName& view, int succeeded)
    {
        walk(d, marked, "onPostSaveAs",
             [&](tgDesignObserverBase* o) { o->onPostSaveAs(d, lib, cell, view, succeeded); });
    }
    static void notifyPreModifyObservers(tgDesign* d, tgDesignModTypeEnum modType)
    {
        walk(d, marked, "onPreModify", [&](tgDesignObserverBase* o) { o->onPreModify(d, modType); });
    }
    static void notifyPostModifyObservers(tgDesign* d, tgDesignModTypeEnum modType)
    {
        walk(d, marked, "onPostModify", [&](tgDesignObserverBase* o) { o->onPostModify(d, modType); });
    }

protected:
    tgDesignObserverBase(tgUInt4 priority, int enabled) : tgBaseObserver(priority, enabled)
    {
        node.owner = this;
        first().insert(&node);
    }

    // The events that mark the database and go to the any-exception policy.
    static constexpr unsigned marked =
        tgDesignEventWalk::notifyState | tgDesignEventWalk::undoCheck | tgDesignEventWalk::anyException;

    template <class F>
    static void walk(tgDesign* d, unsigned how, const char* name, F call)
    {
        tgDesignEventWalk::walk<tgDesignObserverBase>(first(), tgObserverObject(d), how, name, call);
    }

private:
    tgObserverNode node;
};

template <>
class __attribute__((visibility("default"))) tgObserver<tgDesign, tgcOwnObserverKind>
    : public tgDesignObserverBase<tgObserver<tgDesign, tgcOwnObserverKind>, false> {
public:
    tgObserver(tgUInt4 priority = 0, int enabled = 1) : tgDesignObserverBase(priority, enabled) {}
};

template <>
class __attribute__((visibility("default"))) tgVersionedObserver<tgDesign, 0u, tgcOwnObserverKind>
    : public tgDesignObserverBase<tgVersionedObserver<tgDesign, 0u, tgcOwnObserverKind>, true> {
public:
    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1) : tgDesignObserverBase(priority, enabled) {}
};

template <>
class __attribute__((visibility("default")))
tgVersionedObserver<tgDesign, 1u, tgcOwnObserverKind> : public tgVersionedObserver<tgDesign, 0u, tgcOwnObserverKind> {
public:
    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1);
    ~tgVersionedObserver() override;

    // The number is a time stamp taken when the open began: the design's
    // own when it is open already, else that of the library's data.
    virtual void onBeginOpen(tgLib*, unsigned) {}
    virtual void onEndOpen(tgDesign*, unsigned) {}
    // The number is the design's time stamp when the purge began.
    virtual void onBeginPurge(tgDesign*, unsigned) {}
    virtual void onEndPurge(tgLib*, unsigned) {}

    // The generation-1 list.
    static tgObserverList& first();

    static void notifyBeginOpenObservers(tgLib* lib, unsigned timeStamp);
    static void notifyEndOpenObservers(tgDesign* design, unsigned timeStamp);
    static void notifyBeginPurgeObservers(tgDesign* design, unsigned timeStamp);
    static void notifyEndPurgeObservers(tgLib* lib, unsigned timeStamp);

private:
    tgObserverNode node1;
};

// The interface of the design dispatcher slot.
template <>
class __attribute__((visibility("default"))) tgObserverDispatcher<tgDesign, tgcOwnObserverKind>
    : public tgObserverDispatcherSlot<tgDesign, tgObserverDispatcher<tgDesign, tgcOwnObserverKind>> {
public:
    virtual void dispatchBeginOpenObservers(tgLib* lib, unsigned timeStamp) = 0;
    virtual void dispatchFirstOpenObservers(tgDesign* design) = 0;
    virtual void dispatchEndOpenObservers(tgDesign* design, unsigned timeStamp) = 0;
    virtual void dispatchBeginPurgeObservers(tgDesign* design, unsigned timeStamp) = 0;
    virtual void dispatchPurgeObservers(tgDesign* design) = 0;
    virtual void dispatchEndPurgeObservers(tgLib* lib, unsigned timeStamp) = 0;
    virtual void dispatchPreReopenObservers(tgDesign* design, char mode) = 0;
    virtual void dispatchPostReopenObservers(tgDesign* design, char mode) = 0;
    virtual void dispatchTruncateObservers(tgDesign* design) = 0;
    virtual void dispatchPreSaveObservers(tgDesign* design) = 0;
    virtual void dispatchPostSaveObservers(tgDesign* design, int succeeded) = 0;
    virtual void dispatchPreSaveAsObservers(tgDesign* design, const tgScalarName& lib, const tgScalarName& cell,
                                            const tgScalarName& view) = 0;
    virtual void dispatchPostSaveAsObservers(tgDesign* design, const tgScalarName& lib, const tgScalarName& cell,
                                             const tgScalarName& view, int succeeded) = 0;
    virtual void dispatchPreModifyObservers(tgDesign* design, tgDesignModTypeEnum modType) = 0;
    virtual void dispatchPostModifyObservers(tgDesign* design, tgDesignModTypeEnum modType) = 0;

    // Installs the plain dispatcher below product revision 22, the versioned
    // one from 22 on (a mixed dispatcher where another one is installed).
    static void init(unsigned revision);

protected:
    ~tgObserverDispatcher() = default;
};

// The dispatcher of observer class O: its eleven events go to O's notify
// operations, the begin and end events to nobody.
template <class O>
class tgDesignObserverDispatcher : public tgObserverDispatcher<tgDesign> {
public:
    static tgDesignObserverDispatcher* init()
    {
        return tgObserverDispatcherInstance<tgDesign, tgDesignObserverDispatcher>();
    }

    void dispatchBeginOpenObservers(tgLib*, unsigned) override {}
    void dispatchFirstOpenObservers(tgDesign* d) override { O::notifyFirstOpenObservers(d); }
    void dispatchEndOpenObservers(tgDesign*, unsigned) override {}
    void dispatchBeginPurgeObservers(tgDesign*, unsigned) override {}
    void dispatchPurgeObservers(tgDesign* d) override { O::notifyPurgeObservers(d); }
    void dispatchEndPurgeObservers(tgLib*, unsigned) override {}
    void dispatchPreReopenObservers(tgDesign* d, char mode) override { O::notifyPreReopenObservers(d, mode); }
    void dispatchPostReopenObservers(tgDesign* d, char mode) override { O::notifyPostReopenObservers(d, mode); }
    void dispatchTruncateObservers(tgDesign* d) override { O::notifyTruncateObservers(d); }
    void dispatchPreSaveObservers(tgDesign* d) override { O::notifyPreSaveObservers(d); }
    void dispatchPostSaveObservers(tgDesign* d, int succeeded) override { O::notifyPostSaveObservers(d, succeeded); }
    void dispatchPreSaveAsObservers(tgDesign* d, const tgScalarName& lib, const tgScalarName& cell,
                                    const tgScalarName& view) override
    {
        O::notifyPreSaveAsObservers(d, lib, cell, view);
    }
    void dispatchPostSaveAsObservers(tgDesign* d, const tgScalarName& lib, const tgScalarName& cell,
                                     const tgScalarName& view, int succeeded) override
    {
        O::notifyPostSaveAsObservers(d, lib, cell, view, succeeded);
    }
    void dispatchPreModifyObservers(tgDesign* d, tgDesignModTypeEnum m) override { O::notifyPreModifyObservers(d, m); }
    void dispatchPostModifyObservers(tgDesign* d, tgDesignModTypeEnum m) override
    {
        O::notifyPostModifyObservers(d, m);
    }
};

// The dispatcher of a generation-1 observer class O: the begin and end
// events go to O's own list as well.
template <class O>
class tgDesignObserver2DispatcherBase : public tgDesignObserverDispatcher<O> {
public:
    static tgDesignObserver2DispatcherBase* init()
    {
        return tgObserverDispatcherInstance<tgDesign, tgDesignObserver2DispatcherBase>();
    }

    void dispatchBeginOpenObservers(tgLib* lib, unsigned ts) override { O::notifyBeginOpenObservers(lib, ts); }
    void dispatchEndOpenObservers(tgDesign* d, unsigned ts) override { O::notifyEndOpenObservers(d, ts); }
    void dispatchBeginPurgeObservers(tgDesign* d, unsigned ts) override { O::notifyBeginPurgeObservers(d, ts); }
    void dispatchEndPurgeObservers(tgLib* lib, unsigned ts) override { O::notifyEndPurgeObservers(lib, ts); }
};

typedef tgDesignObserverDispatcher<tgObserver<tgDesign>> tgPlainDesignObserverDispatcher;
typedef tgDesignObserver2DispatcherBase<tgVersionedObserver<tgDesign, 1u>> tgVersionedDesignObserverDispatcher;

// Forwards every event to each installed dispatcher in installation order.
template <>
class __attribute__((visibility("default"))) tgMixedObserverDispatcher<tgDesign, tgcOwnObserverKind>
    : public tgMixedObserverDispatcherBase<tgDesign, tgMixedObserverDispatcher<tgDesign, tgcOwnObserverKind>> {
public:
    void dispatchBeginOpenObservers(tgLib* lib, unsigned timeStamp) override;
    void dispatchFirstOpenObservers(tgDesign* design) override;
    void dispatchEndOpenObservers(tgDesign* design, unsigned timeStamp) override;
    void dispatchBeginPurgeObservers(tgDesign* design, unsigned timeStamp) override;
    void dispatchPurgeObservers(tgDesign* design) override;
    void dispatchEndPurgeObservers(tgLib* lib, unsigned timeStamp) override;
    void dispatchPreReopenObservers(tgDesign* design, char mode) override;
    void dispatchPostReopenObservers(tgDesign* design, char mode) override;
    void dispatchTruncateObservers(tgDesign* design) override;
    void dispatchPreSaveObservers(tgDesign* design) override;
    void dispatchPostSaveObservers(tgDesign* design, int succeeded) override;
    void dispatchPreSaveAsObservers(tgDesign* design, const tgScalarName& lib, const tgScalarName& cell,
                                    const tgScalarName& view) override;
    void dispatchPostSaveAsObservers(tgDesign* design, const tgScalarName& lib, const tgScalarName& cell,
                                     const tgScalarName& view, int succeeded) override;
    void dispatchPreModifyObservers(tgDesign* design, tgDesignModTypeEnum modType) override;
    void dispatchPostModifyObservers(tgDesign* design, tgDesignModTypeEnum modType) override;
};

typedef tgMixedObserverDispatcher<tgDesign> tgMixedDesignObserverDispatcher;

}  // namespace Tesselgrid_4
