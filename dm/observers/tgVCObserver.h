// Observers of version control: told when a version-control plug-in is
// loaded and of every message a version-control plug-in sends about an
// operation on a library-management object; the answer goes back to the
// plug-in. Exceptions of callbacks are not caught: they end the
// notification and reach whoever raised it.
#pragma once
#include "tgDMObserverBase.h"
#include "tgObserverCollection.h"
#include "tgVCEnums.h"

namespace Tesselgrid_4 {

class tgDMObject;
class tgString;

class __attribute__((visibility("default"))) tgVCObserver : public tgDMListObserver<tgVCObserver> {
public:
    tgVCObserver(tgUInt4 priority = 0, int enabled = 1) : tgDMListObserver(priority, enabled) {}

    virtual void onVCPlugInLoad(const tgString& /*name*/) {}
    virtual tgVCObserverResult onVCMessageOut(const tgString& /*name*/, tgDMObject* /*object*/,
                                              tgVCOperation /*operation*/, tgVCMessageType /*type*/,
                                              const tgString& /*message*/)
    {
        return tgcOkVCObserverResult;
    }

    static void invokeVCPlugInLoad(const tgString& name);
    // Ok unless an enabled observer answers otherwise: the first answer
    // other than Ok is the result; every enabled observer is called.
    static tgVCObserverResult invokeVCMessageOut(const tgString& name, tgDMObject* object, tgVCOperation operation,
                                                 tgVCMessageType type, const tgString& message);
};

// A snapshot of the registered version-control observers.
class __attribute__((visibility("default"))) tgVCObserverCollection : public tgObserverCollectionBase {
public:
    tgVCObserverCollection();
    tgVCObserverCollection(const tgVCObserverCollection& other);
    tgVCObserverCollection& operator=(const tgVCObserverCollection& other);
    ~tgVCObserverCollection() override;
};

class __attribute__((visibility("default"))) tgVCObserverIter : public tgObserverIterBase {
public:
    explicit tgVCObserverIter(const tgVCObserverCollection& c);
    tgVCObserverIter(const tgVCObserverIter& other);
    tgVCObserverIter& operator=(const tgVCObserverIter& other);
    ~tgVCObserverIter() override;
};

}  // namespace Tesselgrid_4
