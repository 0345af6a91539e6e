// A library whose getClassObject reports success without handing out a
// factory.
#include "TestComponents.h"

extern "C" __attribute__((visibility("default"))) tgCommon::IBase::Status
getClassObject(const char*, const tgCommon::Guid&, void**)
{
    return tgCommon::IBase::cOK;
}

TG_TEST_LIVE_OBJECTS(tgTestNoFactory)
