// Library-management data of libraries, cells, views and cell views kept
// by the file-system back end: opening in every mode, reference counts,
// edit locks, saving, reverting, purging, and the refusals.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMDataDB.h"
#include "tgDMFileTbl.h"
#include "tgDMMsgTable.h"
#include "tgDMOnDiskUtil.h"
#include "tgLibData.h"
#include "tgMsgMatchers.h"
#include "tgProp.h"
#include "tgScalarProp.h"
#include "tgSession.h"
#include "tgSessionObserverPvt.h"
#include "tgViewTbl.h"
#include "tgViewTypeTbl.h"

using namespace tgDMTest;

namespace {

typedef OnDisk DMDataOnDisk;

tgViewType* maskLayout() { return tgViewType::find(tgString("maskLayout")); }

int intProp(tgDMData* data, const char* n)
{
    tgProp* p = tgProp::find(data, tgString(n), 0);
    return p ? static_cast<tgIntProp*>(p)->getValue() : -1;
}

}  // namespace

TEST_F(DMDataOnDisk, ReadingNeedsAFileWithContent)
{
    tgCell::get(lib, name("inv"));
    EXPECT_THROW_MSG(tgCellDMData::open(name("mylib"), name("inv"), 'r'), tgcDMDataFileMissing,
                     "Open of DMData for cell 'mylib/inv' failed - database file does not exist on disk.");

    tgCellDMData* made = tgCellDMData::open(name("mylib"), name("inv"), 'a');
    EXPECT_FALSE(tgCellDMData::exists(name("mylib"), name("inv")) == false);  // open counts as existing
    made->close();
    std::ofstream(at("inv/data.dm")).flush();  // the entry exists; the file is empty
    EXPECT_THROW_MSG(tgCellDMData::open(name("mylib"), name("inv"), 'r'), tgcDMDataFileEmpty,
                     "Open of DMData for cell 'mylib/inv' failed - database file is empty.");
    EXPECT_FALSE(tgCellDMData::exists(name("mylib"), name("inv")));

    EXPECT_THROW_MSG(tgCellDMData::open(name("mylib"), name("inv"), 'x'), tgcInvalidDMDataMode,
                     "Attempt to open or reopen DMData with an undefined access mode: x.");
    EXPECT_THROW_MSG(tgCellDMData::open(name("nolib"), name("inv"), 'a'), tgcLibNotFound, "Library nolib not found.");
    EXPECT_THROW_MSG(tgCellDMData::open(name("mylib"), name("nocell"), 'r'), tgcCellNotFound, "Cell nocell not found.");
    EXPECT_THROW_MSG(tgDMData::open(reinterpret_cast<tgDMContainer*>(made), 'r'), tgcInvalidDMContainer);
}

TEST_F(DMDataOnDisk, OpenAgainAddsAReferenceAndWriteModeEmpties)
{
    tgCell* inv = tgCell::get(lib, name("inv"));
    tgDMData* data = tgDMData::open(inv, 'a');
    tgIntProp::create(data, "k", 1);
    DataEvents seen;
    EXPECT_EQ(tgDMData::open(inv, 'r'), data);
    EXPECT_EQ(data->getRefCount(), 2u);
    EXPECT_EQ(data->getMode(), 'a');
    EXPECT_TRUE(seen.events.empty());

    EXPECT_EQ(tgDMData::open(inv, 'w'), data);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"preReopen w", "truncate", "postReopen a"}));
    EXPECT_EQ(intProp(data, "k"), -1);
    EXPECT_EQ(data->getRefCount(), 3u);

    // close at 3 and 2 keeps it; purge ends it whatever the count.
    data->close();
    data->close();
    EXPECT_EQ(tgDMData::find(inv), data);
    EXPECT_EQ(data->getRefCount(), 1u);
    tgDMData::open(inv, 'r');
    data->purge();
    EXPECT_EQ(tgDMData::find(inv), nullptr);
    EXPECT_EQ(seen.events.back(), "purge");
}

TEST_F(DMDataOnDisk, SavedDataReadsBackAndCopiesAreSeparate)
{
    tgCell* inv = tgCell::get(lib, name("inv"));
    DataEvents seen;
    tgDMData* data = tgDMData::open(inv, 'a');
    tgIntProp::create(data, "k", 7);
    EXPECT_TRUE(data->isModified());
    data->save();
    EXPECT_FALSE(data->isModified());
    EXPECT_EQ(seen.events, (std::vector<std::string>{"firstOpen", "preSave", "postSave 1"}));
    EXPECT_TRUE(std::filesystem::exists(at("inv/data.dm")));

    // A save-recover copy, then a change that is saved to neither.
    tgIntProp::create(data, "j", 1);
    data->save(tgcCriticalSaveType);
    static_cast<tgIntProp*>(tgProp::find(data, tgString("k"), 0))->setValue(8);
    EXPECT_TRUE(tgDMData::exists(inv, tgcCriticalSaveType));
    EXPECT_THROW_MSG(tgDMData::recover(inv, tgcCriticalSaveType), tgcRecoverWhileOpen,
                     "Cannot open the 'tgCriticalSave' recover file because the DMData database is already open in "
                     "memory.");
    EXPECT_THROW_MSG(tgDMData::destroy(inv), tgcDestroyOpenDMData);
    data->revert();
    EXPECT_EQ(intProp(data, "k"), 7);
    EXPECT_EQ(intProp(data, "j"), -1);
    data->close();

    tgDMData* copy = tgDMData::recover(inv, tgcCriticalSaveType);
    EXPECT_TRUE(copy->isRecovered());
    EXPECT_EQ(copy->getMode(), 'r');
    EXPECT_EQ(intProp(copy, "j"), 1);
    EXPECT_THROW_MSG(copy->save(), tgcSaveReadOnlyDMData);
    copy->close();

    tgDMData::destroy(inv, tgcCriticalSaveType);
    EXPECT_FALSE(tgDMData::exists(inv, tgcCriticalSaveType));
    EXPECT_THROW_MSG(tgDMData::destroy(inv, tgcCriticalSaveType), tgcSaveRecoverFileMissing);
    tgDMData::destroy(inv);
    EXPECT_FALSE(std::filesystem::exists(at("inv/data.dm")));
    EXPECT_THROW_MSG(tgDMData::destroy(inv), tgcDestroyMissingDMData);
}

TEST_F(DMDataOnDisk, TheEditLockFollowsTheModeAndARewriteOnDiskIsSeen)
{
    tgCell* inv = tgCell::get(lib, name("inv"));
    tgDMData* data = tgDMData::open(inv, 'a');
    data->save();
    EXPECT_TRUE(std::filesystem::exists(at("inv/data.dm.zellck")));
    data->reopen('r');
    EXPECT_FALSE(std::filesystem::exists(at("inv/data.dm.zellck")));
    data->reopen('a');  // from read to append the file is not checked
    EXPECT_TRUE(std::filesystem::exists(at("inv/data.dm.zellck")));
    data->reopen('r');

    // Another writer replaces the file while no lock is held.
    const std::string saved = at("inv/data.dm");
    std::filesystem::copy_file(saved, saved + ".new");
    std::filesystem::rename(saved + ".new", saved);
    EXPECT_THROW_MSG(data->reopen('A'), tgcDatabaseNewerOnDisk,
                     "DMData database on disk is newer than the database in memory.");
    EXPECT_FALSE(std::filesystem::exists(at("inv/data.dm.zellck")));
    EXPECT_EQ(data->getMode(), 'r');
    data->revert();
    data->reopen('A');
    EXPECT_EQ(data->getMode(), 'A');
}

TEST_F(DMDataOnDisk, AFailedReopenKeepsNoReference)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    tgCell* inv = tgCell::get(lib, name("inv"));
    tgDMData* data = tgDMData::open(inv, 'a');
    data->save();
    data->reopen('r');
    ::chmod(at("inv/data.dm").c_str(), 0444);
    EXPECT_THROW_MSG(tgDMData::open(inv, 'a'), tgcFileNotWritable);
    EXPECT_EQ(data->getRefCount(), 1u);
    data->close();
    EXPECT_EQ(tgDMData::find(inv), nullptr);
}

TEST_F(DMDataOnDisk, TheKindsAndTheirNames)
{
    tgCellViewDMData* cv = tgCellViewDMData::open(name("mylib"), name("inv"), name("layout"), maskLayout(), 'a');
    ASSERT_TRUE(cv);
    tgCellView* handle = tgCellView::find(lib, name("inv"), name("layout"));
    ASSERT_TRUE(handle);
    EXPECT_EQ(tgDMData::find(handle), cv);
    EXPECT_EQ(tgCellViewDMData::find(name("mylib"), name("inv"), name("layout")), cv);
    tgString text;
    cv->getCellName(tgNativeNS(), text);
    EXPECT_STREQ(text.getData(), "inv");
    cv->getViewName(tgNativeNS(), text);
    EXPECT_STREQ(text.getData(), "layout");
    EXPECT_EQ(cv->getViewType(), maskLayout());
    EXPECT_THROW_MSG(reinterpret_cast<tgCellDMData*>(cv)->getCellName(tgNativeNS(), text), tgcInvalidCell,
                     "Tesselgrid expected an tgCell object but an invalid cell object was passed.");

    // The registry is rebuilt after static memory was given back.
    tgSessionObserverPvt::notifyMinimizeStaticVMObservers();
    EXPECT_EQ(tgDMDataDB::hashTbl, nullptr);
    EXPECT_EQ(tgCellViewDMData::find(name("mylib"), name("inv"), name("layout")), cv);

    // The file-system back end keeps no files of views.
    EXPECT_THROW_MSG(tgViewDMData::open(name("mylib"), name("layout"), maskLayout(), 'a'), tgcPlugInException,
                     ::testing::HasSubstr("#9003"));
    EXPECT_FALSE(tgViewDMData::exists(name("mylib"), name("layout"), tgcAutoSaveType));
    EXPECT_THROW_MSG(tgViewDMData::recover(name("mylib"), name("layout"), tgcAutoSaveType), tgcViewDMDataSaveRecover);

    tgLibDMData* libData = tgLibDMData::open(name("mylib"), 'w');
    EXPECT_EQ(tgDMData::find(lib), libData);
    libData->getLibName(tgNativeNS(), text);
    EXPECT_STREQ(text.getData(), "mylib");
    EXPECT_EQ(libData->getLib(), lib);
    EXPECT_EQ(tgDMData::getOpenDMDataObjs().getCount(), 2u);

    EXPECT_THROW_MSG(tgCellViewDMData::open(name("mylib"), name("nand"), name("layout"), maskLayout(), 'r'),
                     tgcCellViewOwnerMissing);
    EXPECT_EQ(tgCellViewDMData::find(name("mylib"), name("nand"), name("layout")), nullptr);
    EXPECT_EQ(lib->getAccessLevel(), tgcWriteLibAccessLevel);
}

TEST_F(DMDataOnDisk, TimeStampsDataTypeNamesAndTables)
{
    tgLibDMData* data = tgLibDMData::open(name("mylib"), 'a');
    tgDMDataDB* db = static_cast<tgDMDataDB*>(data->getPageDatabase());
    EXPECT_EQ(data->getTimeStamp(tgcDMDataDataType), db->tgDatabase::getTimeStamp());
    EXPECT_EQ(data->getTimeStamp(tgcGroupDMDataDataType), 0u);
    EXPECT_THROW_MSG(data->getTimeStamp(tgcAppObjectDMDataDataType), tgcInvalidTimeStampDataType,
                     "Invalid datatype for timeStamp.");
    tgString text;
    db->getDataTypeName(0, text);
    EXPECT_STREQ(text.getData(), "prop");
    db->getDataTypeName(14, text);
    EXPECT_STREQ(text.getData(), "groupDef");
    EXPECT_THROW_MSG(db->createDataTbl(4), tgcCannotCreateObjectInDatabase);
    EXPECT_EQ(tgDMData::getRevNumber(), 3u);
}

TEST_F(DMDataOnDisk, ClosingALibraryOrDestroyingACellPurgesItsData)
{
    tgCell* inv = tgCell::get(lib, name("inv"));
    tgDMData* data = tgDMData::open(inv, 'a');
    tgIntProp::create(data, "unsaved", 1);
    DataEvents seen;
    inv->destroy();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"purge"}));
    EXPECT_FALSE(data->isValid());

    tgLibDMData::open(name("mylib"), 'a');
    tgCellDMData::open(name("mylib"), name("nand"), 'a');
    lib->close();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"purge", "firstOpen", "firstOpen", "purge", "purge"}));
    EXPECT_EQ(tgDMData::getOpenDMDataObjs().getCount(), 0u);
}
