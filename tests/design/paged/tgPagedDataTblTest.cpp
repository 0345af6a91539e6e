// Paged data tables: images in the paged file, the table's sections in its
// database file, rewrites in place or moved, the order of a compact
// rewrite, offsets of copies, round trips of the pair, and images a damaged
// pair points at.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "../../common/TestTempDir.h"
#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgLongMapBuffer.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgPagedCache.h"
#include "tgPagedFreeListTbl.h"
#include "tgPagedHostDB.h"

using namespace Tesselgrid_4;
using namespace tgPagedDBTest;

namespace {

const unsigned char* bytesOf(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The table's own sections written to memory.
tgDiskTOC sectionsOf(NetworkTbl& t, tgUInt4* state = nullptr)
{
    tgLongMapSimpleBuffer storage;
    tgLongMapWindow window(storage);
    tgLongMapMemoryLoc loc(&window, 0, 0);
    tgDiskTOC toc(t.getNumDataItems());
    t.writeData(loc, toc, 0);
    if (state) {
        tgLongMapMemoryLoc at(&window, 0, toc.getOffset(toc.find(tgPagedDataTbl::stateSectionID)));
        *state = at.readUInt4();
    }
    return toc;
}

struct Pair {
    TestTempDir dir;
    std::string pagedPath = dir.path() + "/detailed.tg";
    std::string hostPath = dir.path() + "/layout.tg";
};

}  // namespace

TEST(tgPagedDataTbl, EmptyTableKeepsOnlyItsState)
{
    Pair p;
    HostDB db(p.pagedPath, 'w');
    NetworkTbl* t = db.networks();
    const tgDiskTOC empty = sectionsOf(*t);
    EXPECT_NE(empty.find(tgPagedDataTbl::stateSectionID), tgNullIndex);
    EXPECT_EQ(empty.find(tgPagedDataTbl::offsetsSectionID), tgNullIndex);

    // A fresh write clears the modified state even of an empty table; a
    // write of a copy changes nothing.
    t->postModify(0);
    ASSERT_TRUE(t->isPagedModified());
    db.paged.getMainFile().open('a');
    tgLongMapWindow w(db.paged.getMainFile());
    tgLongMapMemoryLoc loc(&w, 0, 168);
    t->writePagedData(db.paged.getMainFile(), loc, 0);
    EXPECT_TRUE(t->isPagedModified());
    EXPECT_FALSE(t->hasPendingOffsets());
    t->writePagedData(db.paged.getMainFile(), loc, 1);
    EXPECT_FALSE(t->isPagedModified());

    t->create("x");
    tgUInt4 state = 0;
    const tgDiskTOC full = sectionsOf(*t, &state);
    EXPECT_NE(full.find(tgPagedDataTbl::offsetsSectionID), tgNullIndex);
    EXPECT_TRUE(t->isPagedModified());
    EXPECT_EQ(state & tgPagedDataTbl::modifiedState, 0u);
}

TEST(tgPagedDataTbl, DiskImagesAreRewrittenInPlaceOrMoved)
{
    Pair p;
    HostDB db(p.pagedPath, 'w');
    NetworkTbl* t = db.networks();
    const tgUInt4 row = t->preCreate(64);
    t->createDiskObject(row, 64, bytesOf(std::string(64, 'a')));
    db.paged.initFreeLists();
    const tgPagedFreeListTbl& lists = *db.paged.getFreeListTbl();
    const tgUInt8 offset = t->getDiskOffset(row);
    const tgUInt8 freeBytes = lists.getFreeBytes();

    t->setDiskObject(row, 64, bytesOf(std::string(64, 'b')));
    EXPECT_EQ(t->getDiskOffset(row), offset);
    EXPECT_EQ(lists.getFreeBytes(), freeBytes);

    t->setDiskObject(row, 40, bytesOf(std::string(40, 'c')));
    EXPECT_EQ(t->getDiskOffset(row), offset);
    EXPECT_EQ(t->getDiskSize(row), 40u);
    EXPECT_EQ(lists.getFreeBytes(), freeBytes + 24);

    t->setDiskObject(row, 100, bytesOf(std::string(100, 'd')));
    EXPECT_NE(t->getDiskOffset(row), offset);
    EXPECT_EQ(lists.getFreeBytes(), freeBytes + 24 + 40 - 104);
    tgLongPackedData image;
    t->getDiskObject(row, image);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.getData()), 100), std::string(100, 'd'));
    // Images are in network byte order unless marked otherwise.
    EXPECT_EQ(image.getSwap(), __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? 1 : 0);

    t->destroy(row);
    EXPECT_EQ(t->getDiskSize(row), tgNullIndex);
}

TEST(tgPagedDataTbl, PagedDataSizeCountsWordsPerImage)
{
    Pair p;
    HostDB db(p.pagedPath, 'w');
    NetworkTbl* t = db.networks();
    t->create("a");
    t->create("abcd");
    t->create("abcde");
    EXPECT_EQ(t->calcPagedDataSize(), 16u);
}

TEST(tgPagedDataTbl, EmptyImages)
{
    Pair p;
    {
        HostDB db(p.pagedPath, 'w');
        NetworkTbl* t = db.networks();
        const tgUInt4 row = t->create("");
        t->create("after");
        EXPECT_EQ(t->get(row), "");
        t->set(row, "grown");
        t->set(row, "");
        EXPECT_EQ(t->get(row), "");
        db.savePair(p.hostPath);
    }
    HostDB db(p.pagedPath, 'r');
    db.open(tgString(p.hostPath.c_str()));
    EXPECT_EQ(db.networks()->get(0), "");
    EXPECT_EQ(db.networks()->get(1), "after");
}

TEST(tgPagedDataTbl, CompactRewriteFollowsTheFileOrder)
{
    Pair p;
    HostDB db(p.pagedPath, 'w');
    NetworkTbl* t = db.networks();
    const std::string a(300, 'a'), b(7, 'b'), c(20, 'c');
    for (const std::string* s : {&a, &b, &c}) {
        const tgUInt4 row = t->preCreate(tgUInt4(s->size()));
        t->createDiskObject(row, tgUInt4(s->size()), bytesOf(*s));
    }
    // Row 0 moves behind the others.
    t->setDiskObject(0, 400, bytesOf(std::string(400, 'A')));
    ASSERT_GT(t->getDiskOffset(0), t->getDiskOffset(2));
    ASSERT_GT(t->getDiskOffset(2), t->getDiskOffset(1));
    db.paged.write(db.paged.getMainFile().getPath());
    EXPECT_EQ(t->getDiskOffset(1), 168u);
    EXPECT_EQ(t->getDiskOffset(2), 168u + 8);
    EXPECT_EQ(t->getDiskOffset(0), 168u + 8 + 20);
    EXPECT_EQ(std::filesystem::file_size(p.pagedPath), 168u + 8 + 20 + 400);
    EXPECT_EQ(t->get(0), std::string(400, 'A'));
    EXPECT_EQ(t->get(1), b);
}

TEST(tgPagedDataTbl, OffsetsOfACopyGoOnlyWithItsFile)
{
    Pair p;
    HostDB db(p.pagedPath, 'w');
    NetworkTbl* t = db.networks();
    t->create(std::string(3000, 'a'));
    t->syncCache();
    const tgUInt8 own = t->getDiskOffset(0);
    const std::string copyPath = p.dir.path() + "/copy.tg";
    // A copy: the table's offsets keep describing its own file.
    {
        tgLongMapFile copy(tgString(copyPath.c_str()));
        copy.open('a');
        db.paged.writeAll(copy, 0);
    }
    EXPECT_EQ(t->getDiskOffset(0), own);
    EXPECT_TRUE(t->hasPendingOffsets());
    // The database file written for the copy stores the copy's offsets.
    t->setPagedSaveTarget(tgString(copyPath.c_str()));
    sectionsOf(*t);
    EXPECT_FALSE(t->hasPendingOffsets());

    // Offsets left by a save whose database file failed are not stored in
    // the next database file of the own paged file.
    {
        tgLongMapFile copy(tgString(copyPath.c_str()));
        copy.open('a');
        db.paged.writeAll(copy, 0);
    }
    t->setPagedSaveTarget(db.paged.getMainFile().getPath());
    tgLongMapSimpleBuffer storage;
    tgLongMapWindow window(storage);
    tgLongMapMemoryLoc loc(&window, 0, 0);
    tgDiskTOC written(t->getNumDataItems());
    t->writeData(loc, written, 0);
    tgLongMapMemoryLoc at(&window, 0, written.getOffset(written.find(tgPagedDataTbl::offsetsSectionID)));
    tgLongIndexArray stored;
    stored.read(at);
    EXPECT_EQ(stored.get(0), own);
    EXPECT_FALSE(t->hasPendingOffsets());
}

TEST(tgPagedDataTbl, PairRoundTrip)
{
    Pair p;
    std::vector<std::string> images;
    for (int i = 0; i < 40; i++)
        images.push_back(std::string(50 + 97 * i, char('a' + i % 26)));
    {
        HostDB db(p.pagedPath, 'w');
        NetworkTbl* t = db.networks();
        for (const std::string& s : images)
            t->create(s);
        t->destroy(5);
        db.savePair(p.hostPath);
    }
    // Rewrites of cached images only: the table stays unmodified, the
    // copies must still reach the file.
    {
        HostDB db(p.pagedPath, 'a');
        db.open(tgString(p.hostPath.c_str()));
        NetworkTbl* t = db.networks();
        EXPECT_EQ(t->get(3), images[3]);
        ASSERT_TRUE(t->isCached(3));
        images[3] = std::string(images[3].size() - 10, 'Z');
        t->set(3, images[3]);
        EXPECT_FALSE(t->isPagedModified());
        db.savePair(p.hostPath);
    }
    HostDB db(p.pagedPath, 'r');
    db.open(tgString(p.hostPath.c_str()));
    NetworkTbl* t = db.networks();
    for (tgUInt4 i = 0; i < images.size(); i++) {
        if (i == 5) {
            EXPECT_FALSE(t->isLive(i));
            continue;
        }
        EXPECT_EQ(t->get(i), images[i]) << i;
    }
}

TEST(tgPagedDataTbl, ImagesPastTheFileAreRefused)
{
    Pair p;
    {
        HostDB db(p.pagedPath, 'w');
        NetworkTbl* t = db.networks();
        t->create(std::string(20000, 'q'));
        db.savePair(p.hostPath);
    }
    ASSERT_EQ(::truncate(p.pagedPath.c_str(), 1000), 0);
    HostDB db(p.pagedPath, 'r');
    db.open(tgString(p.hostPath.c_str()));
    NetworkTbl* t = db.networks();
    EXPECT_EQ(errorOf([&] { t->get(0); }), tgcUnableToMapWindow);
}
