// Base start-up and the session.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgDataTbl.h"
#include "tgException.h"
#include "tgLockSet.h"
#include "tgMsgMatchers.h"
#include "tgObject.h"
#include "tgSession.h"
#include "tgString.h"
#include "tgTestDatabase.h"
#include "tgType.h"

using namespace Tesselgrid_4;

TEST(tgBaseInit, RefusedRevisionsLeaveTheBaseUnstarted)
{
    EXPECT_THROW_MSG(tgSession::get(), tgcNotInitialized,
                     "The Tesselgrid sub-system must be initialized before using any of its features.");
    tgBaseInitAppBuild("22.50.102");
    EXPECT_THROW_MSG(tgBaseInit(4, 520), tgcInvalidMajorAPIRev,
                     ::testing::HasSubstr("supported by Tesselgrid build '22.50.102'"));
    EXPECT_FALSE(tgIsBaseDBInitialized());
    EXPECT_THROW_MSG(tgSession::get(), tgcNotInitialized);
    // A later good request still starts the base.
    tgBaseInit(5, 520);
    EXPECT_TRUE(tgIsBaseDBInitialized());
    EXPECT_NE(tgSession::get(), nullptr);
}

TEST(tgBaseInit, RepeatedStartUpRegistersNothingTwice)
{
    tgBaseInit(5, 520);
    tgUInt4 n = tgObjectV::numObjectVs;
    const tgObjectV* unknown = tgObjectV::objectVs[0];
    const tgObjectV* session = tgObjectV::objectVs[1];
    tgBaseInit(5, 520);
    EXPECT_EQ(tgObjectV::numObjectVs, n);
    EXPECT_EQ(tgObjectV::objectVs[0], unknown);
    EXPECT_EQ(tgObjectV::objectVs[1], session);

    tgSession* s = tgSession::get();
    EXPECT_EQ(s, tgSession::get());
    EXPECT_TRUE(s->isValid());
    EXPECT_TRUE(s->isSession());
    EXPECT_EQ(static_cast<tgTypeEnum>(s->getType()), tgcSessionType);

    // Rows of the descendant table the base fills.
    struct Case {
        tgAbstractTypeEnum abstract;
        tgUInt4 type;
        bool kind;
    } cases[] = {
        {tgcPropType, 166, true},          {tgcPropType, 178, true},          {tgcPropType, 179, false},
        {tgcSessionObjectType, 1, true},   {tgcSessionObjectType, 286, true}, {tgcSessionObjectType, 2, false},
        {tgcValueType, 264, true},         {tgcValueType, 221, false},        {tgcAppDefType, 247, true},
        {tgcConstraintDefType, 262, true}, {tgcGroupDefType, 285, true},      {tgcConstraintType, 212, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tgManagedType(c.abstract).isValid(tgType(static_cast<tgTypeEnum>(c.type))), c.kind)
            << c.abstract << " " << c.type;

    // Library memory is reported through the session once started.
    EXPECT_GT(tgSession::calcVMSize(), 0u);
}

TEST(tgBaseInit, FailedStartUpCanBeRetried)
{
    tgLockSetMgr::get()->setLockSystemName("tgNoSuchLockSystem");
    // The lock system cannot be made: the start-up fails, and says so again
    // when asked again.
    EXPECT_ANY_THROW(tgBaseInit(5, 520));
    EXPECT_FALSE(tgIsBaseDBInitialized());
    EXPECT_THROW_MSG(tgSession::get(), tgcNotInitialized);
    EXPECT_ANY_THROW(tgInitBaseDB());
    EXPECT_FALSE(tgIsBaseDBInitialized());
    // Once the lock system can be made, the next call completes it.
    tgLockSetMgr::get()->setLockSystemName("tgLockSystem");
    tgBaseInit(5, 520);
    EXPECT_TRUE(tgIsBaseDBInitialized());
    EXPECT_TRUE(tgSession::get()->isValid());
}

namespace {
int endHookCalls = 0;
bool startHookAnswer = false;
}  // namespace

// A multi-threaded model first builds the derived data of every open
// database (page tables of every domain); current databases are left alone.
TEST(tgSession, MultiThreadedModelsPrepareTheDatabases)
{
    tgBaseInit(5, 520);
    tgTest::TestDB db;
    db.items()->create(0, 0);
    EXPECT_EQ(db.items()->findObjectPageTbl(1), nullptr);
    tgDatabase::s_startInitFunc = [] { return startHookAnswer; };
    tgDatabase::s_endInitFunc = [] { endHookCalls++; };
    tgSession::setThreadUseModel(tgThreadUseModel(tgcMultipleReadersThreadUseModel));
    EXPECT_NE(db.items()->findObjectPageTbl(1), nullptr);
    EXPECT_TRUE(db.isDynamicDataCurrent());
    EXPECT_TRUE(tgDatabase::allDatabasesArePreconditioned());
    EXPECT_EQ(endHookCalls, 1);

    // A change makes the data stale again; a start hook that answers true
    // with every database preconditioned skips the walk.
    tgSession::setThreadUseModel(tgThreadUseModel(tgcSingleThreadUseModel));
    db.items()->create(0, 0);
    EXPECT_FALSE(db.isDynamicDataCurrent());
    EXPECT_FALSE(tgDatabase::allDatabasesArePreconditioned());
    tgDatabase::setAllDatabasesArePreconditioned(1);
    startHookAnswer = true;
    tgSession::setThreadUseModel(tgThreadUseModel(tgcMultipleWritersThreadUseModel));
    EXPECT_FALSE(db.isDynamicDataCurrent());
    EXPECT_EQ(endHookCalls, 2);
    tgSession::setThreadUseModel(tgThreadUseModel(tgcSingleThreadUseModel));
    tgDatabase::s_startInitFunc = nullptr;
    tgDatabase::s_endInitFunc = nullptr;
}

TEST(tgSession, ThreadUseModels)
{
    tgBaseInit(5, 520);
    EXPECT_EQ(static_cast<tgThreadUseModelEnum>(tgSession::getThreadUseModel()), tgcSingleThreadUseModel);
    tgSessionData::validateSingleThread(tgString("design"), tgString("purge"));
    tgSession::setThreadUseModel(tgThreadUseModel(tgcMultipleReadersThreadUseModel));
    EXPECT_THROW_MSG(tgSessionData::validateSingleThread(tgString("design"), tgString("purge")),
                     tgcInvalidOperationForThreadUseModel,
                     "Cannot purge a design database under multipleReaders thread use model.");
    tgLockSetMgr* mgr = tgLockSetMgr::get();
    EXPECT_EQ(mgr->findLockSet(tgcObjectPageResource)->isEnabled(), 1);
    EXPECT_EQ(mgr->findLockSet(tgcInstTermHeaderResource)->isEnabled(), 0);
    tgSession::setThreadUseModel(tgThreadUseModel(tgcMultipleWritersThreadUseModel));
    EXPECT_EQ(mgr->findLockSet(tgcInstTermHeaderResource)->isEnabled(), 1);
    tgSession::setThreadUseModel(tgThreadUseModel(tgcSingleThreadUseModel));
    EXPECT_EQ(mgr->findLockSet(tgcObjectPageResource)->isEnabled(), 0);
    tgSessionData::validateSingleThread(tgString("design"), tgString("purge"));

    // The session makes only the tables it knows: its definition tables.
    for (tgUInt4 slot : {5u, 7u, 15u, 16u, 21u, 22u}) {
        tgDataTbl* t = tgSessionData::get()->createDataTbl(slot, slot);
        ASSERT_NE(t, nullptr) << slot;
        EXPECT_EQ(tgSessionData::get()->getDataTbl(slot), t) << slot;
    }
    EXPECT_THROW_MSG(tgSessionData::get()->createDataTbl(6, 6), tgcCannotCreateObjectInDatabase,
                     "Cannot create object in database specified.");
    tgSession::minimizeVM();
    EXPECT_TRUE(tgSession::get()->isValid());
}
