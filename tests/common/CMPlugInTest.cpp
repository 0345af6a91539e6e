#include <gtest/gtest.h>

#include "ICMPlugInBase.h"
#include "PlugInBase.h"

using namespace tgPlugIn;
using tgCommon::IBase;

namespace {

struct Tracker : tgCommon::PlugInBase<ITracking> {
    void init() override {}
    void getProtocols(Tesselgrid_4::tgCMProtocolArray&) const override {}
    void setProtocol(const Tesselgrid_4::tgCMProtocol&) override {}
    void discardChangeSet(Tesselgrid_4::tgChangeSetBase*) override {}
    void beginTracking(const Tesselgrid_4::tgString&) override {}
    void endTracking() override {}
};

struct Exporter : tgCommon::PlugInBase<IExport> {
    void init() override {}
    void getProtocols(Tesselgrid_4::tgCMProtocolArray&) const override {}
    void setProtocol(const Tesselgrid_4::tgCMProtocol&) override {}
    void discardChangeSet(Tesselgrid_4::tgChangeSetBase*) override {}
    void exportFull(Tesselgrid_4::tgChangeSetBase*) override {}
    void exportIncr(Tesselgrid_4::tgChangeSetBase*) override {}
};

}  // namespace

TEST(CMPlugInTest, IdentifiersHaveTheirRegistryText)
{
    EXPECT_EQ(IID_ITracking.toString(), "28E448FA-F424-11DB-8314-0800200C9A66");
    EXPECT_EQ(IID_IExport.toString(), "28E448FB-F424-11DB-8314-0800200C9A66");
    EXPECT_EQ(IID_ITrackingIter.toString(), "0D46661C-F45A-11DB-8314-0800200C9A66");
    EXPECT_EQ(IID_IExportIter.toString(), "0D46661D-F45A-11DB-8314-0800200C9A66");
}

TEST(CMPlugInTest, PlugInsAnswerTheirOwnInterfaceOnly)
{
    struct {
        const char* what;
        IBase* plugIn;
        const tgCommon::Guid* own;
        const tgCommon::Guid* other;
    } cases[] = {
        {"tracking", new Tracker, &IID_ITracking, &IID_IExport},
        {"export", new Exporter, &IID_IExport, &IID_ITracking},
    };
    for (const auto& c : cases) {
        void* out = nullptr;
        ASSERT_EQ(c.plugIn->queryInterface(*c.own, &out), IBase::cOK) << c.what;
        auto* plugIn = static_cast<ICMPlugInBase*>(out);
        plugIn->init();

        void* other = &other;
        EXPECT_EQ(plugIn->queryInterface(*c.other, &other), IBase::cNoInterface) << c.what;
        EXPECT_EQ(other, nullptr);
        EXPECT_EQ(plugIn->queryInterface(tgCommon::IID_IBase, &other), IBase::cOK) << c.what;
        EXPECT_EQ(static_cast<IBase*>(other)->release(), 1u);
        EXPECT_EQ(plugIn->release(), 0u);
    }
}
