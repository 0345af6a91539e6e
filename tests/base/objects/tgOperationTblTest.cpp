// The operation table: filling from feature policies (strongest action,
// OR-ed limits, responsible features), the open and save verdicts and the
// compatibility errors they become.
#include <gtest/gtest.h>

#include <vector>

#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgCompatibilityError.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgMsgMatchers.h"
#include "tgOperationTbl.h"
#include "tgTestKinds.h"

using namespace tgTest;

namespace {

// A policy of operation op with action act that applies to the running
// software through the application revision (limit 2) or the kit revision
// (limit 1), or that applies to no revision at all.
tgPolicy policy(tgUInt4 op, tgUInt4 act, tgUInt4 limit)
{
    const tgOperationLimitTypeEnum kind = limit == 1 ? tgcKitOperationLimitType : tgcAppOperationLimitType;
    const tgUInt4 low = limit ? 0 : 70000, high = 70000;
    return tgPolicy(static_cast<tgOperationTypeEnum>(op), kind, low, high, tgString(""), tgNullIndex, tgNullIndex,
                    static_cast<tgActionTypeEnum>(act));
}

struct OperationFixture : ::testing::Test {
    OperationFixture()
    {
        tgInitBaseDB();
        tgFeatureTbl::initialize();
        featureSlot = db.addDataTbl(100, 26);
        policySlot = db.addDataTbl(101, 27);
        tgDatabase::dtIndexMap[tgcWaferDBType][12] = featureSlot;
        tgDatabase::dtIndexMap[tgcWaferDBType][13] = policySlot;
        features = tgFeatureDBTbl::get(&db);
    }
    ~OperationFixture() override
    {
        tgFeatureCacheTbl::drop(&db);
        tgDatabase::dtIndexMap[tgcWaferDBType][12] = tgNullIndex;
        tgDatabase::dtIndexMap[tgcWaferDBType][13] = tgNullIndex;
    }
    // A feature of this database with the given policies (first listed is
    // checked first).
    tgUInt4 feature(tgUInt4 id, std::vector<tgPolicy> policies)
    {
        const tgUInt4 e = features->init(id, tgString("F"), tgcWaferDBType, tgcNoDomain, tgcFutureCategory, 0,
                                         tgcAdditionDataModelModType, 5, 0, tgNullIndex, 0);
        // Policies are chained newest first.
        for (auto it = policies.rbegin(); it != policies.rend(); ++it)
            features->addPolicy(e, *it);
        return e;
    }
    std::vector<tgUInt4> featureIDs(const tgOperationTbl& t, tgUInt4 row)
    {
        tgFeatureArray fs;
        t.getFeatures(row, fs);
        std::vector<tgUInt4> ids;
        for (tgUInt4 k = 0; k < fs.getNumElements(); k++)
            ids.push_back(fs.getElements()[k]->getID());
        return ids;
    }

    TestDB db;
    tgUInt4 featureSlot = 0, policySlot = 0;
    tgFeatureDBTbl* features = nullptr;
};

TEST_F(OperationFixture, WithoutPoliciesEverythingIsPermitted)
{
    tgOperationTbl t(&db);
    t.init(features);
    t.init(nullptr);
    EXPECT_EQ(t.getNumUsed(), 0u);
    tgBaseMsgIds id = tgcDataNotCompatibleOnOpen;
    tgUInt4 row = 0;
    for (char mode : {'r', 'a', 'A', 'w'})
        EXPECT_EQ(t.verifyOpen(mode, id, row), 0u) << mode;
    EXPECT_EQ(t.verifySave(id, row), 0u);
    EXPECT_EQ(row, tgNullIndex);
    EXPECT_NO_THROW(t.checkOpen('a', tgString("lib1"), tgString("Wafer"), 5));
}

TEST_F(OperationFixture, VerdictsPerModeAndTheirErrors)
{
    struct Case {
        std::vector<tgUInt4> ops;  // operations refused (limit 2 each)
        char mode;                 // 0: save
        tgTest::tgMsg verdict;     // tgNoError: permitted
    } cases[] = {
        {{4}, 'r', tgTest::tgNoError},
        {{4}, 'a', tgTest::tgNoError},
        {{4}, 'A', tgTest::tgNoError},
        {{4}, 'w', tgTest::tgNoError},
        {{4}, 0, tgcDataNotCompatibleOnSave},
        {{2, 3}, 'a', tgcDataNotCompatibleOnOpenInAppendMode},
        {{2, 3}, 'A', tgcDataNotCompatibleOnOpenInEditableMode},
        {{2, 3}, 'r', tgTest::tgNoError},
        {{3}, 'a', tgcDataNotCompatibleOnOpenInEditableMode},
        {{2}, 'A', tgTest::tgNoError},
        {{1, 2, 3}, 'r', tgcDataNotCompatibleOnOpen},
        {{1, 2, 3}, 'a', tgcDataNotCompatibleOnOpen},
        {{1}, 'A', tgcDataNotCompatibleOnOpen},
        {{1}, 'w', tgcDataNotCompatibleOnOpen},
        {{1}, 0, tgTest::tgNoError},
    };
    tgUInt4 id = 7000;
    for (const Case& c : cases) {
        features->clearFeatures();
        std::vector<tgPolicy> ps;
        for (tgUInt4 op : c.ops)
            ps.push_back(policy(op, 1, 2));
        feature(++id, ps);
        tgOperationTbl t(&db);
        t.init(features);
        tgBaseMsgIds msgId = tgcDataNotCompatibleOnOpen;
        tgUInt4 row = tgNullIndex;
        const tgUInt4 r = c.mode ? t.verifyOpen(c.mode, msgId, row) : t.verifySave(msgId, row);
        EXPECT_EQ(r, c.verdict.isNone() ? 0u : 2u) << c.mode << " " << c.verdict.describe();
        if (c.verdict.isNone())
            continue;
        EXPECT_EQ(tgTest::tgMsg(msgId), c.verdict);
        EXPECT_EQ(featureIDs(t, row), std::vector<tgUInt4>{id});
        try {
            if (c.mode)
                t.checkOpen(c.mode, tgString("lib1"), tgString("Wafer"), 5);
            else
                t.checkSave(tgString("lib1"), tgString("Wafer"), 5);
            ADD_FAILURE() << "expected refusal " << c.verdict.describe();
        } catch (const tgCompatibilityError& e) {
            EXPECT_MSG(e, c.verdict);
            EXPECT_EQ(e.getDBDataModelRev(), 5u);
            ASSERT_EQ(e.getFeatures().getNumElements(), 1u);
            EXPECT_EQ(e.getFeatures().getElements()[0]->getID(), id);
            EXPECT_NE(std::string(e.getMsg().getData()).find("Wafer database contains features"), std::string::npos);
        }
    }
}

TEST_F(OperationFixture, StrongestActionWinsAndEqualActionsCombine)
{
    // Save: A (app) and B (kit) at action 0 combine; A's second policy at
    // the same action lists A once; a policy that does not apply and
    // policies of unknown operations change nothing.
    feature(9001, {policy(4, 0, 2), policy(4, 0, 1), policy(0, 1, 2), policy(7, 1, 2)});
    feature(9002, {policy(4, 0, 1), policy(4, 1, 0)});
    tgOperationTbl t(&db);
    t.init(features);
    ASSERT_EQ(t.getNumUsed(), 1u);
    tgUInt4 row = t.find(tgcSaveOperationType);
    ASSERT_EQ(row, 0u);
    EXPECT_EQ(t.getAction(row), 0u);
    EXPECT_EQ(t.getLimits(row), 3u);
    EXPECT_EQ(featureIDs(t, row), (std::vector<tgUInt4>{9001, 9002}));
    EXPECT_EQ(t.find(static_cast<tgOperationTypeEnum>(0)), tgNullIndex);

    // A stronger action replaces limits and features.
    feature(9003, {policy(4, 1, 1)});
    tgOperationTbl u(&db);
    u.init(features);
    row = u.find(tgcSaveOperationType);
    EXPECT_EQ(u.getAction(row), 1u);
    EXPECT_EQ(u.getLimits(row), 1u);
    EXPECT_EQ(featureIDs(u, row), std::vector<tgUInt4>{9003});
    // A weaker action afterwards changes nothing.
    u.checkPolicy(features->getPolicyTbl(), features->getFirstPolicy(0), features, 0);
    EXPECT_EQ(featureIDs(u, row), std::vector<tgUInt4>{9003});
    tgBaseMsgIds msgId = tgcDataNotCompatibleOnOpen;
    EXPECT_EQ(u.verifySave(msgId, row), 1u);
    EXPECT_EQ(msgId, tgcDataNotCompatibleOnSave);
    // The features were copied into the session's registry.
    EXPECT_NE(tgFeatureTbl::get()->find(9003), tgNullIndex);
}

TEST_F(OperationFixture, PolicyChainsLeavingTheTableOrLoopingAreCorrupted)
{
    const tgUInt4 e = feature(9004, {policy(4, 0, 2), policy(4, 0, 1)});
    tgFeaturePolicyTbl* policies = features->getPolicyTbl();
    const tgUInt4 first = features->getFirstPolicy(e);
    const tgUInt4 second = policies->getNext(first);
    auto init = [&] {
        tgOperationTbl t(&db);
        t.init(features);
    };
    // A chain past the table's end.
    features->firstPolicy.set(e, policies->getNumUsed() + 5);
    EXPECT_THROW_MSG(init(), tgcCorruptedDatabase);
    // A chain coming back on itself.
    features->firstPolicy.set(e, first);
    policies->next.set(second, first);
    EXPECT_THROW_MSG(init(), tgcCorruptedDatabase);
    // The chain mended.
    policies->next.set(second, tgNullIndex);
    EXPECT_THROW_MSG(init(), tgNoError);
}

}  // namespace
