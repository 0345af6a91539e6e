// The entries of the plug-in library: its class factories, entered in the
// process-wide factory list when the library is loaded (so that the plug-in
// manager finds them through getClassObject), and tgDMTurboInit, which
// registers them with the plug-in manager directly.
#include "FactoryBase.h"
#include "tgDMTurboLibServer.h"
#include "tgDMTurboPlugIn.h"
#include "tgPlugInMgr.h"

namespace tgDMTurbo {

namespace {

// Hands out the process's one manager.
class LibServerMgrFactory : public tgCommon::FactoryBase {
public:
    explicit LibServerMgrFactory(const char* name) { insertFactory(name, this); }
    ~LibServerMgrFactory() override { eraseFactory(this); }

    Status createInstance(tgCommon::IBase*, const tgCommon::Guid& iid, void** out) override
    {
        return LibServerMgr::get().queryInterface(iid, out);
    }
};

tgCommon::Factory<PlugIn> plugInFactory(PlugIn::getPlugInName());
LibServerMgrFactory libServerMgrFactory("tgDMTurboLibServerMgr");

}  // namespace

}  // namespace tgDMTurbo

TG_DEFINE_GET_CLASS_OBJECT()

extern "C" __attribute__((visibility("default"))) void tgDMTurboInit()
{
    tgCommon::tgPlugInMgr::registerFactory(tgDMTurbo::PlugIn::getPlugInName(), &tgDMTurbo::plugInFactory);
    tgCommon::tgPlugInMgr::registerFactory("tgDMTurboLibServerMgr", &tgDMTurbo::libServerMgrFactory);
}
