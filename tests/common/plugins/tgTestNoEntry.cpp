// A library without the getClassObject entry.
#include "TestComponents.h"

TG_TEST_LIVE_OBJECTS(tgTestNoEntry)
