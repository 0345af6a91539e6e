#include <gtest/gtest.h>

#include <fstream>

#include "IDMSystemCaps.h"
#include "tgDMAttr.h"
#include "tgDMILink.h"
#include "tgDMMsgTable.h"
#include "tgDMTestUtil.h"
#include "tgDatabase.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgLibDataObserver.h"
#include "tgLibHashTbl.h"
#include "tgLibObserver.h"
#include "tgMsgMatchers.h"
#include "tgSession.h"

using namespace tgDMTest;

namespace {

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

struct LibFixture : ::testing::Test {
    LibFixture() { start(); }
    ~LibFixture() override
    {
        tgDatabaseCollection libs = tgLib::getOpenLibs();
        tgDatabaseIter it(libs);
        while (tgObject* o = it.getNext())
            static_cast<tgLib*>(o)->close();
    }
    // A library in an empty directory of its name.
    tgLib* createLib(const char* n = "mylib", const char* system = tgFake::fullSystem)
    {
        std::filesystem::create_directory(dir / n);
        return tgLib::create(name(n), tgString((dir / n).c_str()), tgcSharedLibMode, tgString(system));
    }
    tgLib* openLib(const std::string& path, const char* n = "mylib", tgLibMode mode = tgcSharedLibMode)
    {
        return tgLib::open(name(n), tgString(path.c_str()), tgString(""), mode);
    }
    // A library directory with a description file naming system (none for
    // an empty system) and attributes.
    std::string libDir(const char* leaf, const std::string& description)
    {
        const std::string path = dir / leaf;
        std::filesystem::create_directory(path);
        if (!description.empty())
            writeFile(path + "/.tglib", description);
        return path;
    }
    TempDir dir;
};

std::string description(const char* system, const char* attrs = "")
{
    return std::string("<?xml version=\"1.0\"?>\n\n<Library DMSystem=\"") + system + "\">\n    <" + system + " " +
           attrs + "/>\n</Library>\n";
}

}  // namespace

TEST_F(LibFixture, CreateRefusesNonEmptyDirectoriesAndEmptyPaths)
{
    const std::string path = libDir("x", "");
    writeFile(path + "/.hidden", "");
    EXPECT_THROW_MSG(
        tgLib::create(name("mylib"), tgString(path.c_str()), tgcSharedLibMode, tgString(tgFake::fullSystem)),
        tgcCannotCreateLib, "Unable to create library mylib at path " + path + ": Non-empty Directory.");
    EXPECT_THROW_MSG(tgLib::create(name("mylib"), tgString(""), tgcSharedLibMode, tgString(tgFake::fullSystem)),
                     tgcCannotCreateLib, "Unable to create library mylib at path : Empty Lib Path.");
    writeFile(dir / "plain", "");
    EXPECT_THROW_MSG(
        tgLib::create(name("mylib"), tgString((dir / "plain").c_str()), tgcSharedLibMode, tgString(tgFake::fullSystem)),
        tgcCannotCreateLib, "Unable to create library mylib at path " + (dir / "plain") + ": Invalid Lib Path.");
    EXPECT_EQ(tgLib::find(name("mylib")), nullptr);
}

TEST_F(LibFixture, CreateGoesThroughThePlugInInOrder)
{
    std::filesystem::create_directory(dir / "empty");
    tgDMAttrArray attrs;
    attrs.append(tgString("k"), tgString("v"));
    tgLib* lib = tgLib::create(name("mylib"), tgString((dir / "empty").c_str()), tgcNonSharedLibMode,
                               tgString(tgFake::fullSystem), &attrs);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(tgLib::find(name("mylib")), lib);
    const tgFake::Store& st = tgFake::store(dir / "empty");
    const std::vector<std::string> expected = {"init mylib", "setPlugInMessage", "libPreCreate", "getAttributes",
                                               "libPostCreate"};
    EXPECT_EQ(st.calls, expected);
    EXPECT_EQ(st.initWritePath, st.initPath);
    EXPECT_EQ(st.initMode, 1u);
    ASSERT_EQ(st.attrs.size(), 1u);
    EXPECT_EQ(st.attrs[0].second, "v");
    // A second library of that name is refused.
    EXPECT_THROW_MSG(createLib(), tgcLibExists, "Library named mylib exists.");
}

TEST_F(LibFixture, OpenChecksNamePathAndDescriptionFile)
{
    EXPECT_THROW_MSG(openLib(dir / "missing"), tgcCannotOpenLib,
                     "Unable to open library mylib at path " + (dir / "missing") + ": Invalid Lib Path.");
    EXPECT_THROW_MSG(openLib(""), tgcCannotOpenLib, "Unable to open library mylib at path : Empty Lib Path.");

    const std::string noSystem = libDir("nosys", "<Library Name=\"mylib\"/>\n");
    EXPECT_THROW_MSG(openLib(noSystem), tgcInvalidDMSystemName,
                     "Invalid DMSystem name on library path: " + noSystem + ".");
    EXPECT_FALSE(tgLib::exists(tgString(noSystem.c_str())));

    const std::string broken = libDir("broken", "<Library DMSystem=\"x\" ?>");
    EXPECT_THROW_MSG(openLib(broken), tgcLibDataFileSyntax, "Syntax error in .tglib file of the library.");

    const std::string good = libDir("good", description(tgFake::fullSystem));
    ASSERT_NE(openLib(good), nullptr);
    EXPECT_THROW_MSG(openLib(good), tgcLibAlreadyOpen, "Unable to open library mylib again; it is already opened.");
}

TEST_F(LibFixture, LibrariesWithoutDescriptionUseTheFileSystemStorage)
{
    const std::string bare = libDir("bare", "");
    EXPECT_TRUE(tgLib::exists(tgString(bare.c_str())));
    tgLib* lib = openLib(bare, "bare");
    EXPECT_STREQ(tgLibData::find(name("bare"))->getLink()->getStorageClass().getData(), "tgDMFileSys");
    EXPECT_TRUE(tgFake::store(bare).attrs.empty());
    lib->close();

    // An empty description file: the default system for open, no library
    // for exists.
    const std::string empty = libDir("emptydesc", "");
    writeFile(empty + "/.tglib", "");
    EXPECT_FALSE(tgLib::exists(tgString(empty.c_str())));
    openLib(empty, "emptydesc");
    EXPECT_STREQ(tgLibData::find(name("emptydesc"))->getLink()->getStorageClass().getData(), "tgDMFileSys");
}

TEST_F(LibFixture, DescriptionAttributesReachThePlugInInFileOrder)
{
    const std::string path = libDir("attrs", "<LIBRARY dmsystem=\"tgFakeDMSystem\">\n"
                                             "  <tgfakedmsystem a=\"1\" b=\"2\" a=\"3\"/>\n</LIBRARY>\n");
    openLib(path);
    const auto& attrs = tgFake::store(path).attrs;
    ASSERT_EQ(attrs.size(), 3u);
    EXPECT_EQ(attrs[0].first + attrs[0].second + attrs[1].first + attrs[2].second, "a1b3");
    tgString system;
    tgLib::find(name("mylib"))->getDMSystemName(system);
    EXPECT_STREQ(system.getData(), "tgFakeDMSystem");
}

TEST_F(LibFixture, OpenRefusesAnUnwritableWritePathGivenApart)
{
    const std::string path = libDir("lib", description(tgFake::fullSystem));
    const std::string writePath = dir / "wp";
    std::filesystem::create_directory(writePath);
    std::filesystem::permissions(writePath, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::access(writePath.c_str(), W_OK) == 0)
        GTEST_SKIP() << "running with rights that write anywhere";
    EXPECT_THROW_MSG(tgLib::open(name("mylib"), tgString(path.c_str()), tgString(writePath.c_str()), tgcSharedLibMode),
                     tgcWritePathNotWritable,
                     "Specified write path '" + writePath + "' does not have write permissions.");
    // The same text as the path skips the check.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_NE(tgLib::open(name("mylib"), tgString(path.c_str()), tgString(path.c_str()), tgcSharedLibMode), nullptr);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST_F(LibFixture, UnknownStorageClassesAreReportedInsideThePlugInError)
{
    const std::string path = libDir("nosuch", description("tgNoSuch"));
    // The system name is not known yet: two blanks.
    EXPECT_THROW_MSG(openLib(path), tgcPlugInException,
                     ::testing::AllOf(::testing::StartsWith("Received exception from  plug-in when accessing library "
                                                            "mylib: #3041: Could not access DMSystem plug-in for "
                                                            "tgNoSuch, library mylib: #"),
                                      ::testing::EndsWith("..")));
    EXPECT_EQ(tgLib::find(name("mylib")), nullptr);
}

TEST_F(LibFixture, DescriptionFilesNameOnlyAllowedStorageAndVersionControlClasses)
{
    const std::string path = libDir("evil", description("tgEvilSystem"));
    EXPECT_THROW_MSG(openLib(path), tgcPlugInException,
                     "Received exception from  plug-in when accessing library mylib: #3041: Could not access "
                     "DMSystem plug-in for tgEvilSystem, library mylib: #1: 'tgEvilSystem' is not an allowed "
                     "storage system (TG_DM_STORAGE_SYSTEMS)..");
    const std::string vc = libDir("vc", description(tgFake::fullSystem, "VCSystem=\"tgEvilVC\""));
    EXPECT_THROW_MSG(openLib(vc), tgcPlugInException,
                     ::testing::HasSubstr("'tgEvilVC' is not an allowed version-control system"));
    EXPECT_TRUE(tgFake::store(vc).calls.empty());
    const std::string sample = libDir("sample", description(tgFake::fullSystem, "VCSystem=\"tgVCSample\""));
    EXPECT_NE(openLib(sample), nullptr);
}

TEST_F(LibFixture, PlugInsWithoutLockingCannotServeALibrary)
{
    const std::string path = libDir("nolock", description(tgFake::noLockingSystem));
    EXPECT_THROW_MSG(openLib(path), tgcPlugInException,
                     "Received exception from  plug-in when accessing library mylib: #3046: Locking interface not "
                     "available for plugIn tgFakeNoLocking, library mylib..");
    EXPECT_EQ(tgLib::find(name("mylib")), nullptr);
    EXPECT_EQ(tgFake::liveObjects(), 0);
}

TEST_F(LibFixture, AccessGrantsNestAndReleaseInReverseOrder)
{
    tgLib* lib = createLib();
    EXPECT_EQ(tgLibAccessLevelEnum(lib->getAccessLevel()), tgcNoLibAccessLevel);
    ASSERT_TRUE(lib->getAccess(tgcWriteLibAccess));
    ASSERT_TRUE(lib->getAccess(tgcReadLibAccess));
    EXPECT_STREQ(lib->getAccessLevel().getName().getData(), "read access");
    lib->releaseAccess();
    EXPECT_STREQ(lib->getAccessLevel().getName().getData(), "write access");
    lib->releaseAccess();
    EXPECT_STREQ(lib->getAccessLevel().getName().getData(), "no access");

    EXPECT_THROW_MSG(lib->releaseAccess(), tgcCannotReleaseAccess,
                     "Unable to release access: library mylib is not being accessed.");
    ASSERT_TRUE(lib->getAccess(tgcReadLibAccess));
    EXPECT_THROW_MSG(lib->getAccess(tgcWriteLibAccess), tgcCannotUpgradeAccess,
                     "Library mylib: cannot upgrade library access from read to write.");
    lib->releaseAccess();
    // More grants than the first allocation holds.
    for (int i = 0; i < 20; i++)
        ASSERT_TRUE(lib->getAccess(tgcReadLibAccess));
    for (int i = 0; i < 20; i++)
        lib->releaseAccess();
    EXPECT_EQ(tgLibAccessLevelEnum(lib->getAccessLevel()), tgcNoLibAccessLevel);
}

TEST_F(LibFixture, AccessControlOfThePlugInDecidesGrants)
{
    tgLib* lib = createLib("mylib", tgFake::accessSystem);
    tgFake::Store& st = tgFake::store(dir / "mylib");
    EXPECT_TRUE(lib->getAccess(tgcWriteLibAccess, 7));
    EXPECT_TRUE(st.called("getAccess 1 7"));
    lib->releaseAccess();
    EXPECT_TRUE(st.called("releaseAccess"));
    st.refuseAccess = true;
    EXPECT_FALSE(lib->getAccess(tgcReadLibAccess));
    EXPECT_EQ(tgLibAccessLevelEnum(lib->getAccessLevel()), tgcNoLibAccessLevel);
}

TEST_F(LibFixture, ALibraryWhoseReadersAreShutOutOpensWithoutItsStoredLevel)
{
    tgLib* lib = createLib("mylib", tgFake::accessSystem);
    ASSERT_TRUE(lib->getAccess(tgcWriteLibAccess));
    lib->setDataCompressionLevel(6);
    lib->releaseAccess();
    lib->close();
    writeFile(dir / "mylib/.tglib", description(tgFake::accessSystem));
    // Another process holds access that shuts readers out: the library
    // opens all the same, its level read as off until it is refreshed.
    tgFake::Store& st = tgFake::store(dir / "mylib");
    st.refuseAccess = true;
    lib = openLib(dir / "mylib");
    ASSERT_NE(lib, nullptr);
    EXPECT_FALSE(lib->isDataCompressed());
    EXPECT_THROW_MSG(lib->refreshDataCompressionLevel(), tgcNoReadAccessForDMData,
                     "Cannot obtain read access for library mylib to access DMData.");
    st.refuseAccess = false;
    lib->refreshDataCompressionLevel();
    EXPECT_EQ(lib->getDataCompressionLevel(), 6);
}

TEST_F(LibFixture, QueriesNeedAccessAndAttributesNeedWriteAccess)
{
    tgLib* lib = createLib();
    tgDMAttrArray attrs;
    EXPECT_THROW_MSG(lib->getAttributes(attrs), tgcAccessDenied,
                     "Access to library is denied for read; need to acquire access first.");
    lib->getAccess(tgcReadLibAccess);
    EXPECT_THROW_MSG(lib->setAttributes(attrs), tgcAccessDenied,
                     "Access to library is denied for write; need to acquire access first.");
    lib->releaseAccess();
    lib->getAccess(tgcWriteLibAccess);
    attrs.append(tgString("x"), tgString("1"));
    lib->setAttributes(attrs);
    tgDMAttrArray back;
    back.append(tgString("stale"), tgString("1"));
    lib->getAttributes(back);
    ASSERT_EQ(back.getNumElements(), 1u);
    EXPECT_STREQ(back[0].name.getData(), "x");
}

TEST_F(LibFixture, OnlyAYesLibReadOnlyAttributeRefusesWriteAccess)
{
    struct Case {
        const char* attr;
        bool readOnly;
    };
    const Case cases[] = {{"libReadOnly=\"YES\"", true},
                          {"libReadOnly=\"yes\"", true},
                          {"libReadOnly=\"Y\"", false},
                          {"libReadOnly=\"true\"", false},
                          {"LibReadOnly=\"Yes\"", false},
                          {"libReadOnly=\"no\" libReadOnly=\"Yes\"", false}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string leaf = "ro" + std::to_string(n++);
        tgLib* lib = openLib(libDir(leaf.c_str(), description(tgFake::fullSystem, c.attr)), leaf.c_str());
        if (c.readOnly) {
            EXPECT_THROW_MSG(lib->getAccess(tgcWriteLibAccess), tgcReadOnlyLib,
                             "Library " + leaf + ": cannot obtain write access for read only library.")
                << c.attr;
        } else {
            EXPECT_THROW_MSG(lib->getAccess(tgcWriteLibAccess), tgTest::tgNoError) << c.attr;
            lib->releaseAccess();
        }
        lib->close();
    }
}

TEST_F(LibFixture, TheNameIndexGrowsFourfoldAndIsRebuiltAfterMinimising)
{
    tgLib* first = createLib("l0");
    ASSERT_NE(tgLibData::hashTbl, nullptr);
    EXPECT_EQ(tgLibData::hashTbl->getSize(), 16u);
    EXPECT_EQ(tgDMStaticVarMemory::calcVMSize(), 96u);
    for (int i = 1; i < 9; i++)
        createLib(("l" + std::to_string(i)).c_str());
    EXPECT_EQ(tgLibData::hashTbl->getSize(), 16u);
    createLib("l9");
    EXPECT_EQ(tgLibData::hashTbl->getSize(), 64u);
    EXPECT_EQ(tgDMStaticVarMemory::calcVMSize(), 288u);
    tgSession::minimizeVM();
    EXPECT_EQ(tgLibData::hashTbl, nullptr);
    EXPECT_EQ(tgLib::find(name("l0")), first);
    EXPECT_NE(tgLib::find(name("l9")), nullptr);
    EXPECT_EQ(tgLib::find(name("l10")), nullptr);
}

TEST_F(LibFixture, ClosingEmptiesTheIndexBackTo32Slots)
{
    for (int i = 0; i < 10; i++)
        createLib(("l" + std::to_string(i)).c_str());
    for (int i = 0; i < 10; i++)
        tgLib::find(name(("l" + std::to_string(i)).c_str()))->close();
    EXPECT_EQ(tgLibData::hashTbl->getSize(), 32u);
    EXPECT_EQ(tgFake::liveObjects(), 0);
}

namespace {

struct LibLog : tgVersionedObserver<tgLib, 0u> {
    explicit LibLog(std::vector<std::string>& log) : log(log) {}
    void onPostCreate(tgLib*) override { log.push_back("postCreate"); }
    void onPostOpen(tgLib*) override { log.push_back("postOpen"); }
    void onPreClose(tgLib*) override { log.push_back("preClose"); }
    void onPreModify(tgLib*, tgDMLibModTypeEnum m) override { log.push_back("preModify " + std::to_string(m)); }
    void onPostModify(tgLib*, tgDMLibModTypeEnum m) override { log.push_back("postModify " + std::to_string(m)); }
    std::vector<std::string>& log;
};

struct CloseLog : tgLibDataObserver {
    CloseLog(std::vector<std::string>& log, tgUInt4 priority, const char* tag)
        : tgLibDataObserver(priority), log(log), tag(tag)
    {
    }
    void onPreClose(tgLibData*) override { log.push_back(tag); }
    std::vector<std::string>& log;
    const char* tag;
};

}  // namespace

TEST_F(LibFixture, ObserversHearOfCreationOpeningChangesAndClosing)
{
    std::vector<std::string> log;
    LibLog libs(log);
    CloseLog tech(log, 0xFFFFFFFFu, "tech");
    CloseLog design(log, 0xFFFFFFFEu, "design");
    tgLib* lib = createLib();
    lib->getAccess(tgcWriteLibAccess);
    lib->getAccess(tgcReadLibAccess);
    lib->releaseAccess();
    tgDMAttrArray attrs;
    lib->setAttributes(attrs);
    tgFake::Store& st = tgFake::store(dir / "mylib");
    st.calls.clear();
    lib->close();
    const std::vector<std::string> expected = {"postCreate", "preModify 2", "postModify 2", "preClose", "design",
                                               "tech"};
    EXPECT_EQ(log, expected);
    // The grant still held is given back before the plug-in hears of the close.
    ASSERT_FALSE(st.calls.empty());
    EXPECT_EQ(st.calls.back(), "libPreClose");
    EXPECT_EQ(tgLib::find(name("mylib")), nullptr);
    EXPECT_EQ(tgFake::liveObjects(), 0);

    log.clear();
    openLib(dir / "mylib");
    EXPECT_EQ(log, std::vector<std::string>{"postOpen"});
}

TEST_F(LibFixture, HandleChecksRefuseObjectsThatAreNoLibrary)
{
    tgLib* lib = createLib();
    tgLib* notALib = reinterpret_cast<tgLib*>(tgSession::get());
    EXPECT_THROW_MSG(notALib->getAccess(tgcReadLibAccess), tgcInvalidLib,
                     "Tesselgrid expected a library object but a invalid Tesselgrid object was passed.");
    EXPECT_THROW_MSG(notALib->close(), tgcInvalidLib);
    EXPECT_NE(lib, nullptr);
}

TEST_F(LibFixture, ApplicationsReachTheStoragePlugInOfALibrary)
{
    tgLib* lib = createLib();
    tgCommon::IBase* plugIn = nullptr;
    tgCommon::InterfaceAccess<tgLib>::getInterface(lib, plugIn);
    ASSERT_NE(plugIn, nullptr);
    void* caps = reinterpret_cast<void*>(1);
    EXPECT_EQ(plugIn->queryInterface(tgPlugIn::IID_IDMSystemCaps, &caps), tgCommon::IBase::cNoInterface);
    EXPECT_EQ(caps, nullptr);
    plugIn->release();
    tgLib* notALib = reinterpret_cast<tgLib*>(tgSession::get());
    EXPECT_THROW_MSG(tgCommon::InterfaceAccess<tgLib>::getInterface(notALib, plugIn), tgcInvalidLib);
}
