// The plug-in manager with real plug-in libraries (built into
// TG_TEST_ARTIFACT_DIR/plugins) and description files written per test.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FactoryBase.h"
#include "PlugInBase.h"
#include "PlugInDef.h"
#include "SharedLib.h"
#include "tgMsgMatchers.h"
#include "tgPlugInStatusTable.h"
#include "TestTempDir.h"
#include "plugins/TestPlugIn.h"
#include "tgPlugInMgr.h"

using namespace tgCommon;

namespace {

const std::string kPlugInLibDir = TG_TEST_ARTIFACT_DIR "/plugins";

class PlugInMgr : public ::testing::Test {
protected:
    // The search path is read once per process, so every test sets it before
    // the manager's first use.
    void SetUp() override { setenv("TG_PLUGIN_PATH", dir.path().c_str(), 1); }

    // Writes <classId>.plg with the given attributes of the plugin element.
    std::string plg(const std::string& classId, const std::string& attrs, const std::string& sub = "")
    {
        return dir.write(sub + classId + ".plg",
                         "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<plugin " + attrs + "/>\n");
    }
    static std::string lib(const std::string& name)
    {
        return "lib=\"" + name + "\" directory=\"" + kPlugInLibDir + "\"";
    }

    static tgPlugInMgr& mgr() { return *tgPlugInMgr::getPlugInMgr(); }

    // A new component of the class; its class name; the reference released.
    static std::string create(const char* classId)
    {
        void* out = nullptr;
        mgr().createInstance(classId, nullptr, IID_ITestComponent, &out);
        ITestComponent* c = static_cast<ITestComponent*>(out);
        std::string name = c->className();
        EXPECT_EQ(0u, c->release());
        return name;
    }

    static IFactory* factory(const char* classId)
    {
        void* out = nullptr;
        mgr().getClassFactory(classId, IID_IFactory, &out);
        return static_cast<IFactory*>(out);
    }

    // References held on a factory besides the static one and this call's.
    static uint64_t extraRefs(const char* classId)
    {
        IFactory* f = factory(classId);
        uint64_t before = f->addRef();
        f->release();
        f->release();
        return before - 2;
    }

    static int liveObjects(const char* library)
    {
        auto entry = reinterpret_cast<TestLiveObjectsEntry>(dlsym(RTLD_DEFAULT, (std::string(library) + "LiveObjects").c_str()));
        EXPECT_NE(nullptr, entry) << library;
        return entry ? entry() : -1;
    }

    TestTempDir dir;
};

TEST_F(PlugInMgr, CreatesFromADescriptionFileAndCachesTheFactory)
{
    plg("TestA", lib("tgTestPlugA"));
    EXPECT_EQ("TestA", create("TestA"));
    EXPECT_EQ(0, liveObjects("tgTestPlugA"));
    // Cached: the description file is no longer needed.
    std::filesystem::remove(dir.path() + "/TestA.plg");
    EXPECT_EQ("TestA", create("TestA"));
    EXPECT_EQ(0u, extraRefs("TestA")) << "createInstance gives its factory reference back";
}

TEST_F(PlugInMgr, RelativeDirectoryIsTakenFromTheDescriptionFile)
{
    std::filesystem::create_directory_symlink(kPlugInLibDir, dir.path() + "/libs");
    plg("TestA", "lib=\"tgTestPlugA\" directory=\"../libs\"", "sub/");
    setenv("TG_PLUGIN_PATH", (dir.path() + "/sub").c_str(), 1);
    EXPECT_EQ("TestA", create("TestA"));
}

TEST_F(PlugInMgr, TreatAsChainLoadsTheLastLibraryAndCachesUnderTheRequestedId)
{
    plg("ChainA", "treatAs=\"ChainB\" lib=\"ignoredWhenRedirected\"");
    plg("ChainB", "treatAs=\"TestC\"");
    plg("TestC", lib("tgTestPlugA"));
    // The library's factory map knows only TestA and TestC: asking it for
    // ChainA would fail, so the component proves the final id was used.
    EXPECT_EQ("TestC", create("ChainA"));

    std::filesystem::remove(dir.path() + "/ChainA.plg");
    std::filesystem::remove(dir.path() + "/ChainB.plg");
    std::filesystem::remove(dir.path() + "/TestC.plg");
    EXPECT_EQ("TestC", create("ChainA")) << "cached under ChainA";
    EXPECT_THROW_MSG(create("ChainB"), IBase::cPlugInFileNotFound,
                     "Plug-in Registration File Not Found: Plug-in file 'ChainB.plg', using plug-in search path '" +
                         dir.path() + "'.");
}

TEST_F(PlugInMgr, TwoIdsRedirectedToOneClassShareOneFactory)
{
    plg("Alias1", "treatAs=\"TestC\"");
    plg("Alias2", "treatAs=\"TestC\"");
    plg("TestC", lib("tgTestPlugA"));
    IFactory* f1 = factory("Alias1");
    IFactory* f2 = factory("Alias2");
    EXPECT_EQ(f1, f2);
    f1->release();
    f2->release();
    EXPECT_EQ("TestC", create("Alias2"));
}

TEST_F(PlugInMgr, FirstDirectoryOnThePathWins)
{
    plg("Which", "treatAs=\"TestA\"", "one/");
    plg("Which", "treatAs=\"TestC\"", "two/");
    plg("TestA", lib("tgTestPlugA"), "two/");
    plg("TestC", lib("tgTestPlugA"), "two/");
    setenv("TG_PLUGIN_PATH", (":" + dir.path() + "/none::" + dir.path() + "/one:" + dir.path() + "/two").c_str(), 1);
    EXPECT_EQ("TestA", create("Which"));
}

TEST_F(PlugInMgr, FailedLookupCachesNothing)
{
    EXPECT_THROW_MSG(create("Later"), IBase::cPlugInFileNotFound,
                     "Plug-in Registration File Not Found: Plug-in file 'Later.plg', using plug-in search path '" +
                         dir.path() + "'.");
    plg("Later", "treatAs=\"TestA\"");
    plg("TestA", lib("tgTestPlugA"));
    EXPECT_EQ("TestA", create("Later"));
}

TEST_F(PlugInMgr, LibraryErrors)
{
    plg("NoEntry", lib("tgTestNoEntry"));
    plg("NoFactory", lib("tgTestNoFactory"));
    plg("NotThere", lib("tgNotThere"));
    plg("Cycle1", "treatAs=\"Cycle2\"");
    plg("Cycle2", "treatAs=\"Cycle1\"");
    std::string escape = plg("Escape", "lib=\"../plugins/tgTestPlugA\" directory=\"" + kPlugInLibDir + "\"");
    std::string slashTreat = plg("SlashTreat", "treatAs=\"../x/TestA\"");

    EXPECT_THROW_MSG(
        create("NoEntry"), IBase::cSymbolNotFound,
        "Symbol Not Found: Shared library 'libtgTestNoEntry.so' does not contain the \"getClassObject\" symbol.");
    EXPECT_THROW_MSG(
        create("NoFactory"), IBase::cFail,
        "Fail: Library 'libtgTestNoFactory.so' could not create an instance of the factory for class ID 'NoFactory'.");
    EXPECT_THROW_MSG(create("NotThere"), IBase::cSharedLibNotFound,
                     ::testing::StartsWith("Shared Library Not Found: Error loading library '" + kPlugInLibDir +
                                           "/libtgNotThere.so'. "));
    EXPECT_THROW_MSG(create("Cycle1"), IBase::cPlugInFileError,
                     "Error in Plug-in Registration File: The plug-in file \"" + dir.path() +
                         "/Cycle2.plg\" redirects with the 'treatAs' attribute to class ID 'Cycle1', which has already "
                         "been visited.");
    // A library base name never names a directory: that is what "directory"
    // is for.
    EXPECT_THROW_MSG(
        create("Escape"), IBase::cPlugInFileError,
        "Error in Plug-in Registration File: The plug-in file \"" + escape +
            "\" specifies the 'lib' attribute '../plugins/tgTestPlugA', which is not a library base name.");
    EXPECT_THROW_MSG(create("SlashTreat"), IBase::cPlugInFileError,
                     "Error in Plug-in Registration File: The plug-in file \"" + slashTreat +
                         "\" specifies the 'treatAs' attribute '../x/TestA', which is not a class ID.");
}

// Attribute values longer than a path are refused with the description-file
// error before the loader sees them (a lib of megabytes used to overflow
// the loader's stack); a value of the largest length is taken.
TEST_F(PlugInMgr, OverlongAttributesAreRefused)
{
    const std::string longest(PlugInParser::maxAttrLength, 'a');
    std::string file = plg("Long", "lib=\"" + longest + "\"");
    EXPECT_THROW_MSG(create("Long"), IBase::cSharedLibNotFound);
    for (size_t n : {size_t(PlugInParser::maxAttrLength) + 1, size_t(9) << 20}) {
        file = plg("Long", "directory=\"/x\" lib=\"" + std::string(n, 'a') + "\"");
        EXPECT_THROW_MSG(create("Long"), IBase::cPlugInFileError,
                         "Error in Plug-in Registration File: The plug-in file \"" + file +
                             "\" has a 'lib' attribute of " + std::to_string(n) + " bytes; at most 4096 are allowed.");
    }
    file = plg("Long", "lib=\"a\" daemonStarter=\"" + std::string(5000, '/') + "\"");
    EXPECT_THROW_MSG(create("Long"), IBase::cPlugInFileError,
                     "Error in Plug-in Registration File: The plug-in file \"" + file +
                         "\" has a 'daemonStarter' attribute of 5000 bytes; at most 4096 are allowed.");
}

TEST_F(PlugInMgr, InterfaceErrors)
{
    plg("TestA", lib("tgTestPlugA"));
    plg("Unserved", lib("tgTestPlugA"));
    // The library has no factory named Unserved.
    EXPECT_THROW_MSG(factory("Unserved"), IBase::cFail,
                     "Fail: Library 'libtgTestPlugA.so' does not support the interface for class ID 'Unserved'.");
    // First lookup with an interface the factory does not have.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_THROW_MSG(mgr().getClassFactory("TestA", IID_IString, &out), IBase::cFail,
                     "Fail: Library 'libtgTestPlugA.so' does not support the interface for class ID 'TestA'.");
    EXPECT_EQ(nullptr, out);
    // Cached factory, wrong interface.
    factory("TestA")->release();
    out = reinterpret_cast<void*>(0x1);
    EXPECT_THROW_MSG(mgr().getClassFactory("TestA", IID_IString, &out), IBase::cNoInterface,
                     "No Interface: Factory for class ID 'TestA' does not match the required interface.");
    EXPECT_EQ(nullptr, out);
    // The component does not offer the requested interface.
    EXPECT_THROW_MSG(mgr().createInstance("TestA", nullptr, IID_IString, &out), IBase::cNoInterface,
                     "No Interface: Could not create a new 'TestA' plug-in instance.");
    EXPECT_EQ(0, liveObjects("tgTestPlugA"));
    EXPECT_EQ(0u, extraRefs("TestA")) << "the factory reference is given back on failure";
}

TEST_F(PlugInMgr, IncompatibleComponentIsRefusedAndReleased)
{
    plg("TestIncompat", lib("tgTestIncompat"));
    plg("TestThrows", lib("tgTestThrows"));
    EXPECT_THROW_MSG(create("TestIncompat"), IBase::cIncompatible,
                     "The Tesselgrid version is not compatible with this Plug-in: Plug-in 'TestIncompat' requires a "
                     "newer version of TG.");
    EXPECT_THROW_MSG(create("TestThrows"), IBase::cIncompatible,
                     "The Tesselgrid version is not compatible with this Plug-in: Plug-in TestThrows error 7: m");
    EXPECT_EQ(0, liveObjects("tgTestIncompat"));
    EXPECT_EQ(0, liveObjects("tgTestThrows"));
    EXPECT_EQ(0u, extraRefs("TestIncompat"));
    EXPECT_EQ(0u, extraRefs("TestThrows"));
}

class Local : public PlugInBase<ITestComponent> {
public:
    const char* className() const override { return "Local"; }
};

TEST_F(PlugInMgr, RegisteredFactories)
{
    static Factory<Local> local;
    tgPlugInMgr::registerFactory("LocalClass", &local);
    EXPECT_EQ("Local", create("LocalClass")) << "served without a description file";
    EXPECT_THROW_MSG(tgPlugInMgr::registerFactory("LocalClass", &local), IBase::cFail,
                     "Fail: A factory for classId 'LocalClass' is already registered.");
    tgPlugInMgr::revokeFactory("LocalClass");
    EXPECT_THROW_MSG(tgPlugInMgr::revokeFactory("LocalClass"), IBase::cFail,
                     "Fail: No factory for classId 'LocalClass' is registered");
    // After the revoke the description file is searched again.
    EXPECT_THROW_MSG(create("LocalClass"), IBase::cPlugInFileNotFound,
                     "Plug-in Registration File Not Found: Plug-in file 'LocalClass.plg', using plug-in search path '" +
                         dir.path() + "'.");
    // A registered factory wins over a description file.
    plg("TestA", lib("tgTestPlugA"));
    tgPlugInMgr::registerFactory("TestA", &local);
    EXPECT_EQ("Local", create("TestA"));
}

TEST_F(PlugInMgr, ManyRegistrationsAndRevokes)
{
    static Factory<Local> local;
    for (int i = 0; i < 3000; ++i)
        tgPlugInMgr::registerFactory(("Many" + std::to_string(i)).c_str(), &local);
    for (int i = 0; i < 3000; i += 2)
        tgPlugInMgr::revokeFactory(("Many" + std::to_string(i)).c_str());
    for (int i = 0; i < 3000; ++i) {
        std::string id = "Many" + std::to_string(i);
        if (i % 2)
            EXPECT_EQ("Local", create(id.c_str()));
        else
            EXPECT_THROW_MSG(create(id.c_str()), IBase::cPlugInFileNotFound);
    }
}

TEST_F(PlugInMgr, FullPathOfTheLibraryDirectory)
{
    plg("TestA", lib("tgTestPlugA"));
    PlugInLib plugInLib("TestA");
    EXPECT_STREQ("TestA", plugInLib.getActualClassId());
    EXPECT_EQ(kPlugInLibDir + "/libtgTestPlugA.so", std::string(plugInLib.getPath()));
    struct Case {
        const char* dir;
        const char* plugInFile;
        const char* out;
    } cases[] = {
        {"/abs/dir", "/p/q/x.plg", "/abs/dir"},
        {"../lib", "/p/q/x.plg", "/p/q/../lib"},
        {"", "/p/q/x.plg", "/p/q/"},
        {"rel", "x.plg", "rel"},
    };
    for (const Case& c : cases) {
        std::string out;
        plugInLib.getFullPath(c.dir, c.plugInFile, out);
        EXPECT_EQ(c.out, out) << c.dir;
    }
}

TEST(PlugInMgrSearchPath, UnsetGivesEmptyText)
{
    unsetenv("TG_PLUGIN_PATH");
    const char* path = tgPlugInMgr::getPlugInMgr()->getPlugInSearchPath();
    ASSERT_NE(nullptr, path);
    EXPECT_STREQ("", path);
}

}  // namespace
