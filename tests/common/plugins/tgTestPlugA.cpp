// A normal plug-in library: two classes served from the factory map.
#include "TestComponents.h"

namespace {
constexpr char nameA[] = "TestA";
constexpr char nameC[] = "TestC";
tgCommon::Factory<TestComponent<nameA>> factoryA("TestA");
tgCommon::Factory<TestComponent<nameC>> factoryC("TestC");
}  // namespace

TG_DEFINE_GET_CLASS_OBJECT()
TG_TEST_LIVE_OBJECTS(tgTestPlugA)
