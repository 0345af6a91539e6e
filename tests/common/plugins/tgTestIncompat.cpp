// A library whose component refuses the running libraries.
#include "TestComponents.h"

namespace {
constexpr char name[] = "TestIncompat";
tgCommon::Factory<TestCompatComponent<name, 0>> factory("TestIncompat");
}  // namespace

TG_DEFINE_GET_CLASS_OBJECT()
TG_TEST_LIVE_OBJECTS(tgTestIncompat)
