// Base start-up and the session.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "tgAppDef.h"
#include "tgAppDefCollection.h"
#include "tgAppDefTbl.h"
#include "tgAppObjectDef.h"
#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgConstraintDef.h"
#include "tgConstraintDefTbl.h"
#include "tgConstraintGroupDef.h"
#include "tgConstraintParamDef.h"
#include "tgDataTbl.h"
#include "tgException.h"
#include "tgGroupDef.h"
#include "tgLockSet.h"
#include "tgMsgMatchers.h"
#include "tgObject.h"
#include "tgPagedTestUtil.h"
#include "tgPlugInStatusTable.h"
#include "tgSession.h"
#include "tgString.h"
#include "tgTestKinds.h"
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
    EXPECT_THROW_MSG(tgBaseInit(5, 520), tgCommon::IBase::cPlugInFileNotFound);
    EXPECT_FALSE(tgIsBaseDBInitialized());
    EXPECT_THROW_MSG(tgSession::get(), tgcNotInitialized);
    EXPECT_THROW_MSG(tgInitBaseDB(), tgCommon::IBase::cPlugInFileNotFound);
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

namespace {

// Live entries of a session table, counted directly.
tgUInt4 liveIn(tgUInt4 slot)
{
    tgDataTbl* t = tgSessionData::get()->findDataTbl(slot);
    tgUInt4 n = 0;
    for (tgUInt4 i = 0; t && i < t->getNumUsed(); i++)
        n += !t->isDeleted(i);
    return n;
}

template <class T>
tgUInt4 walk(const tgCollection<T, tgSession>& c)
{
    tgIter<T> it(c);
    tgUInt4 n = 0;
    while (T* d = it.getNext()) {
        EXPECT_TRUE(d->isValid());
        n++;
    }
    EXPECT_EQ(n, c.getCount());
    return n;
}

}  // namespace

// The session's collections walk the definitions every database shares.
TEST(tgSession, DefinitionCollections)
{
    tgBaseInit(5, 520);
    tgSession* s = tgSession::get();
    const tgUInt4 groupDefs = walk(s->getGroupDefs());
    EXPECT_GT(groupDefs, 0u);
    EXPECT_EQ(groupDefs, liveIn(tgObjectDefTraits<tgGroupDef>::sessionSlot()));
    const tgUInt4 constraintDefs = walk(s->getConstraintDefs());
    EXPECT_GT(constraintDefs, 0u);
    EXPECT_EQ(constraintDefs, liveIn(tgBaseConstraintDefTbl::slot));
    EXPECT_EQ(walk(s->getConstraintParamDefs()), liveIn(tgBaseConstraintParamDefTbl::dataTblIndex));
    EXPECT_EQ(walk(s->getConstraintGroupDefs()), liveIn(tgObjectDefTraits<tgConstraintGroupDef>::sessionSlot()));
    EXPECT_GT(s->getConstraintGroupDefs().getCount(), 0u);
    // The session keeps no derived-layer tables of its own.
    EXPECT_TRUE(s->getDerivedLayerParamDefs().isEmpty());
    EXPECT_TRUE(s->getDerivedLayerDefs().isEmpty());
    EXPECT_EQ(s->getDerivedLayerDefs().getKind(), tgcEmptyCollType);

    const tgUInt4 appDefs = s->getAppDefs().getCount();
    tgAppDef* d = tgAppDef::getInt(tgString("sessionCollectionDef"), 0, 26, tgDomain(tgcBlockDomain), 1, 5);
    EXPECT_EQ(s->getAppDefs().getCount(), appDefs + 1);
    tgIter<tgAppDef> defs(s->getAppDefs());
    bool seen = false;
    while (tgAppDef* a = defs.getNext())
        seen = seen || a == d;
    EXPECT_TRUE(seen);
    const tgUInt4 objectDefs = s->getAppObjectDefs().getCount();
    tgAppObjectDef* od = tgAppObjectDef::get(tgString("sessionCollectionObjects"));
    EXPECT_EQ(s->getAppObjectDefs().getCount(), objectDefs + 1);
    EXPECT_TRUE(s->getAppObjectDefs().includes(od));
}

// At exit or abort, files that partially loaded databases hold open are
// closed.
TEST(tgSession, CleanUpClosesTheFilesOfPartiallyLoadedDatabases)
{
    tgBaseInit(5, 520);
    tgPagedTest::TempDir dir;
    const std::string path = dir.file("lazy.db");
    {
        tgTest::FileDB db('w');
        tgTest::ItemTbl* items = db.items();
        for (tgInt4 i = 0; i < 30000; i++)
            items->create(0, i * 7919);
        db.save(tgString(path.c_str()));
    }
    for (void (*cleanUp)() : {&tgSession::cleanUpOnExit, &tgSession::cleanUpOnAbort}) {
        tgTest::FileDB a('r'), b('r');
        a.open(tgString(path.c_str()));
        b.open(tgString(path.c_str()));
        ASSERT_TRUE(a.isPartiallyLoaded());
        ASSERT_NE(b.getReadFile(), nullptr);
        cleanUp();
        EXPECT_EQ(a.getReadFile(), nullptr);
        EXPECT_EQ(b.getReadFile(), nullptr);
    }
}
