// Thread-use model names and the lock resource types each model switches.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgLockSet.h"
#include "tgMsgMatchers.h"
#include "tgObject.h"
#include "tgObjectPage.h"
#include "tgString.h"
#include "tgThreadUseModel.h"

using namespace Tesselgrid_4;

TEST(tgThreadUseModel, Names)
{
    struct Case {
        const char* name;
        tgUInt4 value;  // 0xFFFFFFFF: error 240
    } cases[] = {
        {"single", 0},           {"multipleReaders", 1}, {"multipleWriters", 2}, {"MultipleReaders", tgNullIndex},
        {"multiplereaders", tgNullIndex}, {"", tgNullIndex}, {"single ", tgNullIndex},
    };
    for (const Case& c : cases) {
        try {
            tgThreadUseModel m{tgString(c.name)};
            EXPECT_EQ(static_cast<tgUInt4>(static_cast<tgThreadUseModelEnum>(m)), c.value) << c.name;
            EXPECT_STREQ((const char*)m.getName(), c.name);
        } catch (const tgError& e) {
            EXPECT_EQ(c.value, tgNullIndex) << c.name;
            EXPECT_MSG(e, tgcInvalidThreadUseModelName);
            EXPECT_EQ(std::string((const char*)e.getMsg()), std::string("Invalid tgThreadUseModel name: '") + c.name + "'.");
        }
    }
    EXPECT_THROW_MSG(tgThreadUseModel(static_cast<tgThreadUseModelEnum>(3)).getName(), tgcInternalError);
}

TEST(tgThreadUseModel, ResourceTypes)
{
    tgUInt4 n = 0;
    const tgLockResourceTypeEnum* t =
        tgThreadUseModelResourceTypeMappingMgr::getResourceTypeVector(tgcMultipleReadersThreadUseModel, n);
    EXPECT_EQ(std::vector<int>(t, t + n), (std::vector<int>{0, 1, 2, 4, 5, 6}));
    for (tgThreadUseModelEnum m : {tgcSingleThreadUseModel, tgcMultipleWritersThreadUseModel}) {
        t = tgThreadUseModelResourceTypeMappingMgr::getResourceTypeVector(m, n);
        EXPECT_EQ(std::vector<int>(t, t + n), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    }
    EXPECT_EQ(tgThreadUseModelResourceTypeMappingMgr::getResourceTypeVector(static_cast<tgThreadUseModelEnum>(7), n),
              nullptr);
    EXPECT_EQ(n, 0u);
}

// With the installed lock system started, each model leaves the lock sets in
// the state of its table.
TEST(tgThreadUseModel, LockStatesFollowTheModel)
{
    tgLockSetMgr* mgr = tgLockSetMgr::get();
    mgr->initResources();
    mgr->initLockSets();
    tgLockSet<tgcObjectPageResource>::get();
    tgLockSet<tgcMemoryReserveResource>::get();
    struct Case {
        tgThreadUseModelEnum model;
        int on;
        int type2;
        int type3;
        int type4;
    } cases[] = {
        {tgcMultipleReadersThreadUseModel, 1, 1, 0, 1},
        {tgcMultipleWritersThreadUseModel, 1, 1, 1, 1},
        {tgcSingleThreadUseModel, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        tgSetThreadUseModelLocking(c.model, c.on);
        EXPECT_EQ(mgr->findLockSet(tgcObjectPageResource)->isEnabled(), c.type2) << c.model;
        EXPECT_EQ(mgr->findLockSet(tgcInstTermHeaderResource)->isEnabled(), c.type3) << c.model;
        EXPECT_EQ(mgr->findLockSet(tgcMemoryReserveResource)->isEnabled(), c.type4) << c.model;
    }
}

// Under multipleWriters, page tables grow and die in several threads while
// others validate handles: the block registry, the free lists and the
// empty-block list change only under the object-page lock.
TEST(tgThreadUseModel, ObjectPagesUnderMultipleWriters)
{
    tgLockSetMgr::get()->initResources();
    tgSetThreadUseModelLocking(tgcMultipleWritersThreadUseModel, 1);
    ASSERT_EQ(tgLockSetMgr::get()->findLockSet(tgcObjectPageResource)->isEnabled(), 1);

    tgObjectPageTbl stable(nullptr, nullptr, tgType(static_cast<tgTypeEnum>(2)));
    stable.setSlot(7, 1);
    const tgObject* h = stable.getObject(7);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        threads.emplace_back([&failures, h] {
            for (int round = 0; round < 200; round++) {
                tgObjectPageTbl tbl(nullptr, nullptr, tgType(static_cast<tgTypeEnum>(3)));
                tbl.preAllocate(102 * 40);
                tbl.setSlot(5, 1);
                if (!tbl.getObject(5)->isValid() || !h->isValid())
                    failures++;
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_TRUE(h->isValid());
    tgSetThreadUseModelLocking(tgcSingleThreadUseModel, 0);
}
