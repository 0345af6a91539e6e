// Collections and iterators over the test database kind: table walks that
// skip deleted entries, walks defined by the owner's table, empty kinds.
#include <gtest/gtest.h>

#include <vector>

#include "tgBaseMsgTable.h"
#include "tgCollection.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgTestKinds.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

std::vector<tgUInt4> walk(tgBaseIter& it)
{
    std::vector<tgUInt4> v;
    while (tgObject* o = it.getNext())
        v.push_back(o->getIndex());
    return v;
}

}  // namespace

TEST(tgCollection, TableWalkSkipsDeletedEntries)
{
    TestDB db;
    ItemTbl* t = db.items();
    for (int i = 0; i < 10; i++)
        t->create(0, i);
    t->destroy(3);
    t->destroy(7);
    const tgObject* owner = db.getObject();
    tgBaseCollection c(owner, 0);
    EXPECT_EQ(c.getKind(), tgcTblCollType);
    EXPECT_EQ(c.getCount(), 8u);
    EXPECT_FALSE(c.isEmpty());
    tgBaseIter it(c);
    EXPECT_EQ(walk(it), (std::vector<tgUInt4>{0, 1, 2, 4, 5, 6, 8, 9}));
    EXPECT_EQ(it.getNext(), nullptr);
    EXPECT_EQ(it.getNext(), nullptr);

    // Deleting the object just returned is safe; a copy goes on alone.
    it.reset();
    EXPECT_EQ(it.getNext()->getIndex(), 0u);
    tgBaseIter copy(it);
    tgObject* one = it.getNext();
    EXPECT_EQ(one->getIndex(), 1u);
    t->destroy(1);
    EXPECT_EQ(it.getNext()->getIndex(), 2u);
    EXPECT_EQ(copy.getNext()->getIndex(), 2u);

    // Members: live entries of the table only.
    EXPECT_TRUE(c.includes(t->getObject(2)));
    EXPECT_FALSE(c.includes(one));
    EXPECT_FALSE(c.includes(t->getObject(3)));
    TestDB other;
    other.items()->create(0, 0);
    EXPECT_FALSE(c.includes(other.items()->getObject(0)));

    // Kind 1 hands out the handles of the asked domain.
    tgBaseCollection occ(owner, 0, tgDomain(tgcOccDomain));
    tgBaseIter oit(occ);
    tgObject* first = oit.getNext();
    EXPECT_EQ(first->getTypeNumber(), itemType + 23);
    EXPECT_EQ(first, t->getObject(0, 1));
}

// A walk over more than one page of flag words and many object pages while
// the table changes: entries deleted ahead are skipped, an entry made again
// ahead is returned, entries reused behind the walk are not, and entries
// made as the table grows (its flag words moving) are returned.
TEST(tgCollection, TableWalkFollowsChangesAcrossPages)
{
    TestDB db;
    ItemTbl* t = db.items();
    for (int i = 0; i < 2100; i++)
        t->create(0, i);
    tgBaseCollection c(db.getObject(), 0);
    tgBaseIter it(c);
    std::vector<tgUInt4> seen;
    while (tgObject* o = it.getNext()) {
        const tgUInt4 i = o->getIndex();
        seen.push_back(i);
        ASSERT_EQ(o, t->getObject(i));
        if (i == 100) {
            t->destroy(101);
            t->destroy(1030);
        } else if (i == 1500) {
            t->destroy(2000);
            EXPECT_EQ(t->create(0, 0), 2000u);
        } else if (i == 2099) {
            // The first two reuse 1030 and 101, behind the walk.
            for (int k = 0; k < 3000; k++)
                t->create(0, 0);
        }
    }
    std::vector<tgUInt4> expected;
    for (tgUInt4 i = 0; i < 5098; i++)
        if (i != 101 && i != 1030)
            expected.push_back(i);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(it.getNext(), nullptr);
}

TEST(tgCollection, MissingTableIsEmpty)
{
    TestDB db;
    tgBaseCollection c(db.getObject(), 1);
    EXPECT_EQ(c.getKind(), tgcEmptyCollType);
    EXPECT_EQ(c.getCount(), 0u);
    EXPECT_TRUE(c.isEmpty());
    EXPECT_FALSE(c.includes(db.getObject()));
    tgBaseIter it(c);
    EXPECT_EQ(it.getNext(), nullptr);
    // It stays empty once the table is made.
    db.lists()->create(0, 0);
    EXPECT_EQ(c.getCount(), 0u);
}

TEST(tgCollection, OwnerWalkNeverReturnsDeadHandles)
{
    registerTestTypes();
    TestDB db;
    ListTbl* t = db.lists();
    tgUInt4 owner = t->create(0, 100);
    for (int i = 0; i < 6; i++)
        t->create(0, static_cast<tgInt4>(owner));  // entries 1 to 6
    t->create(0, 50);                                // entry 7, not a member
    tgBaseCollection c(t->getObject(owner), 1, tgDomain(tgcBlockDomain), tgcOwnerCollType, 0, 0, nullptr);
    EXPECT_EQ(c.getCount(), 6u);
    EXPECT_FALSE(c.isEmpty());
    tgBaseIter it(c);
    EXPECT_EQ(it.getNext()->getIndex(), 1u);
    // The next two entries go while the walk stands on entry 2.
    t->destroy(2);
    t->destroy(3);
    tgObject* next = it.getNext();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isValid());
    EXPECT_EQ(next->getIndex(), 4u);
    EXPECT_EQ(walk(it), (std::vector<tgUInt4>{5, 6}));

    EXPECT_TRUE(c.includes(t->getObject(5)));
    EXPECT_FALSE(c.includes(t->getObject(7)));
    // Another domain's handle of a member is not in a block-domain walk.
    EXPECT_FALSE(c.includes(t->getObject(5, 1)));
    EXPECT_THROW_MSG(c.includes(t->getObject(2)), tgcInvalidObject);
}

TEST(tgCollection, OwnerWalkRefusesDeadOwner)
{
    TestDB db;
    ListTbl* t = db.lists();
    tgUInt4 owner = t->create(0, 0);
    tgObject* h = t->getObject(owner);
    t->destroy(owner);
    for (const tgObject* second : {static_cast<const tgObject*>(nullptr), static_cast<const tgObject*>(h)}) {
        EXPECT_THROW_MSG(
            tgBaseCollection c(second ? db.getObject() : h, 1, tgDomain(tgcNoDomain), tgcOwnerCollType, 0, 0, second),
            tgcInvalidObject, "Tesselgrid expected an tgObject object but the invalid Tesselgrid object was passed.");
    }
}

TEST(tgCollection, TypedWrappers)
{
    TestDB db;
    db.items()->create(0, 0);
    db.items()->create(0, 0);
    tgCollection<tgObject, tgObject> c(db.getObject(), 0);
    tgIter<tgObject> it(c);
    int n = 0;
    while (it.getNext())
        n++;
    EXPECT_EQ(n, 2);
}
