// The base of every observer, and the process-wide registration lists that
// observers join by being constructed and leave by being destroyed.
//
// A list is threaded through the observers themselves (each list an observer
// joins has a link node inside the observer), so registering and removing
// allocate nothing. Lists are ordered by ascending unsigned priority; a new
// observer goes behind those of equal priority.
//
// Every library and plug-in that observes a type must see the same list and
// the same dispatcher slot, also when the templates are instantiated in
// several shared objects (possibly with hidden visibility). So the heads are
// never template statics: they live in libtgBase, in a registry keyed by the
// mangled name of the class that owns the list; the templates cache the
// address of their entry.
//
// A walk (tgObserverWalk) reads each observer's successor only after the
// observer's callback has returned, so callbacks may enable, disable,
// construct and destroy observers of the list they are called from. Every
// running walk of the calling thread is known to the lists, so that an
// observer destroyed inside its own callback moves the walk on to its
// successor instead of leaving it on freed memory.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgObject;

// Cancelling a thread unwinds its stack with an exception that must reach
// the thread's start: a catch-all around a callback that swallowed it would
// end the process. Every catch-all around a callback calls this first; it
// throws the cancellation on and returns for any other exception.
__attribute__((visibility("default"))) void tgPassThreadCancel();

class __attribute__((visibility("default"))) tgBaseObserver {
public:
    virtual ~tgBaseObserver();

    void enable(int on) { enabled = on; }
    int isEnabled() const { return enabled; }
    tgUInt4 getPriority() const { return priority; }

protected:
    tgBaseObserver(tgUInt4 priority, int enabled) : enabled(enabled), priority(priority) {}
    tgBaseObserver(const tgBaseObserver&) = delete;
    tgBaseObserver& operator=(const tgBaseObserver&) = delete;

private:
    tgInt4 enabled;
    tgUInt4 priority;
};

// The link an observer keeps for one list it has joined.
struct tgObserverNode {
    tgObserverNode* next = nullptr;
    tgBaseObserver* owner = nullptr;
};

// One registration list.
class __attribute__((visibility("default"))) tgObserverList {
public:
    tgObserverList() : head(nullptr) {}
    tgObserverList(const tgObserverList&) = delete;
    tgObserverList& operator=(const tgObserverList&) = delete;

    // Links node (whose owner is set) by its owner's priority.
    void insert(tgObserverNode* node);
    // Unlinks node; a node not in the list changes nothing. Running walks of
    // this thread that stand on node continue with its successor.
    void remove(tgObserverNode* node);

    bool isEmpty() const { return head == nullptr; }
    tgObserverNode* getHead() const { return head; }
    tgUInt4 getCount() const;

    // The list of a registration key (the mangled name of the class that owns
    // it), made empty on first request; one per process.
    static tgObserverList& get(const char* key);

private:
    tgObserverNode* head;
};

// Walks one list in order; next() returns each observer in turn (null at the
// end), reading the successor only when asked. A walk made with
// successorFirst takes each observer's successor as soon as it returns the
// observer, so that observers joining the list directly behind it during its
// callback are not called in this walk; a taken successor that leaves the
// list meanwhile is passed over as well.
class __attribute__((visibility("default"))) tgObserverWalk {
public:
    explicit tgObserverWalk(tgObserverList& list, bool successorFirst = false);
    ~tgObserverWalk();
    tgObserverWalk(const tgObserverWalk&) = delete;
    tgObserverWalk& operator=(const tgObserverWalk&) = delete;

    tgBaseObserver* next();

private:
    friend class tgObserverList;
    tgObserverList& list;
    tgObserverNode* current;
    // current was unlinked during its callback: continue at resume.
    tgObserverNode* resume;
    bool started;
    bool currentRemoved;
    bool successorFirst;
    tgObserverWalk* outer;
};

// The parts of the notify walks that need the database: the time stamp
// remembered before the first observer and the check after each callback.
class __attribute__((visibility("default"))) tgObserverWalkPvt {
public:
    // The object's database, null for a null object.
    static tgDatabase* getDatabase(const tgObject* object);
    static tgUInt4 getTimeStamp(const tgDatabase* db);
    // The database is undoing or redoing and its time stamp moved away from
    // the remembered one.
    static bool changedInUndo(const tgDatabase* db, tgUInt4 stamp);
    // tgObserverPolicyMgr::enforceExceptionPolicy(observer, name, object, 1)
    // and enforceUndoPolicy, for the walks below.
    static void exceptionPolicy(const tgBaseObserver* observer, const char* name, const tgObject* object);
    static void undoPolicy(const tgBaseObserver* observer, const char* name, const tgObject* object);
};

// The generic notify walk of the observer templates. Calls call(observer)
// for every enabled observer of list in order; an exception from a callback
// goes to the exception policy; when checkDb is set and object is not null,
// a change of the object's database during undo or redo goes to the undo
// policy.
template <class O, class F>
void tgNotifyObservers(tgObserverList& list, const tgObject* object, bool checkDb, const char* name, F call);

template <class O, class F>
void tgNotifyObservers(tgObserverList& list, const tgObject* object, bool checkDb, const char* name, F call)
{
    tgDatabase* db = nullptr;
    tgUInt4 stamp = 0;
    if (checkDb && object) {
        db = tgObserverWalkPvt::getDatabase(object);
        if (db)
            stamp = tgObserverWalkPvt::getTimeStamp(db);
    }
    tgObserverWalk walk(list);
    while (tgBaseObserver* obs = walk.next()) {
        if (!obs->isEnabled())
            continue;
        try {
            call(static_cast<O*>(obs));
        } catch (...) {
            tgPassThreadCancel();
            tgObserverWalkPvt::exceptionPolicy(obs, name, object);
        }
        if (db && tgObserverWalkPvt::changedInUndo(db, stamp))
            tgObserverWalkPvt::undoPolicy(obs, name, object);
    }
}

}  // namespace Tesselgrid_4
