// The feature registry, feature and policy tables, detection records,
// revision numbers, merging of on-disk features and policy evaluation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"
#include "tgStringTbl.h"
#include "tgFeatureTestKind.h"
#include "tgTestKinds.h"

using namespace tgTest;

namespace {

struct FeatureFixture : ::testing::Test {
    FeatureFixture()
    {
        tgInitBaseDB();
        tgFeatureTbl::initialize();
        reg = tgFeatureTbl::get();
        featureSlot = db.addDataTbl(100, 26);
        policySlot = db.addDataTbl(101, 27);
        tgDatabase::dtIndexMap[tgcWaferDBType][12] = featureSlot;
        tgDatabase::dtIndexMap[tgcWaferDBType][13] = policySlot;
    }
    ~FeatureFixture() override
    {
        tgFeatureCacheTbl::drop(&db);
        tgDatabase::dtIndexMap[tgcWaferDBType][12] = tgNullIndex;
        tgDatabase::dtIndexMap[tgcWaferDBType][13] = tgNullIndex;
        tgFeatureDBTbl::isStringTblLoaded = nullptr;
        tgFeatureDBTbl::isNameTblLoaded = nullptr;
    }
    std::vector<tgUInt4> ids(const tgBaseFeatureTbl* t)
    {
        std::vector<tgUInt4> v;
        for (tgUInt4 e = 0; e < t->getNumUsed(); e++)
            if (!t->isDeleted(e))
                v.push_back(t->getID(e));
        return v;
    }
    static std::vector<tgUInt4> sorted(std::vector<tgUInt4> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }
    TestDB db;
    tgFeatureTbl* reg = nullptr;
    tgUInt4 featureSlot = 0, policySlot = 0;
};

}  // namespace

TEST(tgFeatureTblStartTest, RegistryNeedsTheBaseStarted)
{
    auto child = [] {
        const tgTest::tgThrown thrown = tgTest::tgCatch([] { tgFeatureTbl::initialize(); });
        std::exit(tgTest::tgMsg(tgcNotInitialized).matches(thrown) && !tgFeatureTbl::get() ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

TEST_F(FeatureFixture, RegistryHoldsTheBaseFeaturesInOrder)
{
    EXPECT_EQ(ids(reg), (std::vector<tgUInt4>{0, 3, 12, 9, 11, 5, 6, 8, 10, 19, 33, 34, 24, 26, 25, 27, 40, 39, 41}));
    tgFeatureTbl::initialize();  // once only
    EXPECT_EQ(reg->getNumLive(), 19u);

    tgString n8, n25;
    reg->getName(reg->find(8), n8);
    reg->getName(reg->find(25), n25);
    EXPECT_STREQ(n8.getData(), "New Constraint Of Existing Type");
    EXPECT_STREQ(n25.getData(), n8.getData());
    EXPECT_NE(reg->find(8), reg->find(25));
    EXPECT_EQ(reg->find(77), tgNullIndex);

    tgFeature* f = reg->getFeature(reg->find(33));
    EXPECT_EQ(f->getType(), tgcFeatureType);
    EXPECT_EQ(f->getID(), 33u);
    EXPECT_EQ(f->getObjectType(), tgcFlatGroupDefType);
    EXPECT_EQ(f->getCategory(), tgcGroupManagementCategory);
    EXPECT_EQ(f->getDataModelRev(), 4u);
    tgString name;
    f->getName(name);
    EXPECT_STREQ(name.getData(), "New GroupDef");

    tgUInt4 e40 = reg->find(40), e41 = reg->find(41), e0 = reg->find(0);
    ASSERT_EQ(reg->getNumCodes(e40), 2u);
    EXPECT_EQ(reg->getCode(e40, 0, tgcDesignDBType), 8u);
    EXPECT_EQ(reg->getCode(e40, 1, tgcDesignDBType), 6u);
    EXPECT_EQ(reg->getCode(e41, 0, tgcDesignDBType), tgBaseFeatureTbl::stringTblCode);
    EXPECT_EQ(reg->getCode(e41, 1, tgcDesignDBType), tgBaseFeatureTbl::nameTblCode);
    EXPECT_EQ(reg->getCode(e0, 0, tgcDesignDBType), tgNullIndex);
}

TEST_F(FeatureFixture, PolicyEvaluation)
{
    tgFeaturePolicyTbl* pt = reg->getPolicyTbl();
    tgString stream("main");
    tgUInt4 open3 = pt->create(tgOpenPolicy(3), 0);
    tgUInt4 append1 = pt->create(tgOpenInAppendPolicy(1), 0);
    tgUInt4 release = pt->create(tgPolicy(tgcSaveOperationType, tgcKitOperationLimitType, 0, 9, tgString("branch"), 1,
                                          100, tgcRefuseActionType),
                                 0);
    struct Case {
        tgUInt4 policy, kitRev, appRev, release;
        const char* stream;
        tgUInt4 expected;
    };
    const Case cases[] = {
        {open3, 9, 0, 0, "main", 2},    {open3, 9, 3, 0, "main", 2},   {open3, 0, 4, 0, "main", 0},
        {append1, 0, 9, 0, "main", 1},  {append1, 1, 9, 0, "main", 1}, {append1, 2, 0, 0, "main", 0},
        {release, 5, 0, 50, "main", 0}, {release, 5, 0, 50, "branch", 1}, {release, 5, 0, 101, "branch", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pt->appliesTo(c.policy, c.kitRev, c.appRev, c.release, tgString(c.stream)), c.expected)
            << c.policy << " kit " << c.kitRev << " app " << c.appRev;
    EXPECT_EQ(pt->appliesTo(open3, tgcSaveOperationType, 0, 0, 0, stream), 0u);
    EXPECT_EQ(pt->appliesTo(open3, tgcOpenOperationType, 0, 0, 0, stream), 2u);

    // A file holding feature 33 (append refused up to library revision 3),
    // under application and library of revision 3: reading is allowed, append
    // mode is refused.
    tgUInt4 e33 = reg->find(33);
    tgUInt4 p = reg->getFirstPolicy(e33);
    ASSERT_NE(p, tgNullIndex);
    EXPECT_EQ(pt->appliesTo(p, tgcOpenOperationType, 3, 3, 0, stream), 0u);
    EXPECT_EQ(pt->appliesTo(p, tgcOpenInAppendOperationType, 3, 3, 0, stream), 1u);
    EXPECT_EQ(pt->appliesTo(p, tgcOpenEditableOperationType, 3, 3, 0, stream), 0u);
    EXPECT_EQ(pt->getNext(p), tgNullIndex);
}

TEST_F(FeatureFixture, RecordedFeaturesGiveTheRevisions)
{
    tgFeatureDBTbl* t = tgFeatureDBTbl::get(&db);
    ASSERT_NE(t, nullptr);
    tgUInt2 rev = 99, schema = 99;
    t->calcRevNums(rev, schema);
    EXPECT_EQ(rev, 0);
    EXPECT_EQ(schema, db.getSchemaRev());
    tgUInt4 r = 99;
    tgFeatureArray none;
    t->getFeatures(r, none);
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(none.getNumElements(), 0u);

    tgFeatureDBTbl::recordFeature(&db, 3);
    tgFeatureDBTbl::recordFeature(&db, 41);
    tgFeatureDBTbl::recordFeature(&db, 3);
    tgFeatureDBTbl::recordFeature(&db, 4242);  // unknown here: nothing to record
    EXPECT_EQ(ids(t), (std::vector<tgUInt4>{3, 41}));
    t->calcRevNums(rev, schema);
    EXPECT_EQ(rev, 5);
    EXPECT_EQ(schema, tgFeatureDBTbl::baseSchemaRev);

    // The copy carries the registry entry's policy into this database.
    tgUInt4 e3 = t->find(3);
    tgUInt4 p = t->getFirstPolicy(e3);
    ASSERT_NE(p, tgNullIndex);
    EXPECT_EQ(t->findPolicyTbl(), db.getDataTbl(policySlot));
    EXPECT_EQ(t->findPolicyTbl()->getOwner(p), e3);
    EXPECT_EQ(t->findPolicyTbl()->getOperationType(p), static_cast<tgUInt4>(tgcOpenOperationType));

    // Names for older readers: with the huge string/name data feature they
    // are copied into the older-layout string table.
    t->preDBWrite();
    ASSERT_NE(db.getPreDM5StringTbl(), nullptr);
    tgString name3;
    t->getName(e3, name3);
    EXPECT_STREQ(reinterpret_cast<const char*>(db.getPreDM5StringTbl()->getPtr(t->legacyName[e3])), name3.getData());

    tgFeatureArray fs;
    t->getFeatures(r, fs);
    ASSERT_EQ(fs.getNumElements(), 2u);
    EXPECT_EQ(r, 5u);
    EXPECT_EQ(fs[0], reg->getFeature(reg->find(3)));
    EXPECT_EQ(fs[1]->getID(), 41u);
}

TEST_F(FeatureFixture, ValuesOfNewerSoftwareReadAsFutureAndNewIdentifiersJoinTheRegistry)
{
    tgFeatureDBTbl* t = tgFeatureDBTbl::get(&db);
    tgUInt4 e = t->init(4242, tgString("From The Future"), static_cast<tgDBTypeEnum>(9),
                        static_cast<tgDomainEnum>(7), static_cast<tgCategoryEnum>(40), 300,
                        static_cast<tgDataModelModTypeEnum>(8), 6, 0, tgNullIndex, 0);
    EXPECT_EQ(t->getClampedDBType(e), tgcFutureDBType);
    EXPECT_EQ(static_cast<tgUInt4>(t->getClampedDomain(e)), tgNullIndex);
    EXPECT_EQ(t->getClampedCategory(e), tgcFutureCategory);
    EXPECT_EQ(t->getClampedObjectType(e), 0u);
    EXPECT_EQ(t->getClampedModType(e), tgcFutureDataModelModType);

    tgUInt4 rev = 0;
    tgFeatureArray fs;
    t->getFeatures(rev, fs);
    EXPECT_EQ(rev, 6u);
    ASSERT_EQ(fs.getNumElements(), 1u);
    EXPECT_NE(reg->find(4242), tgNullIndex);
    EXPECT_EQ(fs[0]->getID(), 4242u);
    EXPECT_EQ(fs[0]->getDBType(), tgcFutureDBType);
    EXPECT_EQ(fs[0]->getCategory(), tgcFutureCategory);
    EXPECT_EQ(fs[0]->getDataModelRev(), 6u);
}

TEST_F(FeatureFixture, MergeKeepsFeaturesOfTablesNotLoaded)
{
    tgFeatureCacheTbl* cache = tgFeatureCacheTbl::make(&db);
    {
        // What the file held: features 0, 33 (groups), 41 (string and name
        // tables) and one of newer software.
        tgFeatureDBTbl* held = tgFeatureDBTbl::get(&db);
        held->copy(reg, reg->find(0));
        held->copy(reg, reg->find(33));
        held->copy(reg, reg->find(41));
        held->init(4243, tgString("Newer"), tgcBaseDBType, tgcNoDomain, tgcFutureCategory, 0,
                   tgcAdditionDataModelModType, 6, 0, tgNullIndex, 0);
        cache->init(held);
        held->clearFeatures();
    }
    EXPECT_EQ(ids(cache), (std::vector<tgUInt4>{0, 33, 41, 4243}));
    tgFeatureDBTbl::mergeOnDiskFeatures(&db);
    tgFeatureDBTbl* t = tgFeatureDBTbl::get(&db);
    // (Freed entries are reused last in, first out: compare sorted.)
    EXPECT_EQ(sorted(ids(t)), (std::vector<tgUInt4>{33, 41, 4243}));
    EXPECT_EQ(sorted(ids(cache)), sorted(ids(t)));

    // Once the group table (data type 1) and the string and name tables are
    // in memory, detection alone decides.
    db.lists();
    tgFeatureDBTbl::isStringTblLoaded = [](const tgDatabase*) { return true; };
    t->clearFeatures();
    tgFeatureDBTbl::mergeOnDiskFeatures(&db);
    EXPECT_EQ(sorted(ids(t)), (std::vector<tgUInt4>{41, 4243}));
    tgFeatureDBTbl::isNameTblLoaded = [](const tgDatabase*) { return true; };
    t->clearFeatures();
    tgFeatureDBTbl::mergeOnDiskFeatures(&db);
    EXPECT_EQ(ids(t), (std::vector<tgUInt4>{4243}));
}


// Feature names live in the database's string table and come back from the
// file: through the 32-bit column when the 64-bit one was not written, and
// through minimisation of the string table, which moves them.
TEST(tgFeatureFileTest, NamesAndPoliciesSurviveSaveAndReopen)
{
    tgInitBaseDB();
    tgFeatureTbl::initialize();
    registerTestTypes();
    tgPagedTest::TempDir dir;
    struct Case {
        std::vector<tgUInt4> uses;
        bool minimize;
    };
    const Case cases[] = {{{3}, false}, {{3, 41}, false}, {{3}, true}, {{41, 3}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.uses.size() << " features, minimize " << c.minimize);
        const tgUInt4 dbType = tgcDesignDBType;
        const std::string path = dir.file("features.db");
        DetectingTbl::uses = c.uses;
        const tgUInt4 featureSlot = FeatureFileDB::featureSlot, policySlot = FeatureFileDB::policySlot;
        {
            FeatureFileDB db('w', dbType);
            db.createDataTbl(FeatureFileDB::detectingSlot);
            FeatureFileDB::mapFeatureSlots(dbType);
            // A text no one refers to: minimisation drops it and moves
            // every name stored after it.
            db.createStringTbl()->add("unused text in front of the names");
            // Saving twice: detection starts afresh each time, policies too.
            db.save(tgString(path.c_str()));
            db.save(tgString(path.c_str()));
            const tgFeatureDBTbl* t = static_cast<const tgFeatureDBTbl*>(db.getDataTbl(featureSlot));
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(numLive(t), c.uses.size());
            EXPECT_EQ(numLive(db.getDataTbl(policySlot)), c.uses.size());
        }
        FeatureFileDB back('r', dbType);
        back.setExplicitMinimize(c.minimize);
        back.open(tgString(path.c_str()));
        tgFeatureDBTbl* t = tgFeatureDBTbl::get(&back);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getDataType(), featureSlot);
        EXPECT_EQ(back.getStringTbl()->find("unused text in front of the names") == tgNullIndex8, c.minimize);
        ASSERT_EQ(numLive(t), c.uses.size());
        for (tgUInt4 f : c.uses) {
            tgUInt4 e = t->find(f);
            ASSERT_NE(e, tgNullIndex);
            tgString name, want;
            t->getName(e, name);
            tgFeatureTbl::get()->getName(tgFeatureTbl::get()->find(f), want);
            EXPECT_STREQ(name.getData(), want.getData());
            ASSERT_NE(t->getFirstPolicy(e), tgNullIndex);
            EXPECT_EQ(t->findPolicyTbl()->getOwner(t->getFirstPolicy(e)), e);
        }
        tgDatabase::dtIndexMap[dbType][12] = tgNullIndex;
        tgDatabase::dtIndexMap[dbType][13] = tgNullIndex;
    }
}

// The 64-bit name column is written only with the huge string/name data
// feature; a table read from a file without it takes the 32-bit names.
TEST_F(FeatureFixture, NameColumnWrittenOnlyForHugeStringData)
{
    tgFeatureDBTbl* t = tgFeatureDBTbl::get(&db);
    tgFeatureDBTbl::recordFeature(&db, 3);
    t->preDBWrite();
    EXPECT_FALSE(t->nameRef.isPersistent());
    EXPECT_TRUE(t->legacyName.isPersistent());
    tgFeatureDBTbl::recordFeature(&db, 41);
    t->preDBWrite();
    EXPECT_TRUE(t->nameRef.isPersistent());
    // Tables that are not stored never write it.
    tgFeatureCacheTbl* cache = tgFeatureCacheTbl::make(&db);
    cache->init(t);
    cache->preDBWrite();
    EXPECT_FALSE(cache->nameRef.isPersistent());
}
