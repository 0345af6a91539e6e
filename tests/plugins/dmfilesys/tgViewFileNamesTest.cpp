// Logical and physical names of library files, and the names of the back
// end's own files.
#include <gtest/gtest.h>

#include "ProcInfo.h"
#include "tgDMFileSysMsgTable.h"
#include "tgFSTestSupport.h"
#include "tgDMFileSysError.h"
#include "tgLibFileNames.h"
#include "tgMasterTag.h"
#include "tgMsgMatchers.h"
#include "tgViewFileNames.h"

using namespace tgDMFileSys;

TEST(tgViewFileNames, PhysicalNamesOfLogicalNames)
{
    EXPECT_EQ(tgViewFileNames::getPhysicalMap().size(), 18u);
    EXPECT_EQ(tgViewFileNames::getLogicalMap().size(), 16u);
    struct Case {
        bool inCellView;
        const char* logical;
        const char* physical;
    };
    const Case cases[] = {
        {true, "maskLayout", "layout.tg"}, {true, "verilogText", "verilog.v"}, {true, "DMData", "data.dm"},
        {true, "techDB", "tech.db"},       {true, "notes", "notes.file"},     {true, "notes.txt", "notes.txt"},
        {true, "x.file", "x.file"},        {false, "layout.tg", "layout.tg"}, {false, "maskLayout", "maskLayout.file"},
        {false, "DMData", "data.dm"},      {false, "techDB", "tech.db"},      {false, "notes", "notes.file"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tgViewFileNames::getPhysicalName(c.inCellView, c.logical), c.physical) << c.logical;

    EXPECT_THROW_MSG(tgViewFileNames::getPhysicalName(true, "layout.tg"), tgDMFileSys::tgcReservedDMFileName,
                     "Invalid DMFile layout.tg. The reserved physical file name cannot be used. Use the "
                     "logical name instead.");
}

TEST(tgViewFileNames, NamesThatWouldLeaveTheOwnerDirectoryAreRefused)
{
    struct Case {
        const char* logical;
        tgTest::tgMsg error;
    };
    const Case cases[] = {{"../../x.y", Tesselgrid_4::tgcInvalidNameChar},
                          {"a/b", Tesselgrid_4::tgcInvalidNameChar},
                          {".", Tesselgrid_4::tgcInvalidNameSyntax},
                          {"..", Tesselgrid_4::tgcInvalidNameSyntax},
                          {"", Tesselgrid_4::tgcInvalidNameLength}};
    for (const Case& c : cases) {
        for (bool inCellView : {true, false})
            EXPECT_THROW_MSG(tgViewFileNames::getPhysicalName(inCellView, c.logical), c.error) << c.logical;
    }
}

TEST(tgViewFileNames, DiskNamesReadBackAsLogicalNames)
{
    struct Case {
        bool inCellView;
        const char* disk;
        const char* logical;  // null: no library file
    };
    const Case cases[] = {
        {true, "layout.tg", "maskLayout"},      {true, "data.dm", "DMData"},
        {false, "data.dm", "DMData"},           {false, "tech.db", "techDB"},
        {false, "layout.tg", "layout.tg"},      {false, "maskLayout.file", "maskLayout"},
        {true, "maskLayout.file", "maskLayout.file"}, {true, "notes.file", "notes"},
        {true, "a.b.file", "a.b.file"},         {true, "notes.txt", "notes.txt"},
        {true, "README", nullptr},              {false, "x.file", "x"},
    };
    for (const Case& c : cases) {
        std::string name = c.disk;
        bool isFile = tgViewFileNames::getLogicalName(name, c.inCellView);
        EXPECT_EQ(isFile, c.logical != nullptr) << c.disk;
        EXPECT_EQ(name, c.logical ? c.logical : c.disk) << c.disk;
    }
}

TEST(tgLibFileNames, CacheNamesAndTheirOwners)
{
    struct Case {
        const char* name;
        bool isCache;
        const char* host;
        unsigned long pid;
    };
    const Case cases[] = {
        {"layout.tg.ws1.site.4711.tgcache", true, "ws1.site", 4711},
        {"data.dm.ws2.12.tgcache", true, "ws2", 12},
        {"notes.txt.ws3.9.tgcache", true, "", 9},
        {"layout.tg.ws1.0.tgcache", false, "", 0},
        {"layout.tg.ws1.abc.tgcache", false, "", 0},
        {"layout.tg.ws1.99999999999.tgcache", false, "", 0},
        {".tgcache", false, "", 0},
        {"layout.tg", false, "", 0},
    };
    for (const Case& c : cases) {
        tgCommon::ProcInfo owner;
        EXPECT_EQ(tgLibFileNames::isCacheFile(c.name, &owner), c.isCache) << c.name;
        if (c.isCache) {
            EXPECT_STREQ(owner.getHostName(), c.host) << c.name;
            EXPECT_EQ(owner.getId(), c.pid) << c.name;
        }
    }
    EXPECT_EQ(tgLibFileNames::getCachePath("/l/c/v/layout.tg", "ws1", 4711), "/l/c/v/layout.tg.ws1.4711.tgcache");
}

TEST(tgLibFileNames, StakeNamesAndNamesThatAreNeverMasterFiles)
{
    for (const char* name : {"layout.tg.zellck", ".zellck", "layout.tg.zellck.RIZA30.hostA.4711"})
        EXPECT_TRUE(tgLibFileNames::isEditLockFile(name)) << name;
    for (const char* name : {"layout.tg", "x.zellck.bak", "abc.RIZA30.h.1", "zellck"})
        EXPECT_FALSE(tgLibFileNames::isEditLockFile(name)) << name;
    for (const char* name : {"data.dm", "master.tag", "pc.db", ".nfs0001", "layout.tg+", "layout.tg-",
                             "layout.tg.zellck", "layout.tg.h.1.tgcache"})
        EXPECT_TRUE(tgLibFileNames::isNotMasterFile(name)) << name;
    for (const char* name : {"layout.tg", "verilog.v", "notes.txt"})
        EXPECT_FALSE(tgLibFileNames::isNotMasterFile(name)) << name;
}

TEST(tgMasterTag, ReadingNamesTheFirstWordAfterTheDashLines)
{
    EXPECT_EQ(tgMasterTag::format("layout.tg"), "-- Master.tag File, Rev:1.0\nlayout.tg\n");
    struct Case {
        const char* text;
        const char* name;  // null: names nothing
    };
    const Case cases[] = {
        {"-- Master.tag File, Rev:1.0\nlayout.tg\n", "layout.tg"},
        {"layout.tg", "layout.tg"},
        {"-- a\n-- b\n\n   sch.tg  trailing\n", "sch.tg"},
        {"-- Master.tag File, Rev:1.0\n", nullptr},
        {"-- Master.tag File, Rev:1.0", nullptr},
        {"-- header\n \n\t\n", nullptr},
        {"", nullptr},
        {"-- header\n../x.txt\n", nullptr},
        {"-- header\nsub/x.txt\n", nullptr},
        {"-- header\n..\n", nullptr},
    };
    for (const Case& c : cases) {
        std::string name;
        EXPECT_EQ(tgMasterTag::parse(c.text, name), c.name != nullptr) << c.text;
        if (c.name) {
            EXPECT_EQ(name, c.name);
        }
    }
}
