// A component that observes and dispatches shapes with its own copy of the
// design observer templates: it reports where it finds the slot, the list
// and the mixed dispatcher's array of tgShape, installs a dispatcher of its
// own by the installation rule, and registers an observer.
#include "tgDesignObjectObserver.h"

#define TG_OBS_CAT2(a, b) a##b
#define TG_OBS_CAT(a, b) TG_OBS_CAT2(a, b)
#define TG_OBS_ENTRY(name) TG_OBS_CAT(TG_OBS_CAT(tgDesignObsLib, TG_DESIGN_OBS_LIB), name)

using namespace Tesselgrid_4;

// Named after the library: each library's classes are its own.
#define ForeignDispatcher TG_OBS_CAT(ForeignDispatcher, TG_DESIGN_OBS_LIB)
#define Counter TG_OBS_CAT(Counter, TG_DESIGN_OBS_LIB)

namespace {

// Counts the post-creates it forwards, then serves nobody.
class ForeignDispatcher : public tgObserverDispatcher<tgShape> {
public:
    static void installIt() { install(tgObserverDispatcherInstance<tgShape, ForeignDispatcher>()); }

    void dispatchPostCreateObservers(tgDataTbl*, unsigned) override { calls++; }
    void dispatchPreDestroyObservers(tgDataTbl*, unsigned) override {}
    void dispatchPreModifyObservers(tgDataTbl*, unsigned, tgShapeModTypeEnum, unsigned) override {}
    void dispatchPostModifyObservers(tgDataTbl*, unsigned, tgShapeModTypeEnum, unsigned) override {}
    void dispatchBeginCreateObservers(tgDataTbl*, unsigned, unsigned) override {}
    void dispatchEndCreateObservers(tgDataTbl*, unsigned, unsigned) override {}
    void dispatchBeginDestroyObservers(tgDataTbl*, unsigned, unsigned) override {}
    void dispatchEndDestroyObservers(tgDataTbl*, unsigned, unsigned) override {}
    static int calls;
};
int ForeignDispatcher::calls = 0;

class Counter : public tgVersionedObserver<tgShape, 0u> {
public:
    explicit Counter(int* calls) : calls(calls) {}
    void onPostCreate(tgShape*) override { (*calls)++; }
    int* calls;
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* TG_OBS_ENTRY(Slot)() { return &tgObserverDispatcher<tgShape>::slot(); }
__attribute__((visibility("default"))) void* TG_OBS_ENTRY(List)()
{
    return &tgStdObserver<tgShape, tgShapeModTypeEnum>::first();
}
__attribute__((visibility("default"))) void* TG_OBS_ENTRY(Array)()
{
    return &tgObserverDispatcher<tgShape>::slot().dispArray;
}
__attribute__((visibility("default"))) void* TG_OBS_ENTRY(Ordinary)()
{
    return tgDesignKindDispatcher<tgShape>::init();
}
__attribute__((visibility("default"))) void* TG_OBS_ENTRY(Foreign)()
{
    return static_cast<tgObserverDispatcher<tgShape>*>(tgObserverDispatcherInstance<tgShape, ForeignDispatcher>());
}
__attribute__((visibility("default"))) void TG_OBS_ENTRY(InstallForeign)() { ForeignDispatcher::installIt(); }
__attribute__((visibility("default"))) int TG_OBS_ENTRY(ForeignCalls)() { return ForeignDispatcher::calls; }
__attribute__((visibility("default"))) void* TG_OBS_ENTRY(MakeObserver)(int* calls) { return new Counter(calls); }
__attribute__((visibility("default"))) void TG_OBS_ENTRY(DeleteObserver)(void* obs)
{
    delete static_cast<Counter*>(obs);
}
}
