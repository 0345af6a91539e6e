// The link to the library-definition plug-in and the access object it
// hands the plug-in.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tgDMMsgTable.h"
#include "tgLibDefLink.h"
#include "tgLibDefTestUtil.h"
#include "tgMsgMatchers.h"

using namespace tgDMTest;

TEST(LibDefLink, AMissingPlugInIsReportedAndTriedAgain)
{
    // Each test runs in its own process, so the plug-in search path set
    // here is the one the plug-in manager reads first.
    TempDir plugins;
    writeFile(plugins / "tgLibDefSystem.plg", "<plugin treatAs=\"tgNoSuchLibDef\"/>\n");
    ::setenv("TG_PLUGIN_PATH", plugins.str().c_str(), 1);
    start();
    EXPECT_THROW_MSG(tgLibDefList::openLibs(), tgcCannotAccessLibDefPlugIn,
                     ::testing::StartsWith("Could not access LibDef plug-in for tgLibDefSystem: #11: "));
    EXPECT_EQ(tgLibDefLink::getILibDef(), nullptr);

    // Once the class leads somewhere the next call makes the plug-in.
    writeFile(plugins / "tgLibDefSystem.plg", "<plugin treatAs=\"tgLibDef\"/>\n");
    tgString name;
    tgLibDefList::getDefaultFileName(name);
    EXPECT_STREQ(name.getData(), "lib.defs");
    EXPECT_NE(tgLibDefLink::getILibDef(), nullptr);
}

TEST(LibDefLink, PlugInFailuresBecomeOneLibraryError)
{
    start();
    EXPECT_THROW_MSG(tgLibDefLink::iException(3502, tgString("")), tgcLibDefPlugInException,
                     "Received exception from tgLibDefSystem plug-in #3502: .");
    struct NoText : tgCommon::IException {
        uint32_t getMsgId() const override { return 7; }
        const char* getMsg() const override { return nullptr; }
    };
    EXPECT_THROW_MSG(tgLibDefLink::call([](tgPlugIn::ILibDef*) -> int { throw NoText(); }), tgcLibDefPlugInException,
                     "Received exception from tgLibDefSystem plug-in #7: .");
}

TEST(LibDefLink, InitTwiceReplacesPlugInAndAccessObject)
{
    start();
    tgLibDefLink::init();
    tgLibDefLink::init();
    ASSERT_NE(tgLibDefLink::getAccess(), nullptr);
    ASSERT_NE(tgLibDefLink::getILibDef(), nullptr);
    // The link holds one reference to each: adding and releasing one more
    // shows a count of 1 before and after.
    tgPlugIn::ILibDefAccess* access = tgLibDefLink::getAccess();
    EXPECT_EQ(access->addRef(), 1u);
    EXPECT_EQ(access->release(), 1u);
    EXPECT_EQ(access->getRefCount(), 1u);
}

TEST(LibDefLink, TheAccessObjectWarnsGenerationZeroWithTypeTwo)
{
    start();
    WarningRecorder seen;
    tgLibDefAccess* access = new tgLibDefAccess;
    access->addRef();
    EXPECT_TRUE(access->warn(nullptr, tgString("careful")));
    ASSERT_EQ(seen.warnings.size(), 1u);
    EXPECT_EQ(seen.warnings[0].list, nullptr);
    EXPECT_EQ(seen.warnings[0].text, "careful");
    EXPECT_EQ(seen.warnings[0].type, tgcPlugInLibDefListWarningType);

    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(access->queryInterface(tgPlugIn::IID_ILibDef, &out), tgCommon::IBase::cFail);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(access->queryInterface(tgPlugIn::IID_ILibDefAccess, &out), tgCommon::IBase::cOK);
    EXPECT_EQ(out, static_cast<tgPlugIn::ILibDefAccess*>(access));
    EXPECT_EQ(access->release(), 1u);
    EXPECT_EQ(access->release(), 0u);
}
