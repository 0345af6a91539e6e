// A library whose component's compatibility check throws.
#include "TestComponents.h"

namespace {
constexpr char name[] = "TestThrows";
tgCommon::Factory<TestCompatComponent<name, 1>> factory("TestThrows");
}  // namespace

TG_DEFINE_GET_CLASS_OBJECT()
TG_TEST_LIVE_OBJECTS(tgTestThrows)
