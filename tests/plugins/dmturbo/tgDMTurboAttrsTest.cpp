// Library attributes around version control, the attribute file and the
// server description file; the plug-in library's registration entry.
#include <cstdlib>
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "FactoryBase.h"
#include "IVersionControl.h"
#include "StringImp.h"
#include "tgDMTurboLibraryTestUtil.h"
#include "tgDMTurboMsgTable.h"
#include "tgDMTurboServerXml.h"
#include "tgMsgMatchers.h"
#include "tgPlugInError.h"
#include "tgPlugInMgr.h"

using namespace tgDMTurbo;
using namespace tgDMTurboTest;
using tgCommon::SPtr;

namespace {

class TestVCSystem : public tgCommon::PlugInBase<tgPlugIn::IVCSystem> {
public:
    explicit TestVCSystem(const char* name) : m_name(name) {}
    SPtr<tgCommon::IString> getName() override { return SPtr<tgCommon::IString>(new tgCommon::StringImp(m_name)); }
    bool testCapability(uint32_t) override { return false; }
    void getControlledLibs(tgPlugIn::IDMLibIter*& libs) override { libs = nullptr; }
    void newVersionObject(tgPlugIn::IVersion*& version, const char*) override { version = nullptr; }

private:
    const char* m_name;
};

// A version-control component whose own attributes can be made to fail.
class TestVC : public tgPlugIn::IVCPlugIn, public tgPlugIn::IVersionControl {
public:
    static int inits;
    static bool failAttributes;

    Status queryInterface(const tgCommon::Guid& iid, void** out) override
    {
        if (iid == tgCommon::IID_IBase || iid == tgPlugIn::IID_IVCPlugIn)
            *out = static_cast<tgPlugIn::IVCPlugIn*>(this);
        else if (iid == tgPlugIn::IID_IVersionControl)
            *out = static_cast<tgPlugIn::IVersionControl*>(this);
        else
            return *out = nullptr, cNoInterface;
        addRef();
        return cOK;
    }
    uint64_t addRef() override { return m_count++; }
    uint64_t release() override
    {
        if (--m_count == 0) {
            delete this;
            return 0;
        }
        return m_count;
    }
    uint64_t getRefCount() override { return 1; }

    bool init(const char*, const char*, tgPlugIn::IDMAccess*, tgPlugIn::IAttrIter*) override { return ++inits > 0; }
    void setAttributes(tgPlugIn::IAttrIter*) override {}
    void getAttributes(tgPlugIn::IAttrIter*& attrs) override
    {
        if (failAttributes)
            throw tgCommon::tgPlugInError(tgCommon::IBase::cFail, "no attributes");
        auto a = tgDMTurboTest::attrs({{"vcRoot", "/vc"}});
        attrs = a.get();
        attrs->addRef();
    }
    void newVersionObject(tgPlugIn::IVersion*& version, const char*) override { version = nullptr; }

    void getVCSystem(tgPlugIn::IVCSystem*& system) override
    {
        system = new TestVCSystem("tgTestVC");
        system->addRef();
    }
    void addObserver(tgPlugIn::IVCMessageObserver*) override {}
    void removeObserver(tgPlugIn::IVCMessageObserver*) override {}
    uint32_t getStatus(tgPlugIn::IDMObject*, uint32_t) override { return 0; }
    void getStatus(tgPlugIn::IDMObjectStatusIter*& s, tgPlugIn::IDMContainer*, uint32_t, uint32_t) override { s = nullptr; }
    void getControlledObjects(tgPlugIn::IDMObjectIter*& o, uint32_t, tgPlugIn::IDMObject*, bool) override { o = nullptr; }
    void getVersions(tgPlugIn::IVersionIter*& v, tgPlugIn::IDMObject*) override { v = nullptr; }
    void getWorkingVersion(tgPlugIn::IVersion*& v, tgPlugIn::IDMObject*) override { v = nullptr; }
    void getWorkingVersions(tgPlugIn::IDMObjectVersionIter*& v, tgPlugIn::IDMContainer*, uint32_t) override { v = nullptr; }
    void update(tgPlugIn::IVersion*, tgPlugIn::IDMObject*, bool, const char*) override {}
    void makeEditable(tgPlugIn::IDMObject*, bool, bool, const char*) override {}
    void cancelEdit(tgPlugIn::IDMObject*, bool, const char*) override {}
    void commitEdits(tgPlugIn::IDMObject*, const char*, bool, bool, const char*) override {}
    void setControlled(tgPlugIn::IDMObject*, bool, const char*) override {}
    void unsetControlled(tgPlugIn::IDMObject*, bool, bool, const char*) override {}

private:
    uint64_t m_count = 0;
};

int TestVC::inits = 0;
bool TestVC::failAttributes = false;

class TestVCFactory : public tgCommon::FactoryBase {
public:
    Status createInstance(tgCommon::IBase*, const tgCommon::Guid& iid, void** out) override
    {
        TestVC* vc = new TestVC;
        Status status = vc->queryInterface(iid, out);
        if (status != cOK)
            delete vc;
        return status;
    }
};

void registerTestVC()
{
    static TestVCFactory factory;
    static bool done = (tgCommon::tgPlugInMgr::registerFactory("tgTestVC", &factory), true);
    (void)done;
    setenv("TG_DM_VC_SYSTEMS", "tgTestVC:tgOtherVC", 1);
}

}  // namespace

TEST(tgDMTurboAttrs, VersionControlAttachedFromTheAllowedSystems)
{
    registerTestVC();
    PlugInFixture f(std::vector<std::pair<std::string, std::string>>{{"VCSystem", "tgTestVC"}});
    ASSERT_TRUE(f.p().getLibAttrs().hasVersionControl());
    void* out = nullptr;
    // The plug-in answers for the component's interfaces.
    ASSERT_EQ(tgCommon::IBase::cOK, f.p().queryInterface(tgPlugIn::IID_IVersionControl, &out));
    static_cast<tgPlugIn::IVersionControl*>(out)->release();
    tgPlugIn::IAttrIter* list = nullptr;
    f.p().getAttributes(list, 1);
    std::vector<std::string> attrs = attrList(list);
    ASSERT_GE(attrs.size(), 2u);
    EXPECT_EQ("VCSystem=tgTestVC", attrs[attrs.size() - 2]);
    EXPECT_EQ("vcRoot=/vc", attrs.back());

    // A failing component ends the list without failing the call.
    TestVC::failAttributes = true;
    f.p().getAttributes(list, 1);
    EXPECT_EQ("VCSystem=tgTestVC", attrList(list).back());
    TestVC::failAttributes = false;

    // The same system is attached afresh; another one is refused.
    int inits = TestVC::inits;
    f.p().setAttributes(tgDMTurboTest::attrs({{"VCSystem", "tgTestVC"}}).get());
    EXPECT_EQ(inits + 1, TestVC::inits);
    std::string text;
    EXPECT_THROW_MSG(f.p().setAttributes(tgDMTurboTest::attrs({{"VCSystem", "tgOtherVC"}}).get()),
                     tgcTurboVCSystemFixed, "The Version Control System is already defined and can't be changed.");
}

TEST(tgDMTurboAttrs, AttributeFileThatCannotBeWritten)
{
    PlugInFixture f;
    f.p().init("lib", (f.dir / "missing").c_str(), tgPlugIn::cSharedMode, "", f.access, nullptr);
    std::string text;
    EXPECT_THROW_MSG(f.p().getLibAttrs().createAttrFile(), tgcTurboCannotCreateFile,
                     "Unable to create the '.tglib' file in the directory " + (f.dir / "missing") + ".");
}

TEST(tgDMTurboAttrs, ServerDescriptionFile)
{
    ScratchDir dir;
    ScratchDir::write(dir / "server.xml", "<Server HostName=\"h1\" PortNumber=\"4000\"/>");
    ServerInfo info;
    ServerXml reader(info);
    EXPECT_FALSE(reader.load(dir.path()));
    EXPECT_EQ("h1", info.hostName);
    EXPECT_EQ(4000u, info.portNum);
    EXPECT_EQ(0, info.portNumIsDefault);
    ScratchDir::write(dir / "server.xml", "<Server LibPath=\"/l\"/>");
    EXPECT_TRUE(reader.load(dir.path()));  // what it saw before still counts
    ServerXml::remove(dir.path());
    EXPECT_FALSE(ServerXml(info).load(dir.path()));

    info.hostName = "h2";
    info.portNum = 55700;
    info.libPath = "/p&q";
    ASSERT_TRUE(ServerXml(info).write(dir.path()));
    ServerInfo back;
    EXPECT_TRUE(ServerXml(back).load(dir.path()));
    EXPECT_EQ("h2", back.hostName);
    EXPECT_EQ(55700u, back.portNum);
    EXPECT_EQ("/p&q", back.libPath);
}

TEST(tgDMTurboAttrs, ExclusiveAccessRefusedAndSharedClose)
{
    PlugInFixture f({}, tgPlugIn::cNonSharedMode);
    f.channel.replies = frame(cLibOpen, u32(7)) + frame(cLibExclusiveAccess, std::string(1, '\0'));
    std::string text;
    EXPECT_THROW_MSG(f.p().libPostOpen(), tgcTurboExclusiveDenied,
                     "Exclusive Access (non-shared mode) to library with the path " + f.libPath + " was denied.");

    // A library open in shared mode closes with the close request alone.
    PlugInFixture g;
    g.p().cellCreate("pending");
    g.channel.replies = frame(cLibClose, "");
    g.p().libPreClose();
    EXPECT_EQ(std::vector<std::string>{"cLibClose"}, sentNames(g.channel.sent));
}

TEST(tgDMTurboAttrs, RegistrationEntry)
{
    std::string path = std::string(TG_STAGE_LIB_DIR) + "/libtgDMTurbo.so";
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, lib) << dlerror();
    auto init = reinterpret_cast<void (*)()>(dlsym(lib, "tgDMTurboInit"));
    ASSERT_NE(nullptr, init);
    init();
    // Both classes are registered now: a second registration is refused.
    EXPECT_THROW(init(), tgCommon::tgPlugInError);
    void* out = nullptr;
    tgCommon::tgPlugInMgr::getPlugInMgr()->createInstance("tgDMTurboLibServerMgr", nullptr, IID_IDMLibServerMgr, &out);
    EXPECT_NE(nullptr, out);
}
