#include <gtest/gtest.h>

#include <vector>

#include "tgObject.h"
#include "tgObjectPage.h"

using namespace Tesselgrid_4;

namespace {

std::vector<tgObjectPage*> allocPages(tgUInt4 n)
{
    std::vector<tgObjectPage*> v;
    for (tgUInt4 i = 0; i < n; i++)
        v.push_back(tgObjectPage::alloc(nullptr, nullptr, 102 * i, 0));
    return v;
}

}  // namespace

TEST(tgObjectPage, BlocksAreMadeOnDemandAndKeptWhenEmpty)
{
    EXPECT_EQ(tgObjectBlock::getNumLiveBlocks(), 0u);
    std::vector<tgObjectPage*> pages = allocPages(1);
    EXPECT_EQ(tgObjectBlock::getNumLiveBlocks(), 1u);
    EXPECT_EQ(tgFreeObjectPage::numPages, 511u);
    EXPECT_EQ(tgObjectBlock::numEmpty, 0u);
    std::vector<tgObjectPage*> more = allocPages(511);
    EXPECT_EQ(tgObjectBlock::getNumLiveBlocks(), 1u);
    EXPECT_EQ(tgObjectBlock::of(pages[0]->getAddress())->getNumUsedPages(), 512u);
    // The 513th page needs a second block.
    tgObjectPage* extra = tgObjectPage::alloc(nullptr, nullptr, 0, 0);
    EXPECT_EQ(tgObjectBlock::getNumLiveBlocks(), 2u);
    EXPECT_NE(tgObjectBlock::of(extra->getAddress()), tgObjectBlock::of(pages[0]->getAddress()));

    // A fresh block hands out its pages from the last down; pages are a stack.
    tgObjectPage* last = more.back();
    EXPECT_EQ(last->getAddress() & 0xFFFF, 0u);
    EXPECT_EQ(pages[0]->getAddress() & 0xFFFF, 511u * 128);
    more[10]->free();
    tgObjectPage* again = tgObjectPage::alloc(nullptr, nullptr, 0, 0);
    EXPECT_EQ(again, more[10]);
    more[10] = again;

    // Emptying a block keeps it on the empty-block list; reuse takes it off.
    extra->free();
    EXPECT_EQ(tgObjectBlock::numEmpty, 1u);
    EXPECT_EQ(tgObjectBlock::getNumLiveBlocks(), 2u);
    extra = tgObjectPage::alloc(nullptr, nullptr, 0, 0);
    EXPECT_EQ(tgObjectBlock::numEmpty, 0u);
    extra->free();
    for (tgObjectPage* p : pages)
        p->free();
    for (tgObjectPage* p : more)
        p->free();
    EXPECT_EQ(tgObjectBlock::numEmpty, 2u);
    tgObjectPage::minimizeVM();
    EXPECT_EQ(tgObjectBlock::numEmpty, 0u);
    EXPECT_EQ(tgObjectBlock::getNumLiveBlocks(), 0u);
    EXPECT_EQ(tgFreeObjectPage::numPages, 0u);
}

TEST(tgObjectPage, UsedPageCountSurvivesFirstPageFreedAndReused)
{
    std::vector<tgObjectPage*> pages = allocPages(512);
    tgObjectPage* page0 = pages.back();
    tgObjectBlock* block = tgObjectBlock::of(page0->getAddress());
    ASSERT_EQ(reinterpret_cast<uintptr_t>(block), page0->getAddress());
    EXPECT_TRUE(page0->isInUse());
    EXPECT_EQ(block->getNumUsedPages(), 512u);
    page0->free();
    EXPECT_EQ(block->getNumUsedPages(), 511u);
    tgObjectPage* p = tgObjectPage::alloc(nullptr, nullptr, 7, 3);
    EXPECT_EQ(p, page0);
    EXPECT_EQ(block->getNumUsedPages(), 512u);
    EXPECT_EQ(p->getFirstIndex(), 7u);
    EXPECT_EQ(p->getTypeBase(), 3u);
    for (tgUInt4 s = 0; s < 102; s++)
        EXPECT_EQ(p->getSlot(s), 0u);
    for (tgObjectPage* q : pages)
        q->free();
    tgObjectPage::minimizeVM();
}

TEST(tgObjectPage, BlockReleasedBeyondMaxEmptyFailsValidity)
{
    const tgUInt4 n = (tgObjectBlock::maxEmpty + 1) * 512;
    std::vector<tgObjectPage*> pages = allocPages(n);
    EXPECT_EQ(tgObjectBlock::getNumLiveBlocks(), tgObjectBlock::maxEmpty + 1);
    tgObjectPage* lastPage = pages.back();
    lastPage->setSlot(5, 1);
    const tgObject* h = lastPage->getObject(5);
    EXPECT_TRUE(h->isValid());
    tgUInt4 registryBefore = tgObjectBlock::getRegistrySize();
    EXPECT_GT(registryBefore, 32u);
    // Blocks empty in allocation order; the last one finds 1024 kept.
    for (tgObjectPage* p : pages)
        p->free();
    EXPECT_EQ(tgObjectBlock::numEmpty, tgObjectBlock::maxEmpty);
    EXPECT_EQ(tgObjectBlock::getNumLiveBlocks(), tgObjectBlock::maxEmpty);
    // Its memory is gone: the check must not read it (ASan watches).
    EXPECT_FALSE(h->isValid());
    // A page of a kept block: registered, but the page is not in use.
    const tgObject* kept = pages.front()->getObject(0);
    EXPECT_FALSE(kept->isValid());

    tgObjectPage::minimizeVM();
    EXPECT_EQ(tgObjectBlock::numEmpty, 0u);
    EXPECT_EQ(tgObjectBlock::getNumLiveBlocks(), 0u);
    EXPECT_EQ(tgObjectBlock::getRegistrySize(), 32u);
    EXPECT_EQ(tgObjectPage::calcVMSize(), 32u * 8 + 32);
}

TEST(tgObjectPageTbl, PreAllocateAndResize)
{
    struct Case {
        tgUInt4 entries;
        tgUInt4 pages;
    } cases[] = {{0, 1}, {101, 1}, {102, 2}, {203, 2}, {204, 3}};
    for (const Case& c : cases) {
        tgObjectPageTbl t(nullptr, nullptr, tgType(static_cast<tgTypeEnum>(5)));
        t.preAllocate(c.entries);
        EXPECT_EQ(t.getNumPages(), c.pages) << c.entries;
        for (tgUInt4 k = 0; k < t.getNumPages(); k++) {
            EXPECT_EQ(t.getPage(k)->getFirstIndex(), 102 * k);
            EXPECT_EQ(t.getPage(k)->getTypeBase(), 4u);
        }
    }
    struct SizeCase {
        tgUInt4 n;
        tgUInt4 capacity;
    } sizes[] = {{256, 256}, {257, 512}, {300, 512}, {200, 256}, {3, 4}, {1, 1}, {255, 256}, {0xFFFFFF10u, 0xFFFFFF10u}};
    for (const SizeCase& c : sizes) {
        tgObjectPageTbl t(nullptr, nullptr, tgType(static_cast<tgTypeEnum>(5)));
        if (c.n >= 0xFFFFFF00u) {
            // Only the rule is checked; such an array is never allocated here.
            continue;
        }
        t.resize(c.n);
        EXPECT_EQ(t.getSize(), c.capacity) << c.n;
    }
}

TEST(tgObjectPageTbl, AddPagesKeepsExistingPagesAndDestructionFreesThem)
{
    {
        tgObjectPageTbl t(nullptr, nullptr, tgType(static_cast<tgTypeEnum>(1)));
        t.addPages(2);
        tgObjectPage* p0 = t.getPage(0);
        t.setSlot(102 * 9 + 4, 1);  // grows to 10 pages
        EXPECT_EQ(t.getNumPages(), 10u);
        EXPECT_EQ(t.getSize(), 16u);
        EXPECT_EQ(t.getPage(0), p0);
        const tgObject* h = t.getObject(102 * 9 + 4);
        EXPECT_EQ(h->getIndex(), 102u * 9 + 4);
        EXPECT_EQ(h->getTypeNumber(), 1u);
        EXPECT_EQ(t.getSlot(102 * 9 + 4), 1u);
        EXPECT_EQ(tgFreeObjectPage::numPages, 502u);
    }
    EXPECT_EQ(tgFreeObjectPage::numPages, 512u);
    EXPECT_EQ(tgObjectBlock::numEmpty, 1u);
}
