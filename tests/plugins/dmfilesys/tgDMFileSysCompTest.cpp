// The component as a whole: registration, attributes, the library
// description file, creating and opening library directories, metrics.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "FileLocking.h"
#include "IDMSystemCaps.h"
#include "tgDMFileSysComp.h"
#include "tgDMFileSysMsgTable.h"
#include "tgFSTestSupport.h"
#include "tgMsgMatchers.h"
#include "tgPlugInError.h"
#include "tgPlugInMgr.h"

using namespace tgFSTest;
using namespace tgPlugIn;
using tgDMFileSys::tgDMFileSysComp;

namespace {

const char* const descWithAttrs = "<?xml version=\"1.0\"?>\n"
                                  "\n"
                                  "<Library DMSystem=\"tgDMFileSys\">\n"
                                  "    <tgDMFileSys libReadOnly=\"No\"\n"
                                  "                 origFileSystem=\"Unix\"/>\n"
                                  "</Library>\n";

}  // namespace

TEST(tgDMFileSysComp, RegistrationUnderBothClassIdentifiers)
{
    tgDMFileSysInit();
    for (const char* classId : {"tgDMFileSys", "tgDMSystem"}) {
        void* made = nullptr;
        tgCommon::tgPlugInMgr::getPlugInMgr()->createInstance(classId, nullptr, IID_ILib, &made);
        SPtr<ILib> lib(static_cast<ILib*>(made));
        lib->release();
        EXPECT_NE(dynamic_cast<tgDMFileSysComp*>(lib.get()), nullptr) << classId;
        EXPECT_EQ(take([&] {
                      tgCommon::IString* name = nullptr;
                      lib->getDMSystemName(name);
                      return name;
                  }()),
                  "tgDMFileSys");
    }
    EXPECT_THROW_MSG(tgDMFileSysInit(), tgCommon::IBase::cFail,
                     "Fail: A factory for classId 'tgDMFileSys' is already registered.");
}

TEST(tgDMFileSysComp, FoundThroughItsDescriptionFilesAndQueried)
{
    Scratch scratch;
    Library library(scratch.path("lib"));
    void* out = reinterpret_cast<void*>(1);
    const tgCommon::Guid unknown = {{1, 2, 3}};
    EXPECT_EQ(library.lib->queryInterface(unknown, &out), tgCommon::IBase::cNoInterface);
    EXPECT_EQ(out, nullptr);
    for (const tgCommon::Guid* iid : {&IID_ILocking, &IID_IDMSystemCaps, &tgDMFileSys::IID_IFSLockD}) {
        ASSERT_EQ(library.lib->queryInterface(*iid, &out), tgCommon::IBase::cOK);
        static_cast<tgCommon::IBase*>(out)->release();
    }

    library.lib->queryInterface(IID_IDMSystemCaps, &out);
    SPtr<IDMSystemCaps> caps(static_cast<IDMSystemCaps*>(out));
    caps->release();
    uint32_t n = 7;
    EXPECT_TRUE(caps->getMetric("MaxCellViews", n));
    EXPECT_EQ(n, 20000u);
    n = 7;
    EXPECT_FALSE(caps->getMetric("maxcellviews", n));
    EXPECT_EQ(n, 7u);
    double d = 0;
    EXPECT_FALSE(caps->getMetric("MaxNameLength", d));
    EXPECT_FALSE(caps->queryCapability("SupportsViewFiles"));
}

TEST(tgDMFileSysComp, InitReadsItsOwnAttributesOnly)
{
    Scratch scratch;
    Library library(scratch.path("lib"), cSharedMode,
                    {{"origFileSystem", "Windows"}, {"origFileSystem", "Mac"}, {"libReadOnly", "YES"}, {"other", "x"}});
    EXPECT_EQ(library.comp->getLibNameSpace(), IDMAccess::cWindowsNS);
    EXPECT_FALSE(library.comp->isLibReadOnly());
    IAttrIter* attrs = nullptr;
    library.lib->getAttributes(attrs);
    SPtr<IAttrIter> held(attrs);
    attrs->release();
    EXPECT_EQ(readAttrs(attrs), (std::vector<std::pair<std::string, std::string>>{{"libReadOnly", "No"},
                                                                                   {"origFileSystem", "Windows"}}));
    Library readOnly(scratch.path("lib2"), cSharedMode, {{"libReadOnly", "yes"}});
    EXPECT_TRUE(readOnly.comp->isLibReadOnly());
    EXPECT_EQ(readOnly.comp->getWritePath(), scratch.path("lib2"));
}

TEST(tgDMFileSysComp, CreatingALibraryDirectory)
{
    Scratch scratch;
    scratch.write("file", "x");
    scratch.mkdir("full");
    scratch.write("full/.hidden", "");
    for (const char* existing : {"file", "full"}) {
        Library library(scratch.path(existing));
        EXPECT_THROW_MSG(library.lib->libPreCreate(), tgDMFileSys::tgcLibExists, "Library already exists.") << existing;
    }

    Library fresh(scratch.path("new"));
    fresh.lib->libPreCreate();
    fresh.lib->libPostCreate();
    EXPECT_EQ(scratch.read("new/.tglib"), descWithAttrs);
    EXPECT_EQ(scratch.list("new"), (std::vector<std::string>{".tglib"}));
    EXPECT_TRUE(fresh.lib->libExists(scratch.path("new").c_str()));
    EXPECT_FALSE(fresh.lib->libExists(scratch.path("missing").c_str()));

    // An empty directory is used as it is.
    scratch.mkdir("empty");
    Library empty(scratch.path("empty"));
    empty.lib->libPreCreate();
    EXPECT_TRUE(scratch.exists("empty"));
}

TEST(tgDMFileSysComp, OpeningWritesAMissingDescriptionOnlyWhereItMay)
{
    Scratch scratch;
    scratch.mkdir("rw");
    Library writable(scratch.path("rw"));
    writable.lib->libPreOpen();
    EXPECT_EQ(scratch.read("rw/.tglib"), "<?xml version=\"1.0\"?>\n\n<Library DMSystem=\"tgDMFileSys\">\n</Library>\n");

    scratch.mkdir("ro");
    chmod(scratch.path("ro").c_str(), 0555);
    Library readOnly(scratch.path("ro"));
    readOnly.lib->libPreOpen();
    EXPECT_FALSE(scratch.exists("ro/.tglib"));
}

TEST(tgDMFileSysComp, SettingAttributesRewritesTheDescription)
{
    Scratch scratch;
    Library library(scratch.path("lib"));
    library.lib->libPreCreate();
    library.lib->libPostCreate();
    SPtr<AttrArray> attrs = makeAttrs({{"libReadOnly", "Yes"}, {"origFileSystem", "Windows"}, {"other", "1"}});
    library.lib->setAttributes(attrs.get());
    EXPECT_TRUE(library.comp->isLibReadOnly());
    // The name space is chosen when the library is opened, not later.
    EXPECT_EQ(library.comp->getLibNameSpace(), IDMAccess::cUnixNS);
    std::string desc = scratch.read("lib/.tglib");
    EXPECT_NE(desc.find("libReadOnly=\"Yes\""), std::string::npos) << desc;
    EXPECT_EQ(desc.find("other"), std::string::npos) << desc;
    // No temporary file is left beside it.
    EXPECT_EQ(scratch.list("lib"), (std::vector<std::string>{".tglib"}));

    // A version-control system that cannot be loaded leaves none.
    SPtr<AttrArray> vc = makeAttrs({{"VCSystem", "tgNoSuchVC"}});
    library.lib->setAttributes(vc.get());
    IAttrIter* now = nullptr;
    library.lib->getAttributes(now);
    SPtr<IAttrIter> held(now);
    now->release();
    EXPECT_EQ(readAttrs(now).size(), 2u);
}

TEST(tgDMFileSysComp, AFailedDescriptionWriteKeepsTheOldOne)
{
    Scratch scratch;
    Library library(scratch.path("lib"));
    library.lib->libPreCreate();
    library.lib->libPostCreate();
    std::string before = scratch.read("lib/.tglib");
    chmod(scratch.path("lib").c_str(), 0555);
    EXPECT_THROW_MSG(library.comp->createPlugInFile(true), tgDMFileSys::tgcLibDescFileOpenFailed,
                     "Failed to open the library description file: .tglib in " + scratch.path("lib") + ".");
    EXPECT_EQ(scratch.read("lib/.tglib"), before);
}
