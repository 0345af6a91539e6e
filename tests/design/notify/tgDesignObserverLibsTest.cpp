// Components that carry their own instances of the design observer
// templates (shared libraries built with hidden visibility, one linked, one
// loaded later with dlopen) share one slot, one list and one mixed
// dispatcher's array per kind with the design library.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

#include "observerlibs/tgDesignObsLib.h"
#include "tgDesignObservers.h"
#include "tgDesignTestDB.h"

using namespace tgDesignTest;

namespace {

template <class F>
F entry(void* lib, const char* name)
{
    return reinterpret_cast<F>(dlsym(lib, name));
}

void loadAfterStartUp()
{
    tgInitDesignObservers(520);
    typedef tgObserverDispatcher<tgShape> D;
    // The linked library sees the design library's statics.
    bool ok = tgDesignObsLibASlot() == &D::slot() &&
              tgDesignObsLibAList() == &tgStdObserver<tgShape, tgShapeModTypeEnum>::first() &&
              tgDesignObsLibAArray() == &D::slot().dispArray && tgDesignObsLibAOrdinary() == D::ptr();

    // So does one loaded now, which installs a dispatcher of its own.
    void* b = dlopen(TG_DESIGN_OBS_LIB_B, RTLD_NOW | RTLD_LOCAL);
    if (!b)
        std::exit(2);
    ok = ok && entry<void* (*)()>(b, "tgDesignObsLibBSlot")() == &D::slot() &&
         entry<void* (*)()>(b, "tgDesignObsLibBList")() == &tgStdObserver<tgShape, tgShapeModTypeEnum>::first() &&
         entry<void* (*)()>(b, "tgDesignObsLibBArray")() == &D::slot().dispArray &&
         entry<void* (*)()>(b, "tgDesignObsLibBOrdinary")() == tgDesignKindDispatcher<tgShape>::init();
    entry<void (*)()>(b, "tgDesignObsLibBInstallForeign")();
    void* foreign = entry<void* (*)()>(b, "tgDesignObsLibBForeign")();
    ok = ok && D::ptr() == tgObserverDispatcherInstance<tgShape, tgMixedObserverDispatcher<tgShape>>() &&
         D::getNumInstalled() == 2 && D::getInstalled(0) == tgDesignKindDispatcher<tgShape>::init() &&
         D::getInstalled(1) == foreign;

    // An observer registered by the loaded library hears the design
    // library's dispatch, and its dispatcher is called too.
    int calls = 0;
    void* obs = entry<void* (*)(int*)>(b, "tgDesignObsLibBMakeObserver")(&calls);
    TestDesignDB db;
    tgUInt4 i = db.single()->create();
    D::ptr()->dispatchPostCreateObservers(db.single(), i);
    ok = ok && calls == 1 && entry<int (*)()>(b, "tgDesignObsLibBForeignCalls")() == 1;
    entry<void (*)(void*)>(b, "tgDesignObsLibBDeleteObserver")(obs);
    ok = ok && tgStdObserver<tgShape, tgShapeModTypeEnum>::first().isEmpty();
    std::exit(ok ? 0 : 1);
}

}  // namespace

TEST(tgDesignObserverLibsTest, OneSetOfSlotsListsAndArraysPerProcess)
{
    EXPECT_EXIT(loadAfterStartUp(), ::testing::ExitedWithCode(0), "");
}
