// The cache of a paged data table: refreshes on misses, the selection
// passes by size class, what is never cached, rewrites in place, overflow,
// counters on destroy, the cache budget, compaction of the table, and views
// used after the table moved on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../../common/TestTempDir.h"
#include "tgException.h"
#include "tgPagedCache.h"
#include "tgPagedHostDB.h"

using namespace Tesselgrid_4;
using namespace tgPagedDBTest;

namespace {

struct Table {
    TestTempDir dir;
    HostDB db{dir.path() + "/detailed.tg", 'w'};
    NetworkTbl* t = db.networks();
    // Images on disk only (written around the cache).
    tgUInt4 onDisk(const std::string& s)
    {
        const tgUInt4 row = t->preCreate(tgUInt4(s.size()));
        t->createDiskObject(row, tgUInt4(s.size()), reinterpret_cast<const unsigned char*>(s.data()));
        return row;
    }
    // A fixed cache budget of n bytes.
    void budget(tgUInt4 n)
    {
        t->getCache().minDataSize = n;
        t->getCache().maxDataSize = n;
        t->getCache().dataSize = n;
    }
};

}  // namespace

TEST(tgPagedCache, FirstMissRefreshes)
{
    Table f;
    f.onDisk(std::string(100, 'a'));
    f.onDisk(std::string(200, 'b'));
    EXPECT_EQ(f.t->get(1), std::string(200, 'b'));
    EXPECT_EQ(f.t->numRefreshes, 1u);
    EXPECT_EQ(f.t->numSelected, 2u);
    EXPECT_TRUE(f.t->isCached(0));
    EXPECT_EQ(f.t->refreshThreshold, 1u);
    EXPECT_EQ(f.t->fillThreshold, 0u);
    f.t->get(0);
    EXPECT_EQ(f.t->numRefreshes, 1u);
}

TEST(tgPagedCache, NothingToSelectRefreshesOnEveryMiss)
{
    Table f;
    f.onDisk(std::string(20000, 'a'));
    f.onDisk(std::string(30000, 'b'));
    for (int i = 0; i < 3; i++)
        f.t->get(i % 2);
    EXPECT_EQ(f.t->numSelected, 0u);
    EXPECT_EQ(f.t->refreshThreshold, 0u);
    EXPECT_EQ(f.t->numRefreshes, 3u);
}

TEST(tgPagedCache, SmallerClassesAreSelectedFirst)
{
    Table f;
    f.budget(16384);  // 8192 selectable after the reserve
    f.onDisk(std::string(5000, 'a'));
    f.onDisk(std::string(3000, 'b'));
    f.onDisk(std::string(4000, 'c'));
    f.t->selectCacheEntries();
    EXPECT_FALSE(f.t->hasMark(0, tgPagedDataTbl::selectedFlag));
    EXPECT_TRUE(f.t->hasMark(1, tgPagedDataTbl::selectedFlag));
    EXPECT_TRUE(f.t->hasMark(2, tgPagedDataTbl::selectedFlag));
    EXPECT_EQ(f.t->numSelected, 2u);
}

TEST(tgPagedCache, LargeImagesBypassTheCache)
{
    Table f;
    f.t->create("small");
    const tgUInt4 slots = f.t->getCache().getNumSlots();
    const tgUInt4 big = f.t->create(std::string(16385, 'x'));
    EXPECT_FALSE(f.t->isCached(big));
    EXPECT_EQ(f.t->getDiskSize(big), 16385u);
    EXPECT_EQ(f.t->getCache().getNumSlots(), slots);
    EXPECT_EQ(f.t->numDirty, 1u);
}

TEST(tgPagedCache, RewriteInPlaceCountsWaste)
{
    Table f;
    const tgUInt4 row = f.t->create(std::string(100, 'a'));
    f.t->syncCache();
    ASSERT_TRUE(f.t->isCached(row));
    ASSERT_EQ(f.t->numDirty, 0u);
    const tgUInt4 waste = f.t->getCache().getWaste();
    f.t->set(row, std::string(90, 'b'));
    f.t->set(row, std::string(80, 'c'));
    EXPECT_EQ(f.t->numDirty, 1u);
    EXPECT_EQ(f.t->getCache().getWaste(), waste + 20);
    EXPECT_EQ(f.t->get(row), std::string(80, 'c'));
    f.t->syncCache();
    tgLongPackedData image;
    f.t->getDiskObject(row, image);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.getData()), 80), std::string(80, 'c'));
}

TEST(tgPagedCache, OverflowWritesToDiskAndEmptiesTheCache)
{
    Table f;
    f.budget(16384);
    const tgUInt4 a = f.t->create(std::string(10000, 'a'));
    ASSERT_TRUE(f.t->isCached(a));
    const tgUInt4 b = f.t->create(std::string(10000, 'b'));
    EXPECT_EQ(f.t->numResets, 1u);
    EXPECT_FALSE(f.t->isCached(a));
    EXPECT_FALSE(f.t->isCached(b));
    EXPECT_EQ(f.t->numDirty, 0u);
    EXPECT_EQ(f.t->getDiskSize(a), 10000u);
    EXPECT_EQ(f.t->get(a), std::string(10000, 'a'));
}

TEST(tgPagedCache, DestroyingACachedRowDropsItsCounts)
{
    Table f;
    const tgUInt4 row = f.onDisk(std::string(100, 'a'));
    f.onDisk(std::string(100, 'b'));
    f.t->get(row);
    f.t->set(row, std::string(50, 'c'));
    ASSERT_EQ(f.t->numDirty, 1u);
    const tgUInt4 selected = f.t->numSelected, cached = f.t->numSelectedCached;
    f.t->destroy(row);
    EXPECT_EQ(f.t->numDirty, 0u);
    EXPECT_EQ(f.t->numSelected, selected - 1);
    EXPECT_EQ(f.t->numSelectedCached, cached - 1);
}

TEST(tgPagedCache, BudgetFollowsThePagedDataSize)
{
    Table f;
    const std::pair<tgUInt8, tgUInt4> cases[] = {
        {20971520, 2097152}, {5242880, 1048576}, {3221225472ull, 268435456}, {20971600, 2105344}};
    for (const auto& [paged, budget] : cases) {
        f.t->pagedSizeOverride = paged;
        f.t->setCacheSize();
        EXPECT_EQ(f.t->getCache().dataSize, budget) << paged;
    }
}

TEST(tgPagedCache, CompactionMovesTheCachedCopyWithItsRow)
{
    Table f;
    for (int i = 0; i < 4; i++)
        f.t->create(std::string(40, char('a' + i)));
    f.t->destroy(1);
    f.t->defragment(1);
    ASSERT_EQ(f.t->getNumUsed(), 3u);
    EXPECT_EQ(f.t->get(1), std::string(40, 'c'));
    EXPECT_EQ(f.t->get(2), std::string(40, 'd'));
    f.t->set(1, std::string(40, 'C'));
    f.t->syncCache();
    tgLongPackedData image;
    f.t->getDiskObject(1, image);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.getData()), 40), std::string(40, 'C'));
    f.t->getDiskObject(2, image);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.getData()), 40), std::string(40, 'd'));
}

TEST(tgPagedCache, ViewsEndWithTheNextOperation)
{
    Table f;
    f.t->create(std::string(100, 'a'));
    f.t->create(std::string(20000, 'b'));
    tgPagedObjectView cached, mapped;
    f.t->getPagedObject(0, cached);
    EXPECT_TRUE(cached.isValid());
    EXPECT_EQ(cached.bytes()[0], 'a');
    f.t->getPagedObject(1, mapped);
    EXPECT_FALSE(cached.isValid());
    EXPECT_TRUE(mapped.isValid());
    EXPECT_EQ(mapped.bytes()[19999], 'b');
#ifndef NDEBUG
    EXPECT_EQ(errorOf([&] { cached.bytes(); }), tgcInternalError);
#endif
    // Another user of the window moving it ends a view into the mapping.
    f.db.paged.getWindow().unmap();
    EXPECT_FALSE(mapped.isValid());
}
