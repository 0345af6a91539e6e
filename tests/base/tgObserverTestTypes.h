// Observed types of the observer tests: an object kind, a definition kind and
// an application-definition kind that exist only here (their handles are
// handles of the test database's items), and an observer that records calls.
#pragma once

#include <string>
#include <vector>

#include "tgObserver.h"
#include "tgObserverDispatcher.h"

namespace tgTest {

class tgTestThing;
class tgTestDef;
class tgTestAppDef;
enum tgTestThingModTypeEnum : int { tgcTestNameMod = 2, tgcTestValueMod = 3 };

}  // namespace tgTest

namespace Tesselgrid_4 {

template <>
struct tgObserverTraits<tgTest::tgTestThing> {
    static constexpr tgObserverKindEnum kind = tgcObjectObserverKind;
    typedef tgTest::tgTestThingModTypeEnum modType;
};
template <>
struct tgObserverTraits<tgTest::tgTestDef> {
    static constexpr tgObserverKindEnum kind = tgcDefObserverKind;
};
template <>
struct tgObserverTraits<tgTest::tgTestAppDef> {
    static constexpr tgObserverKindEnum kind = tgcAppDefObserverKind;
};

}  // namespace Tesselgrid_4

namespace tgTest {

using namespace Tesselgrid_4;

typedef tgStdObserver<tgTestThing, tgTestThingModTypeEnum> ThingStdObserver;
typedef tgVersionedObserver<tgTestThing, 1u> Thing1Observer;

// Records "<name>:<callback>" of every call into a shared log.
class ThingRecorder : public Thing1Observer {
public:
    ThingRecorder(std::vector<std::string>& log, std::string name, tgUInt4 priority, int enabled = 1)
        : Thing1Observer(priority, enabled), log(log), name(std::move(name))
    {
    }
    void onPostCreate(tgTestThing*) override { rec("postCreate"); }
    void onPreDestroy(tgTestThing*) override { rec("preDestroy"); }
    void onPreModify(tgTestThing*, tgTestThingModTypeEnum m) override { rec("preModify" + std::to_string(m)); }
    void onPostModify(tgTestThing*, tgTestThingModTypeEnum m) override { rec("postModify" + std::to_string(m)); }
    void onBeginCreate(tgObject*, unsigned ts) override { rec("beginCreate" + std::to_string(ts)); }
    void onEndCreate(tgTestThing*, unsigned ts) override { rec("endCreate" + std::to_string(ts)); }
    void onBeginDestroy(tgTestThing*, unsigned ts) override { rec("beginDestroy" + std::to_string(ts)); }
    void onEndDestroy(tgObject*, unsigned ts) override { rec("endDestroy" + std::to_string(ts)); }
    void rec(const std::string& what) { log.push_back(name + ":" + what); }

    std::vector<std::string>& log;
    std::string name;
};

// A generation-0 observer (the standard list only).
class ThingStdRecorder : public ThingStdObserver {
public:
    ThingStdRecorder(std::vector<std::string>& log, std::string name, tgUInt4 priority, int enabled = 1)
        : ThingStdObserver(priority, enabled), log(log), name(std::move(name))
    {
    }
    void onPostCreate(tgTestThing*) override { log.push_back(name + ":postCreate"); }
    void onPostModify(tgTestThing*, tgTestThingModTypeEnum) override { log.push_back(name + ":postModify"); }
    void onPreModify(tgTestThing*, tgTestThingModTypeEnum) override { log.push_back(name + ":preModify"); }
    std::vector<std::string>& log;
    std::string name;
};

}  // namespace tgTest
