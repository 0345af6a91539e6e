#include "tgObsTestLib.h"

#include "tgObserverTestTypes.h"

using namespace tgTest;

namespace {

class Counter : public ThingStdObserver {
public:
    explicit Counter(int* calls) : ThingStdObserver(0, 1), calls(calls) {}
    void onPostCreate(tgTestThing*) override { ++*calls; }
    int* calls;
};

}  // namespace

#define TG_CAT2(a, b) a##b
#define TG_CAT(a, b) TG_CAT2(a, b)
#define TG_ENTRY(name) TG_CAT(TG_CAT(tgObsTestLib, TG_OBS_TEST_LIB), name)

extern "C" {

void* TG_ENTRY(Slot)()
{
    return tgObserverDispatcher<tgTestThing>::ptr();
}

void* TG_ENTRY(List)()
{
    return &ThingStdObserver::first();
}

void* TG_ENTRY(Versioned)()
{
    return static_cast<tgObserverDispatcher<tgTestThing>*>(
        tgObserver2DispatcherBase<tgTestThing, Thing1Observer>::init());
}

void TG_ENTRY(Install)(unsigned revision)
{
    tgObserverDispatcher<tgTestThing>::init(revision);
}

void TG_ENTRY(InstallDef)(unsigned revision)
{
    tgObserverDispatcher<tgTestDef>::init(revision);
}

unsigned TG_ENTRY(NumInstalledDef)()
{
    return tgObserverDispatcher<tgTestDef>::getNumInstalled();
}

void TG_ENTRY(Notify)()
{
    ThingStdObserver::notifyPostCreateObservers(nullptr);
}

void* TG_ENTRY(MakeObserver)(int* calls)
{
    return new Counter(calls);
}

void TG_ENTRY(DeleteObserver)(void* obs)
{
    delete static_cast<Counter*>(obs);
}
}
