// The start-up of the technology library: once per process, its build
// record, the behaviour objects, the tables of each slot and their names.
#include <gtest/gtest.h>

#include "tgBuildInfo.h"
#include "tgFeatureTbl.h"
#include "tgPurposeTbl.h"
#include "tgTechError.h"
#include "tgTechTestUtil.h"

using namespace tgTechTest;

TEST(tgTechInit, StartsOncePerProcess)
{
    EXPECT_FALSE(tgIsTechDBInitialized());
    tgTechInit(5, 520);
    ASSERT_TRUE(tgIsTechDBInitialized());
    const tgObjectV* techV = tgObjectV::get(tgcTechType);
    const tgUInt4 features = tgFeatureTbl::get()->getNumUsed();
    tgTechInit(5, 520);
    tgTechInit(5, 520, 4);
    EXPECT_EQ(tgObjectV::get(tgcTechType), techV);
    EXPECT_EQ(tgFeatureTbl::get()->getNumUsed(), features);
    EXPECT_EQ(techV->getType(), tgType(tgcTechType));
    EXPECT_TRUE(techV->isTech());
    EXPECT_EQ(tgObjectV::get(tgcTechHeaderType)->dataTblIndex, 21u);
    EXPECT_EQ(tgObjectV::get(tgcPurposeType)->dataTblIndex, 13u);
    EXPECT_TRUE(tgObjectV::get(tgcPurposeType)->isTech());
}

TEST(tgTechInit, BuildRecord)
{
    const tgBuildInfo& b = tgTechBuildInfo();
    EXPECT_STREQ(b.getPackageName().getData(), "tgTech");
    EXPECT_STREQ(b.getBuildName().getData(), "22.50.102");
    EXPECT_STREQ(b.getBuildTime().getData(), "Mon Sep 23 14:33:45 2019");
}

TEST(tgTechInit, RevisionsAreCheckedBeforeAnythingStarts)
{
    EXPECT_THROW_MSG(tgTechInit(4, 520), tgcInvalidMajorAPIRev);
    EXPECT_FALSE(tgIsTechDBInitialized());
}

TEST(tgTechInit, TechnologyFeaturesAreRegistered)
{
    tgTechInit(5, 520);
    tgFeatureTbl* registry = tgFeatureTbl::get();
    for (tgUInt4 id : {4u, 14u, 13u, 15u, 7u, 16u, 17u, 18u, 21u, 22u, 35u})
        EXPECT_NE(registry->find(id), tgNullIndex) << id;
}

struct tgTechSlots : TechTest {};

TEST_F(tgTechSlots, NamesAndTablesOfTheSlots)
{
    tgTech* t = makeTech("lib");
    tgTechData* db = data(t);
    tgString n;
    db->getDataTypeName(12, n);
    EXPECT_STREQ(n.getData(), "layer");
    db->getDataTypeName(32, n);
    EXPECT_STREQ(n.getData(), "viaParam");
    db->getDataTypeName(db->getDatabaseTblSlot(), n);
    EXPECT_STREQ(n.getData(), "tech");
    // A slot value outside the kind's: base error 120, nothing installed.
    EXPECT_THROW_MSG(db->allocDataTbl(40, 40), tgcCannotCreateObjectInDatabase);
    // The tables the library holds so far are made on first use.
    for (tgUInt4 slot : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 13u, 19u, 20u, 21u, 27u, 28u})
        EXPECT_NE(db->createDataTbl(slot), nullptr) << slot;
    EXPECT_NE(dynamic_cast<tgPurposeTbl*>(db->getDataTbl(13)), nullptr);
    EXPECT_NE(dynamic_cast<tgTechHeaderTbl*>(db->getDataTbl(21)), nullptr);
}
