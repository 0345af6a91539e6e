// Design attributes and design-level changes: cell types, attribute texts,
// the time of the last save, time stamps, the default constraint group and
// its record in the file, table numbering and the checks of a file's
// header.
#include "tgDesignFileTestUtil.h"

#include <climits>
#include <ctime>

#include "tgConstraintGroup.h"
#include "tgDesignEnums.h"
#include "tgDesignError.h"

using namespace tgDesignFileTest;

namespace {

struct tgDesignAttr : DesignFileTest {
    tgDesignAttr() { makeLib("lib"); }
};

struct Modifies : Events {
    void onPreModify(tgDesign* d, tgDesignModTypeEnum m) override { add("preModify " + cell(d) + " " + std::to_string(m)); }
    void onPostModify(tgDesign* d, tgDesignModTypeEnum m) override
    {
        add("postModify " + cell(d) + " " + std::to_string(m));
    }
};

}  // namespace

TEST_F(tgDesignAttr, EnumerationNames)
{
    EXPECT_EQ(raisedText([] { tgCellType(tgString("Block")); }), "Invalid cellType name.");
    EXPECT_EQ(tgCellTypeEnum(tgCellType(tgString("coreWellTap"))), 15u);
    EXPECT_STREQ(tgCellType(tgcPadAreaIOCellType).getName().getData(), "padAreaIO");
    EXPECT_EQ(tgDesignAttrTypeEnum(tgDesignAttrType(tgString("lastSavedTime"))), 4u);
    EXPECT_EQ(raised([] { tgDesignAttrType(tgString("LibName")); }), unsigned(tgcInvalidDesignAttrTypeName));
}

TEST_F(tgDesignAttr, CellTypeChangesAreTold)
{
    tgDesign* d = open("c", 'w');
    EXPECT_EQ(tgCellTypeEnum(d->getCellType()), tgcNoneCellType);
    d->save();
    Modifies events;
    d->setCellType(tgCellType(tgcNoneCellType));
    EXPECT_TRUE(d->isModified());
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preModify c 0", "postModify c 0"}));
    d->setCellType(tgCellType(tgcCornerCellType));
    d->save();
    d->purge();
    d = open("c", 'r');
    EXPECT_EQ(tgCellTypeEnum(d->getCellType()), tgcCornerCellType);
    // A sub master refuses before anything is told.
    events.take();
    tgDesignData* db = data(d);
    db->setFlags(db->getFlags() | tgDesignData::subMasterFlag);
    EXPECT_EQ(raisedText([&] { d->setCellType(tgCellType(tgcPadCellType)); }),
              "Operation cannot be performed on a subMaster.");
    EXPECT_TRUE(events.take().empty());
    EXPECT_FALSE(d->isModified());
    db->setFlags(db->getFlags() & ~tgDesignData::subMasterFlag);
}

TEST_F(tgDesignAttr, TimeStamps)
{
    tgDesign* d = open("c", 'w');
    const unsigned before = d->getTimeStamp();
    d->setCellType(tgCellType(tgcCoreCellType));
    d->setCellType(tgCellType(tgcPadCellType));
    EXPECT_EQ(d->getTimeStamp(), before + 2);
    d->save();
    d->enableTimeStamps(false);
    d->setCellType(tgCellType(tgcCoreCellType));
    EXPECT_EQ(d->getTimeStamp(), before + 2);
    EXPECT_TRUE(d->isModified());
}

TEST_F(tgDesignAttr, AttributeTexts)
{
    tgDesign* d = open("c", 'w');
    tgDesignData* db = data(d);
    tgString n, v;
    db->getAttrInfo(tgcLibNameDesignAttrType, n, v, nullptr);
    EXPECT_STREQ(n.getData(), "libName");
    EXPECT_STREQ(v.getData(), "lib");
    db->getAttrInfo(tgcViewNameDesignAttrType, n, v, nullptr);
    EXPECT_STREQ(v.getData(), "layout");
    d->setCellType(tgCellType(tgcBlockRingCellType));
    db->getAttrInfo(tgcCellTypeDesignAttrType, n, v, nullptr);
    EXPECT_STREQ(v.getData(), "blockRing");
    // Never saved: the text of time 0, without a line break.
    db->getAttrInfo(tgcLastSavedTimeDesignAttrType, n, v, nullptr);
    const time_t zero = 0;
    std::string expected = std::ctime(&zero);
    expected.pop_back();
    EXPECT_EQ(std::string(v.getData()), expected);
    EXPECT_EQ(expected.size(), 24u);
    db->getAttrInfo(8, n, v, nullptr);
    EXPECT_STREQ(n.getData(), "Unknown");
    EXPECT_STREQ(v.getData(), "???");
    // A time the calendar cannot show has a text of its own, no crash.
    tgDesignTimeText(LONG_MAX, v);
    EXPECT_STREQ(v.getData(), "???");
    tgString name;
    db->getDatabaseName(name);
    EXPECT_STREQ(name.getData(), "design lib/c/layout");
}

TEST_F(tgDesignAttr, DefaultConstraintGroup)
{
    tgDesign* d = open("c", 'w');
    EXPECT_FALSE(d->hasDefaultConstraintGroup());
    Modifies events;
    tgConstraintGroup* g = d->getDefaultConstraintGroup();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(d->getDefaultConstraintGroup(), g);
    EXPECT_TRUE(d->hasDefaultConstraintGroup());
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preModify c 2", "postModify c 2"}));
    const tgUInt4 index = data(d)->getDefaultConstraintGroupIndex();
    // A group of another definition changes nothing.
    tgConstraintGroup::create(d, tgString("other"), 0);
    EXPECT_EQ(data(d)->getDefaultConstraintGroupIndex(), index);
    d->save();
    d->purge();
    d = open("c", 'r');
    EXPECT_EQ(data(d)->getDefaultConstraintGroupIndex(), index);
    d->purge();
    // Without a default group the record says none.
    d = open("n", 'w');
    d->save();
    d->purge();
    d = open("n", 'r');
    EXPECT_FALSE(d->hasDefaultConstraintGroup());
}

TEST_F(tgDesignAttr, DamagedHeadersAreRefused)
{
    // A design that claims two kinds of master.
    tgDesign* d = open("two", 'w');
    data(d)->setFlags(data(d)->getFlags() | tgDesignData::superMasterFlag | tgDesignData::subMasterFlag);
    d->save();
    d->purge();
    EXPECT_NE(raisedText([] { open("two", 'r'); }).find("more than one kind of master"), std::string::npos);
    EXPECT_EQ(tgDesign::find(name("lib"), name("two"), name("layout")), nullptr);
    // A default constraint group that is not in the file.
    d = open("grp", 'w');
    data(d)->setDefaultConstraintGroupIndex(5);
    d->save();
    d->purge();
    EXPECT_NE(raisedText([] { open("grp", 'r'); }).find("default constraint group is not in the file"),
              std::string::npos);
    EXPECT_EQ(tgDesign::find(name("lib"), name("grp"), name("layout")), nullptr);
    EXPECT_EQ(tgLib::find(name("lib"))->getAccessLevel(), tgcNoLibAccessLevel);
}

TEST_F(tgDesignAttr, TablesByDataType)
{
    tgDesign* d = open("c", 'w');
    tgDesignData* db = data(d);
    EXPECT_EQ(raisedText([&] { db->allocDataTbl(81, 81); }), "Cannot create object in database specified.");
    EXPECT_EQ(raised([&] { db->allocDataTbl(81, tgUInt4(-15)); }), unsigned(tgcCannotCreateObjectInDatabase));
    // A table whose subsystem is not here is refused rather than stood in for.
    EXPECT_EQ(raised([&] { db->createDataTbl(tgcNetDataType); }), unsigned(tgcCannotCreateObjectInDatabase));
    tgString n;
    for (const auto& c : std::vector<std::pair<tgUInt4, const char*>>{
             {12, "net"}, {24, "LPPHeader"}, {29, "TDLink"}, {0, "prop"}, {80, "viaVariantHeader"}}) {
        db->getDataTypeName(c.first, n);
        EXPECT_STREQ(n.getData(), c.second) << c.first;
    }
    db->getDataTypeName(db->getDatabaseTblSlot(), n);
    EXPECT_STREQ(n.getData(), "design");
    EXPECT_EQ(db->getNumDataItems(), db->getNumSlots() + 25);
}

// A design whose property chain links past the end of its table (one byte
// of a saved design changed) is a damaged file, read without leaving the
// table.
TEST_F(tgDesignAttr, APropertyLinkOutsideItsTableIsADamagedFile)
{
    tgDesign* d = open("c", 'w');
    d->save();
    d->purge();
    std::filesystem::copy_file(std::string(TG_DESIGN_FIXTURE_DIR) + "/propLinkOutOfRange.db", designFile("c"),
                               std::filesystem::copy_options::overwrite_existing);
    d = open("c", 'r');
    const std::string text = raisedText([&] { tgProp::find(d, tgString("p1"), 0); });
    EXPECT_EQ(text.rfind("Corrupted database encountered", 0), 0u) << text;
}
