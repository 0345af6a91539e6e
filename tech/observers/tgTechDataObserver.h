// The library-internal channel through which a technology database tells
// its dependants (above all open designs) that the graph of its references
// was bound or unbound, and that a library was attached to or detached from
// it. Listeners derive from the class and register by construction; every
// enabled listener is called in ascending priority, and an exception of a
// listener leaves the walk.
#pragma once
#include "tgBaseObserver.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLibData;
class tgTechData;

class __attribute__((visibility("default"))) tgTechDataObserver : public tgBaseObserver {
public:
    tgTechDataObserver(tgUInt4 priority, int enabled);
    ~tgTechDataObserver() override;
    tgTechDataObserver(const tgTechDataObserver&) = delete;
    tgTechDataObserver& operator=(const tgTechDataObserver&) = delete;

    virtual void onGraphUpdateBind(tgTechData*) {}
    virtual void onGraphUpdateUnbind(tgTechData*) {}
    virtual void onAttach(tgLibData*) {}
    virtual void onDetach(tgLibData*) {}

    static void notifyGraphUpdateBindObservers(tgTechData* tech);
    static void notifyGraphUpdateUnbindObservers(tgTechData* tech);
    static void notifyAttachObservers(tgLibData* lib);
    static void notifyDetachObservers(tgLibData* lib);

private:
    tgObserverNode node;
};

}  // namespace Tesselgrid_4
