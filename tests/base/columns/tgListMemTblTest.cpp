#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgColumnTestUtil.h"
#include "tgException.h"
#include "tgIndexMemTbl.h"
#include "tgListMemTbl.h"

using namespace Tesselgrid_4;
using namespace tgColumnTest;
using namespace tgPagedTest;

namespace {

class tgListMemTblTest : public StagedLocks {
protected:
    TempDir dir;
};

// Elements live in one table, owners (with their chain heads) in another.
template <class List>
struct Chains {
    Owner elements;
    Owner owners;
    List links;
    tgIndexMemTbl heads;

    explicit Chains(tgUInt4 numElements = 12, tgUInt4 numOwners = 3) : elements(numElements), owners(numOwners)
    {
        elements.tbl.addMemTbl(links, 20, tgColumn::persistent);
        owners.tbl.addMemTbl(heads, 21, tgColumn::stored);
    }
    std::vector<tgUInt4> chain(tgUInt4 owner) const
    {
        std::vector<tgUInt4> out;
        for (tgUInt4 e = heads.get(owner); e != tgNullIndex && out.size() < 100; e = links.getNext(e)) {
            out.push_back(e);
        }
        return out;
    }
};

template <class List>
void addThreeFiveNine()
{
    Chains<List> c;
    EXPECT_FALSE(c.links.holdsData());
    for (tgUInt4 e : {3u, 5u, 9u}) {
        c.links.add(e, 1, c.heads);
    }
    EXPECT_TRUE(c.links.holdsData());
    EXPECT_EQ(c.chain(1), (std::vector<tgUInt4>{9, 5, 3}));
    EXPECT_EQ(c.heads.get(1), 9u);
    EXPECT_EQ(c.heads.get(0), tgNullIndex);

    c.links.remove(5, 1, c.heads);
    EXPECT_EQ(c.chain(1), (std::vector<tgUInt4>{9, 3}));
    EXPECT_EQ(c.links.getNext(5), tgNullIndex);
    c.links.remove(9, 1, c.heads);
    c.links.remove(3, 1, c.heads);
    EXPECT_EQ(c.heads.get(1), tgNullIndex);
    EXPECT_EQ(c.links.getNext(3), tgNullIndex);
}

TEST_F(tgListMemTblTest, NewElementsComeFirstInBothKinds)
{
    addThreeFiveNine<tgSListTbl>();
    addThreeFiveNine<tgDListTbl>();
}

TEST_F(tgListMemTblTest, RemovingAnElementOffTheChainChangesNothing)
{
    Chains<tgSListTbl> c;
    c.links.add(3, 1, c.heads);
    c.links.add(4, 2, c.heads);
    c.links.remove(4, 1, c.heads);
    EXPECT_EQ(c.chain(1), (std::vector<tgUInt4>{3}));
    EXPECT_EQ(c.chain(2), (std::vector<tgUInt4>{4}));
}

TEST_F(tgListMemTblTest, MoveDownCopiesOnlyTheNextLink)
{
    Chains<tgSListTbl> c;
    c.links.add(3, 1, c.heads);
    c.links.add(7, 1, c.heads);
    c.links.add(9, 1, c.heads);
    c.links.moveDown(7, 2);
    EXPECT_EQ(c.links.getNext(2), 3u);
    EXPECT_EQ(c.links.getNext(7), 3u);
    EXPECT_EQ(c.links.getNext(9), 7u);  // still names 7
}

// After a read only the next links exist; the first removal from the middle
// builds the previous links, minimizeVM drops them again.
TEST_F(tgListMemTblTest, PreviousLinksComeAndGo)
{
    const std::string sPath = dir.file("single");
    const std::string dPath = dir.file("double");
    Chains<tgSListTbl> s;
    Chains<tgDListTbl> d;
    for (tgUInt4 e : {1u, 4u, 6u, 8u}) {
        s.links.add(e, 0, s.heads);
        d.links.add(e, 0, d.heads);
    }
    d.links.add(2, 2, d.heads);
    s.links.add(2, 2, s.heads);
    d.links.remove(6, 0, d.heads);  // builds the previous links
    s.links.remove(6, 0, s.heads);
    EXPECT_TRUE(d.links.hasPrev());
    // A doubly linked column writes exactly what a singly linked one writes.
    const tgUInt8 sEnd = withWriteLoc(sPath, 0, 0, [&](tgLongMapMemoryLoc& loc) { s.links.write(loc); });
    const tgUInt8 dEnd = withWriteLoc(dPath, 0, 0, [&](tgLongMapMemoryLoc& loc) { d.links.write(loc); });
    EXPECT_EQ(sEnd, dEnd);
    EXPECT_EQ(readBytes(sPath), readBytes(dPath));
    EXPECT_LE(dEnd, d.links.calcDiskSize());

    Chains<tgDListTbl> back;
    back.heads.set(0, 8);
    back.heads.set(2, 2);
    withReadLoc(dPath, 0, 0, 0, [&](tgLongMapMemoryLoc& loc) { back.links.read(loc); });
    EXPECT_EQ(back.chain(0), (std::vector<tgUInt4>{8, 4, 1}));
    EXPECT_FALSE(back.links.hasPrev());
    back.links.remove(4, 0, back.heads);
    EXPECT_TRUE(back.links.hasPrev());
    EXPECT_EQ(back.chain(0), (std::vector<tgUInt4>{8, 1}));
    EXPECT_EQ(back.links.getPrev(1), 8u);
    EXPECT_EQ(back.links.getNext(8), 1u);

    back.links.add(4, 0, back.heads);  // kept up to date while they exist
    EXPECT_EQ(back.links.getPrev(8), 4u);
    back.links.minimizeVM();
    EXPECT_FALSE(back.links.hasPrev());
    back.links.remove(8, 0, back.heads);
    EXPECT_TRUE(back.links.hasPrev());
    EXPECT_EQ(back.chain(0), (std::vector<tgUInt4>{4, 1}));
    EXPECT_EQ(back.links.getPrev(1), 4u);
    EXPECT_EQ(back.chain(2), (std::vector<tgUInt4>{2}));
}

TEST_F(tgListMemTblTest, LinksOfTheOtherByteOrderRead)
{
    tgReversedWriter image(true);
    image.u4(0xC0000000u);
    indexTbl(image, 2, {0xFFFFFFFFull, 0, 700, 1});
    const std::string path = dir.file("reversed");
    writeBytes(path, image.data());
    Chains<tgSListTbl> back(4, 1);
    back.heads.set(0, 3);
    withReadLoc(path, 0, 0, 1, [&](tgLongMapMemoryLoc& loc) { back.links.read(loc); });
    EXPECT_EQ(back.chain(0), (std::vector<tgUInt4>{3, 1, 0}));
    EXPECT_EQ(back.links.getNext(2), 700u);
}

}  // namespace
