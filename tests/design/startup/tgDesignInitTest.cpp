// The start-up of the design library: once per process, revisions checked
// first, the behaviour objects of every design object type with their
// tables and kinds, the abstract-type membership, the build record.
#include <gtest/gtest.h>

#include "tgBuildInfo.h"
#include "tgDesign.h"
#include "tgDesignFileTestUtil.h"
#include "tgDesignKinds.h"
#include "tgFeatureTbl.h"
#include "tgSoftwareInfo.h"

using namespace tgDesignFileTest;

TEST(tgDesignInit, StartsOncePerProcess)
{
    EXPECT_FALSE(tgIsDesignDBInitialized());
    tgDesignInit(5, 520);
    ASSERT_TRUE(tgIsDesignDBInitialized());
    const tgObjectV* v57 = tgObjectV::get(57);
    const tgUInt4 features = tgFeatureTbl::get()->getNumUsed();
    tgDesignInit(5, 520);
    EXPECT_EQ(tgObjectV::get(57), v57);
    EXPECT_EQ(tgFeatureTbl::get()->getNumUsed(), features);
}

TEST(tgDesignInit, RevisionsAreCheckedBeforeAnythingStarts)
{
    EXPECT_EQ(raised([] { tgDesignInit(6, 520); }), 138u);
    EXPECT_FALSE(tgIsDesignDBInitialized());
    tgDesignInit(5, 520);
    EXPECT_TRUE(tgIsDesignDBInitialized());
}

TEST(tgDesignInit, TheDataModelRevisionIsItsLow16Bits)
{
    tgDesignInit(5, 520, 65541);
    EXPECT_EQ(tgSoftwareInfo::getAppDataModelRev(), 5u);
}

TEST(tgDesignInit, BehaviourObjectsOfTheDesignTypes)
{
    tgDesignInit(5, 520);
    const tgObjectV* net = tgObjectV::get(57);
    EXPECT_EQ(tgUInt4(tgTypeEnum(net->getType())), 57u);
    EXPECT_EQ(net->dataTblIndex, 12u);
    EXPECT_EQ(net->subTblIndex, 3u);
    const tgObjectV* design = tgObjectV::get(tgcDesignType);
    EXPECT_EQ(design->dataTblIndex, tgNullIndex);
    EXPECT_EQ(design->subTblIndex, tgNullIndex);
    EXPECT_TRUE(design->isDesign());
    // An obsolete number keeps the registry's default.
    EXPECT_FALSE(tgObjectV::get(92)->isDesign());
    // Every registered type answers its own number.
    int registered = 0;
#define TG_CHECK_KIND(type, cls, base, dataType, kind)                                  \
    EXPECT_EQ(tgUInt4(tgTypeEnum(tgObjectV::get(type)->getType())), tgUInt4(type)) << type; \
    EXPECT_EQ(tgObjectV::get(type)->dataTblIndex, tgUInt4(dataType)) << type;           \
    registered++;
    TG_DESIGN_KIND_TABLE(TG_CHECK_KIND, TG_CHECK_KIND)
#undef TG_CHECK_KIND
    EXPECT_EQ(registered, 157);
    // Predicates follow the behaviour classes.
    EXPECT_TRUE(static_cast<const tgDesignObjectV*>(tgObjectV::get(142))->isNode());
    EXPECT_TRUE(static_cast<const tgDesignObjectV*>(tgObjectV::get(135))->isStdDevice());
    EXPECT_TRUE(static_cast<const tgDesignObjectV*>(tgObjectV::get(139))->isDevice());
    EXPECT_FALSE(static_cast<const tgDesignObjectV*>(tgObjectV::get(139))->isStdDevice());
    EXPECT_TRUE(static_cast<const tgDesignObjectV*>(tgObjectV::get(145))->isReducedModel());
    EXPECT_TRUE(static_cast<const tgDesignObjectV*>(tgObjectV::get(19))->isBlockObject());
    EXPECT_TRUE(static_cast<const tgDesignObjectV*>(tgObjectV::get(7))->isModObject());
    EXPECT_TRUE(static_cast<const tgDesignObjectV*>(tgObjectV::get(8))->isOccObject());
    EXPECT_TRUE(tgObjectV::get(276)->isViaVariantHeader());
}

TEST(tgDesignInit, AbstractTypeMembership)
{
    tgDesignInit(5, 520);
    const auto member = [](tgUInt4 row, tgUInt4 type) {
        return tgAbstractValidatorBase::descendants[row * tgType::numTypes + type] != 0;
    };
    for (tgUInt4 t = 11; t <= 26; t++)
        EXPECT_TRUE(member(21, t)) << t;
    EXPECT_FALSE(member(21, 27));
    EXPECT_TRUE(member(38, 8));
    EXPECT_TRUE(member(38, 95));
    EXPECT_FALSE(member(38, 76));
    EXPECT_FALSE(member(0, 4));
    EXPECT_FALSE(member(0, 276));
    EXPECT_TRUE(member(70, 276));
    // 550 entries in all.
    int set = 0;
    for (tgUInt4 row : {0u,  1u,  2u,  3u,  4u,  5u,  6u,  7u,  8u,  9u,  10u, 11u, 12u, 13u, 14u, 15u, 16u, 17u,
                        18u, 19u, 20u, 21u, 22u, 23u, 24u, 25u, 26u, 27u, 28u, 29u, 30u, 31u, 32u, 33u, 34u, 35u,
                        36u, 37u, 38u, 39u, 40u, 41u, 42u, 43u, 44u, 45u, 46u, 47u, 48u, 49u, 66u, 67u, 68u})
        for (tgUInt4 t = 0; t < tgType::numTypes; t++)
            set += member(row, t);
    // Row 70 is shared with the technology library.
    set += member(70, 276);
    EXPECT_EQ(set, 550);
}

TEST(tgDesignInit, BuildRecord)
{
    const tgBuildInfo* b = tgBuildInfo::find(tgString("tgDesign"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b, &tgDesignBuildInfo());
    EXPECT_STREQ(b->getBuildName().getData(), "22.50.102");
    EXPECT_STREQ(b->getBuildTime().getData(), "Mon Sep 23 14:33:45 2019");
    EXPECT_EQ(b->getBuildNumber(), 31902u);
    EXPECT_EQ(b->getMajorVersion(), 22u);
    tgInitAppBuild("myApp");
    EXPECT_STREQ(tgSoftwareInfo::getAppBuildName().getData(), "myApp");
}
