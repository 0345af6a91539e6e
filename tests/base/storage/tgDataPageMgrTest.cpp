#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgDataPageMgr.h"
#include "tgLockSet.h"
#include "tgMemory.h"
#include "tgMemoryError.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"

using namespace Tesselgrid_4;

namespace {

class tgDataPageMgrTest : public tgPagedTest::StagedLocks {};

const tgUInt4 kPooled[] = {1, 2, 3, 4, 8, 16, 128};

TEST_F(tgDataPageMgrTest, PoolsExistForTheCommonSizesOnly)
{
    tgDataPageMgr* mgr = tgDataPageMgr::get();
    mgr->minimizeVM();
    EXPECT_EQ(mgr, tgDataPageMgr::mgr);
    EXPECT_EQ(mgr, tgDataPageMgr::get());
    for (tgUInt4 fac = 0; fac < 300; fac++) {
        bool pooled = false;
        for (tgUInt4 p : kPooled) {
            pooled = pooled || p == fac;
        }
        EXPECT_EQ(mgr->getPool(fac) != nullptr, pooled) << fac;
        if (pooled) {
            EXPECT_EQ(mgr->getPool(fac)->getSizeFac(), fac);
            EXPECT_EQ(mgr->getPool(fac)->getNumFree(), 0u);
        }
    }
    EXPECT_EQ(mgr->calcVMSize(), 40u);
}

TEST_F(tgDataPageMgrTest, UnpooledSizeComesFromAndGoesToTheHeap)
{
    tgDataPageMgr* mgr = tgDataPageMgr::get();
    mgr->minimizeVM();
    unsigned char* pages[2] = {nullptr, nullptr};
    mgr->alloc(pages, 5, 2, 0);
    ASSERT_NE(pages[0], nullptr);
    ASSERT_NE(pages[1], nullptr);
    std::memset(pages[0], 0xAB, 5 * 1024);  // the whole page is usable
    std::memset(pages[1], 0xCD, 5 * 1024);
    mgr->free(pages, 5, 2, 0);
    EXPECT_EQ(mgr->calcVMSize(), 40u);  // nothing was kept
}

TEST_F(tgDataPageMgrTest, FreedPagesAreReusedLastInFirstOut)
{
    tgDataPageMgr* mgr = tgDataPageMgr::get();
    mgr->minimizeVM();
    unsigned char* pages[3];
    mgr->alloc(pages, 4, 3, 0);
    mgr->free(pages, 4, 3, 0);
    EXPECT_EQ(mgr->getPool(4)->getNumFree(), 3u);
    EXPECT_EQ(mgr->calcVMSize(), 40u + 3 * 4096);

    unsigned char* again[2];
    mgr->alloc(again, 4, 2, 0);
    EXPECT_EQ(again[0], pages[2]);
    EXPECT_EQ(again[1], pages[1]);
    EXPECT_EQ(mgr->getPool(4)->getNumFree(), 1u);
    mgr->free(again, 4, 2, 0);
}

TEST_F(tgDataPageMgrTest, PoolKeepsAtMost1025FreePages)
{
    tgDataPageMgr* mgr = tgDataPageMgr::get();
    const tgUInt8 before = mgr->calcVMSize() - tgUInt8(mgr->getPool(1)->getNumFree()) * 1024;
    std::vector<unsigned char*> pages(1026);
    mgr->alloc(pages.data(), 1, pages.size(), 0);
    mgr->free(pages.data(), 1, pages.size(), 0);
    EXPECT_EQ(mgr->getPool(1)->getNumFree(), 1025u);
    EXPECT_EQ(mgr->calcVMSize(), before + 1025u * 1024);

    mgr->minimizeVM();
    for (tgUInt4 fac : kPooled) {
        EXPECT_EQ(mgr->getPool(fac)->getNumFree(), 0u);
    }
    EXPECT_EQ(mgr->calcVMSize(), 40u);
}

TEST_F(tgDataPageMgrTest, ContiguousRunIsOneBlockAndResizesKeepingItsStart)
{
    tgDataPageMgr* mgr = tgDataPageMgr::get();
    unsigned char* pages[3];
    mgr->alloc(pages, 128, 3, 1);
    EXPECT_EQ(pages[1], pages[0] + 131072);
    EXPECT_EQ(pages[2], pages[0] + 262144);
    for (size_t i = 0; i < 393216; i++) {
        pages[0][i] = static_cast<unsigned char>(i * 7);
    }
    mgr->resizeContPages(pages, 128, 2);
    EXPECT_EQ(pages[1], pages[0] + 131072);
    bool same = true;
    for (size_t i = 0; i < 262144; i++) {
        same = same && pages[0][i] == static_cast<unsigned char>(i * 7);
    }
    EXPECT_TRUE(same);
    mgr->free(pages, 128, 2, 1);
    EXPECT_EQ(mgr->getPool(128)->getNumFree(), 0u);  // runs never enter a pool
}

TEST_F(tgDataPageMgrTest, MemoryErrorLeavesPagesAlreadyHandedOut)
{
    tgInitBaseMemory();
    tgDataPageMgr* mgr = tgDataPageMgr::get();
    static int calls;
    calls = 0;
    tgMemory::setFailHook([](size_t) { return ++calls == 3; });
    unsigned char* pages[4] = {nullptr, nullptr, nullptr, nullptr};
    EXPECT_THROW_MSG(mgr->alloc(pages, 5, 4, 0), tgcMemoryAllocFailed);
    tgMemory::setFailHook(nullptr);
    EXPECT_NE(pages[0], nullptr);
    EXPECT_NE(pages[1], nullptr);
    EXPECT_EQ(pages[2], nullptr);
    mgr->free(pages, 5, 2, 0);
    // The manager is still usable: its lock was given back.
    unsigned char* page;
    mgr->alloc(&page, 2, 1, 0);
    mgr->free(&page, 2, 1, 0);
}

// With locking on, a thread holding the pool lock must not stop requests that
// never touch a pool: counts of 0 and contiguous runs.
TEST_F(tgDataPageMgrTest, CountZeroAndContiguousRequestsTakeNoLock)
{
    tgDataPageMgr* mgr = tgDataPageMgr::get();
    tgLockSet<tgcDataPageResource>::get()->setEnabled(1);
    ASSERT_TRUE(mgr->getLock()->isLockEnabled());

    std::atomic<bool> held(false), done(false), released(false);
    std::thread holder([&] {
        mgr->lock();
        held = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        released = true;
        mgr->unlock();
    });
    while (!held) {
        std::this_thread::yield();
    }
    unsigned char* pages[2] = {nullptr, nullptr};
    mgr->alloc(pages, 4, 0, 0);
    mgr->free(pages, 4, 0, 0);
    mgr->alloc(pages, 4, 2, 1);
    mgr->free(pages, 4, 2, 1);
    EXPECT_FALSE(released);  // none of these waited for the holder
    done = true;
    holder.join();

    // The pooled path does lock; with the holder gone it proceeds.
    mgr->alloc(pages, 4, 1, 0);
    mgr->free(pages, 4, 1, 0);
    tgLockSet<tgcDataPageResource>::get()->setEnabled(0);
}

}  // namespace

namespace {

// A manager's lock comes from the set of resource type 1 and goes back to it.
TEST_F(tgDataPageMgrTest, ManagerLockIsGivenBackWhenTheManagerEnds)
{
    tgLockSet<tgcDataPageResource>* set = tgLockSet<tgcDataPageResource>::get();
    const tgUInt4 before = set->getNumLocks();
    {
        tgDataPageMgr own;
        EXPECT_EQ(set->getNumLocks(), before + 1);
        unsigned char* page;
        own.alloc(&page, 8, 1, 0);
        own.free(&page, 8, 1, 0);
        EXPECT_EQ(own.getPool(8)->getNumFree(), 1u);
    }
    EXPECT_EQ(set->getNumLocks(), before);
}

// Several threads sharing the pools under the multi-thread locking.
TEST_F(tgDataPageMgrTest, ThreadsShareThePoolsUnderTheLock)
{
    tgDataPageMgr* mgr = tgDataPageMgr::get();
    tgLockSet<tgcDataPageResource>::get()->setEnabled(1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        threads.emplace_back([mgr, t] {
            unsigned char* pages[8];
            for (int round = 0; round < 2000; round++) {
                mgr->alloc(pages, 4, 8, 0);
                for (unsigned char* p : pages) {
                    std::memset(p, t, 4096);
                }
                for (unsigned char* p : pages) {
                    EXPECT_EQ(p[4095], t);
                }
                mgr->free(pages, 4, 8, 0);
            }
        });
    }
    for (std::thread& th : threads) {
        th.join();
    }
    EXPECT_LE(mgr->getPool(4)->getNumFree(), 1025u);
    EXPECT_GE(mgr->getPool(4)->getNumFree(), 8u);
    tgLockSet<tgcDataPageResource>::get()->setEnabled(0);
}

}  // namespace
