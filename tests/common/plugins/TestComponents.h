#pragma once

#include "FactoryBase.h"
#include "IException.h"
#include "PlugInBase.h"
#include "TestPlugIn.h"

// Building blocks of the test plug-in libraries; each library compiles its
// own copy, so the live counter is per library.
namespace {

int s_live = 0;

// A plain component naming its class.
template <const char* Name>
class TestComponent : public tgCommon::PlugInBase<ITestComponent> {
public:
    TestComponent() { ++s_live; }
    ~TestComponent() override { --s_live; }
    const char* className() const override { return Name; }
};

// A component that also offers the compatibility interface; Mode 0 refuses,
// Mode 1 throws an exception with id 7 and text "m".
class TestCompatError : public tgCommon::IException {
public:
    uint32_t getMsgId() const override { return 7; }
    const char* getMsg() const override { return "m"; }
};

template <const char* Name, int Mode>
class TestCompatComponent : public tgCommon::PlugInBase<ITestComponent>, public tgCommon::ICompatibility {
public:
    TestCompatComponent() { ++s_live; }
    ~TestCompatComponent() override { --s_live; }
    const char* className() const override { return Name; }

    tgCommon::IBase::Status queryInterface(const tgCommon::Guid& iid, void** out) override
    {
        if (iid == tgCommon::IID_ICompatibility) {
            *out = static_cast<tgCommon::ICompatibility*>(this);
            addRef();
            return cOK;
        }
        return PlugInBase<ITestComponent>::queryInterface(iid, out);
    }
    uint64_t addRef() override { return PlugInBase<ITestComponent>::addRef(); }
    uint64_t release() override { return PlugInBase<ITestComponent>::release(); }
    uint64_t getRefCount() override { return 1; }

    bool validate() override
    {
        if (Mode == 1)
            throw TestCompatError();
        return false;
    }
};

}  // namespace

#define TG_TEST_LIVE_OBJECTS(lib) \
    extern "C" __attribute__((visibility("default"))) int lib##LiveObjects() { return s_live; }
