#include "tgBaseObserver.h"

#include <cxxabi.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "tgDatabase.h"
#include "tgObject.h"
#include "tgObserverPolicyMgr.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

namespace {

// The running walks of this thread, innermost first.
thread_local tgObserverWalk* tl_walks = nullptr;

struct ListRegistry {
    std::mutex lock;
    std::map<std::string, std::unique_ptr<tgObserverList>> lists;
};

ListRegistry& listRegistry()
{
    // Never destroyed: observers with static storage may leave their lists
    // while the process ends.
    static ListRegistry* r = new ListRegistry;
    return *r;
}

}  // namespace

// The cancellation is caught by reference only to be thrown on: the
// unwinder hands no object to bind, which the null check would report.
__attribute__((no_sanitize("null"))) void tgPassThreadCancel()
{
    try {
        throw;
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
    }
}

tgBaseObserver::~tgBaseObserver() {}

void tgObserverList::insert(tgObserverNode* node)
{
    tgUInt4 prio = node->owner->getPriority();
    if (!head || head->owner->getPriority() > prio) {
        node->next = head;
        head = node;
        return;
    }
    tgObserverNode* at = head;
    while (at->next && at->next->owner->getPriority() <= prio)
        at = at->next;
    node->next = at->next;
    at->next = node;
}

void tgObserverList::remove(tgObserverNode* node)
{
    if (!head)
        return;
    if (head == node) {
        head = node->next;
    } else {
        tgObserverNode* at = head;
        while (at->next && at->next != node)
            at = at->next;
        if (!at->next)
            return;
        at->next = node->next;
    }
    for (tgObserverWalk* w = tl_walks; w; w = w->outer) {
        if (&w->list != this)
            continue;
        if (!w->currentRemoved && w->started && w->current == node) {
            w->currentRemoved = true;
            w->resume = node->next;
        } else if (w->currentRemoved && w->resume == node) {
            w->resume = node->next;
        }
    }
    node->next = nullptr;
}

tgUInt4 tgObserverList::getCount() const
{
    tgUInt4 n = 0;
    for (tgObserverNode* at = head; at; at = at->next)
        n++;
    return n;
}

tgObserverList& tgObserverList::get(const char* key)
{
    ListRegistry& r = listRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    std::unique_ptr<tgObserverList>& l = r.lists[key];
    if (!l)
        l.reset(new tgObserverList);
    return *l;
}

tgObserverWalk::tgObserverWalk(tgObserverList& list, bool successorFirst)
    : list(list), current(nullptr), resume(nullptr), started(false), currentRemoved(false),
      successorFirst(successorFirst), outer(tl_walks)
{
    tl_walks = this;
}

tgObserverWalk::~tgObserverWalk()
{
    tl_walks = outer;
}

tgBaseObserver* tgObserverWalk::next()
{
    if (!started) {
        started = true;
        current = list.getHead();
    } else if (currentRemoved) {
        currentRemoved = false;
        current = resume;
        resume = nullptr;
    } else if (current) {
        current = current->next;
    }
    // The successor taken now is where the walk resumes, as if the observer
    // had left the list; remove() moves it on when it leaves itself.
    if (successorFirst && current) {
        currentRemoved = true;
        resume = current->next;
    }
    return current ? current->owner : nullptr;
}

tgDatabase* tgObserverWalkPvt::getDatabase(const tgObject* object)
{
    return object ? object->getPageDatabase() : nullptr;
}

tgUInt4 tgObserverWalkPvt::getTimeStamp(const tgDatabase* db)
{
    return db->getTimeStamp();
}

bool tgObserverWalkPvt::changedInUndo(const tgDatabase* db, tgUInt4 stamp)
{
    tgUndoMgr* mgr = db->getUndoMgr();
    return mgr && mgr->isInUndo() && db->getTimeStamp() != stamp;
}

void tgObserverWalkPvt::exceptionPolicy(const tgBaseObserver* observer, const char* name, const tgObject* object)
{
    tgObserverPolicyMgr::enforceExceptionPolicy(observer, name, object, 1);
}

void tgObserverWalkPvt::undoPolicy(const tgBaseObserver* observer, const char* name, const tgObject* object)
{
    tgObserverPolicyMgr::enforceUndoPolicy(observer, name, object);
}

}  // namespace Tesselgrid_4
