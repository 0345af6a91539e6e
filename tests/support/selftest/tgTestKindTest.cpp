// The kind builder: what a declared kind makes, slot by slot, and what a
// database of it does with the declaration.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tgBaseInit.h"
#include "tgBaseObservers.h"
#include "tgDatabaseTbl.h"
#include "tgFeatureTestKind.h"
#include "tgTestKinds.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

// Items that count the preparations for a purge they see.
class CountingTbl : public ItemTbl {
public:
    using ItemTbl::ItemTbl;
    void prePurge() override { prePurges++; }
    static inline int prePurges = 0;
};

const tgTestKind& sampleKind()
{
    static const tgTestKind kind = tgTestKind(tgcTechDBType)
                                       .schemaRev(7, 8)
                                       .slot(40, tgTable<ItemTbl>(tgSlot))
                                       .slot(41, tgTable<CountingTbl>(tgSlot))
                                       .slot(42, tgTable<TextTbl>(tgSlot, tgSlotID))
                                       .listedApart(1)
                                       .extension(500, tgTable<CountingTbl>(tgSlot))
                                       .otherSlots(tgTable<LongIndexTbl>(tgSlot, tgSlotID))
                                       .purgeFirst({1})
                                       .baseSlot(20, 2)
                                       .dataTypeNames([](tgUInt4 slot) { return "slot" + std::to_string(slot); });
    return kind;
}

struct TestKindFixture : ::testing::Test {
    TestKindFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
    }
};

}  // namespace

TEST_F(TestKindFixture, DeclaredSlotsGetTheirTablesAndIdentifiers)
{
    tgTestDB db(sampleKind());
    EXPECT_EQ(db.getType(), tgUInt4(tgcTechDBType));
    EXPECT_EQ(db.getSchemaRev(), 7u);
    EXPECT_EQ(db.getZSchemaRev(), 8u);
    EXPECT_TRUE(db.hasZSupport());
    ASSERT_EQ(db.getNumBuiltInSlots(), 3u);
    EXPECT_EQ(db.getNumListedApart(), 1u);
    EXPECT_EQ(db.getSlotDataID(2), 42u);
    EXPECT_NE(dynamic_cast<CountingTbl*>(db.createDataTbl(1)), nullptr);
    EXPECT_NE(dynamic_cast<TextTbl*>(db.createDataTbl(2)), nullptr);
    // The database object's table is a database table of the design type.
    ASSERT_NE(db.getObject(), nullptr);
    EXPECT_NE(dynamic_cast<tgDatabaseTbl*>(db.getDataTbl(db.getDatabaseTblSlot())), nullptr);
    EXPECT_EQ(db.getObject()->getTypeNumber(), tgUInt4(dbObjectType));
    // The kind's entry of the base data type map, and its data type names.
    EXPECT_EQ(tgDatabase::dtIndexMap[tgcTechDBType][20], 2u);
    tgString name;
    db.getDataTypeName(2, name);
    EXPECT_STREQ(name.getData(), "slot2");
}

TEST_F(TestKindFixture, ExtensionsByKeyOtherwiseTheOtherSlotsTable)
{
    tgTestDB db(sampleKind());
    const tgUInt4 byKey = db.addDataTbl(500, 77);
    const tgUInt4 other = db.addDataTbl(501, 78);
    EXPECT_NE(dynamic_cast<CountingTbl*>(db.createDataTbl(byKey)), nullptr);
    EXPECT_NE(dynamic_cast<LongIndexTbl*>(db.createDataTbl(other)), nullptr);
    EXPECT_EQ(db.allocated, 2u);
}

// A table given to one database replaces the kind's in that database only.
TEST_F(TestKindFixture, ATableGivenToOneDatabaseOnly)
{
    tgTestDB changed(sampleKind());
    changed.useTable(0, tgTable<CountingTbl>(tgSlot));
    tgTestDB plain(sampleKind());
    EXPECT_NE(dynamic_cast<CountingTbl*>(changed.createDataTbl(0)), nullptr);
    EXPECT_EQ(dynamic_cast<CountingTbl*>(plain.createDataTbl(0)), nullptr);
}

// The purge-first slots prepare before the database goes, those of loaded
// tables only.
TEST_F(TestKindFixture, PurgeFirstSlotsPrepare)
{
    CountingTbl::prePurges = 0;
    (new tgTestDB(sampleKind()))->purge();
    EXPECT_EQ(CountingTbl::prePurges, 0);
    tgTestDB* loaded = new tgTestDB(sampleKind());
    loaded->createDataTbl(1);
    loaded->purge();
    EXPECT_EQ(CountingTbl::prePurges, 1);
}

// A kind copied from another keeps the other's declaration but for what it
// changes: the feature kind is the file kind with four more slots.
TEST_F(TestKindFixture, DerivedKindsKeepTheirBase)
{
    const tgTestKind& file = fileKind();
    const tgTestKind& features = featureFileKind();
    ASSERT_EQ(file.getNumBuiltIn(), 6u);
    ASSERT_EQ(features.getNumBuiltIn(), 10u);
    for (tgUInt4 s = 0; s < 6; s++)
        EXPECT_EQ(features.getIDs()[s], file.getIDs()[s]) << s;
    EXPECT_EQ(features.getNumListedApart(), file.getNumListedApart());
    AppDB app;
    EXPECT_NE(dynamic_cast<ItemTbl*>(app.createDataTbl(5)), nullptr);
    FileDB plain;
    EXPECT_NE(dynamic_cast<TextTbl*>(plain.createDataTbl(5)), nullptr);
}

// Read lazily: the file stays open and tables are read on first use,
// whatever its size.
TEST_F(TestKindFixture, LazyDatabasesReadTableByTable)
{
    char dir[] = "/tmp/tgTestKindXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/small.db";
    {
        FileDB db;
        fillColumns(db, 10);
        db.save(tgString(path.c_str()));
    }
    for (const bool lazy : {false, true}) {
        FileDB back('r');
        back.lazy = lazy;
        back.open(tgString(path.c_str()));
        EXPECT_EQ(back.isPartiallyLoaded(), lazy);
        EXPECT_EQ(back.items()->getNumUsed(), 10u);
    }
    std::remove(path.c_str());
    rmdir(dir);
}
