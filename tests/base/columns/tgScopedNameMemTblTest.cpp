// Scoped name columns: one hash for all scopes (same names under different
// parents, automatic names in the right and the wrong scope), lookups by the
// last member, the two-step creation with reserved slots (also when the
// hash changes in between), path members, and the stored form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgMsgMatchers.h"
#include "tgNameColumnTestUtil.h"
#include "tgScopedNameMemTbl.h"

using namespace Tesselgrid_4;
using namespace tgColumnTest;
using namespace tgNameColumnTest;
using namespace tgPagedTest;

namespace {

const tgUInt4 kNone = 0xFFFFFFFF;

class tgScopedNameMemTblTest : public StagedLocks {
protected:
    TempDir dir;
    Tables t;
};

// Net names ("N__") scoped by a parent column of the owner.
struct Nets : tgScopedNameMemTbl {
    tgIndexMemTbl parents;
    Nets() : tgScopedNameMemTbl(tgString("N__"), nullptr) {}
    ~Nets() override { destroyHashTbl(); }
    tgUInt4 getScope(tgUInt4 i) const override { return parents.get(i); }
};

struct NetTbl {
    Nets col;
    Owner owner{0};
    // parent[i] is the scope of entry i; every entry starts with its own
    // automatic name.
    NetTbl(Tables& t, const std::vector<tgUInt4>& parent)
    {
        owner.tbl.addMemTbl(col.parents, 499, tgColumn::stored);
        owner.tbl.addMemTbl(col, 500, tgColumn::stored);
        col.setNameTbl(&t.names);
        for (tgUInt4 i = 0; i < parent.size(); i++) {
            owner.tbl.alloc();
            col.parents.set(i, parent[i]);
            col.add(i, tgNameRef(2 * i + 1));
        }
    }
    void rename(tgUInt4 i, tgNameRef ref)
    {
        col.remove(i);
        col.add(i, ref);
    }
    void rename(tgUInt4 i, const char* text) { rename(i, col.createName(scalar(text))); }
};

TEST_F(tgScopedNameMemTblTest, SameNameUnderTwoParents)
{
    NetTbl n(t, {1, 1, 2, 2});
    const tgNameRef a = n.col.validateName(1, scalar("clk"));
    ASSERT_FALSE(a.isNone());
    n.rename(0, a);
    const tgNameRef b = n.col.validateName(2, scalar("clk"));
    EXPECT_EQ(b.getValue(), a.getValue());  // one name-table entry for both
    n.rename(2, b);
    EXPECT_EQ(n.col.find(1, tgName(scalar("clk"))), 0u);
    EXPECT_EQ(n.col.find(2, tgName(scalar("clk"))), 2u);
    EXPECT_EQ(n.col.find(3, tgName(scalar("clk"))), kNone);
    EXPECT_TRUE(n.col.validateName(1, scalar("clk")).isNone());
    EXPECT_FALSE(n.col.validateName(3, scalar("clk")).isNone());
    // After a rebuild every entry is found under its own parent only.
    n.col.initHashTbl();
    EXPECT_EQ(n.col.find(2, tgSimpleName(scalar("clk"))), 2u);
    EXPECT_EQ(n.col.find(1, tgSimpleName(scalar("clk"))), 0u);
}

TEST_F(tgScopedNameMemTblTest, AutomaticNamesAndTheirScopes)
{
    NetTbl n(t, {2, 2, 2, 2, 2, 2, 3, 3, 3, 3});
    n.rename(9, "x");
    n.rename(6, tgNameRef(2 * 9 + 1));  // foreign-numbered, scope 3
    ASSERT_EQ(n.col.getForeignCount(), 1);
    n.col.destroyHashTbl();

    // Entry 5's own name is found by number in its scope, without a hash.
    EXPECT_EQ(n.col.find(2, tgName(scalar("N__5"))), 5u);
    EXPECT_EQ(n.col.getHashTbl(), nullptr);
    struct Case {
        tgUInt4 scope;
        const char* text;
        tgUInt4 found;
        tgUInt4 validated;  // kNone: taken
    } cases[] = {
        {3, "N__5", kNone, 11},  // the wrong scope
        {3, "N__9", 6, kNone},
        {2, "N__9", kNone, 19},
        {3, "N__6", kNone, 13},  // entry 6 is renamed
        {3, "N__7", 7, kNone},
        {2, "N__0", 0, kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(n.col.find(c.scope, tgName(scalar(c.text))), c.found) << c.scope << " " << c.text;
        EXPECT_EQ(n.col.validateName(c.scope, scalar(c.text)).getValue(), c.validated) << c.scope << " " << c.text;
    }
    // Number 9 is taken in scope 3 only; own names of scope 2 do not count
    // as taken in scope 3.
    EXPECT_EQ(n.col.createAutoName(2, 9).getValue(), 19u);
    EXPECT_EQ(n.col.createAutoName(3, 9).getValue(), 1u);
    EXPECT_EQ(n.col.createAutoName(3, 9, 0).getValue(), 19u);
}

TEST_F(tgScopedNameMemTblTest, VectorsBundlesAndLocalMembers)
{
    NetTbl n(t, {4, 4, 4, 4, 4, 5, 4});
    n.rename(0, "a/b/c");
    const tgVectorBitName bit(native(), "bus[3]");
    n.rename(1, n.col.createName(bit));
    n.rename(2, n.col.createName(tgVectorName(native(), "top/d[0:3]")));
    n.rename(3, n.col.createName(tgVectorBitName(native(), "top/e[2]")));
    tgBundleName bundle(scalar("p"), 2);
    bundle.append(scalar("q"), 1);
    n.rename(4, n.col.createName(bundle));
    n.rename(5, "c");

    EXPECT_EQ(n.col.find(4, tgName(tgVectorName(native(), "bus[3:3]"))), 1u);
    EXPECT_EQ(n.col.find(4, tgName(bit)), 1u);
    EXPECT_EQ(n.col.find(4, tgName(bundle)), 4u);
    EXPECT_EQ(n.col.find(5, tgName(bundle)), kNone);

    struct Case {
        tgName name;
        tgUInt4 scope;
        tgUInt4 found;
    } cases[] = {
        {tgName(scalar("x/y/c")), 5, 5},
        {tgName(scalar("c")), 5, 5},
        {tgName(member("C", 0)), 5, 5},  // case-insensitive key, sensitive entry
        {tgName(scalar("c")), 4, kNone},  // "a/b/c" is not a one-member name
        {tgName(tgVectorName(native(), "x/d[0:3]")), 4, kNone},
        {tgName(tgVectorBitName(native(), "q/r/bus[3]")), 4, 1},
        {tgName(scalar("q/N__6")), 4, 6},  // automatic local member
        {tgName(scalar("q/N__6")), 5, kNone},
    };
    for (const Case& c : cases) {
        tgString text;
        c.name.get(text);
        EXPECT_EQ(n.col.findLocalMem(c.scope, c.name), c.found) << text.getData();
    }
    // A member text carrying its index is hashed and compared by the text
    // before its last '['.
    EXPECT_EQ(n.col.getScopedHashTbl().findVectorBitMem(4, tgNameMem("bus[3]", 1), 3), 1u);
    EXPECT_EQ(n.col.getScopedHashTbl().findVectorBitMem(4, tgNameMem("BUS", 0), 3), 1u);
    // Local members of one-member vector names.
    n.rename(2, n.col.createName(tgVectorName(native(), "d[0:3]")));
    EXPECT_EQ(n.col.findLocalMem(4, tgName(tgVectorName(native(), "x/d[0:3]"))), 2u);

    tgBundleName hier(scalar("u/p"), 2);
    hier.append(scalar("v/q"), 1);
    tgBundleName local;
    tgScopedNameMemTbl::getLocalBundleName(hier, local);
    EXPECT_EQ(local.getNumMembers(), 2u);
    EXPECT_EQ(local[0].getRepeat(), 2u);
    EXPECT_EQ(n.col.findLocalMem(4, tgName(hier)), 4u);
}

TEST_F(tgScopedNameMemTblTest, TwoStepCreationFillsTheReservedSlot)
{
    NetTbl n(t, {7, 7, 7, 8});
    n.rename(0, "a");
    tgScopedNameHashTbl& h = n.col.getScopedHashTbl();

    tgScopedNameHashTblSlotId slot;
    EXPECT_EQ(h.findSlot(7, scalar("a"), slot), 0u);
    EXPECT_EQ(h.getSlot(slot.slot), 0u);

    const tgUInt4 deleted = h.getDeleted();
    const tgUInt4 count = h.getCount();
    EXPECT_EQ(h.findSlot(7, scalar("b"), slot), kNone);
    EXPECT_EQ(h.getDeleted(), deleted + 1);
    const tgNameRef b = n.col.createName(scalar("b"));
    n.col.remove(1);
    n.col.add(1, tgNameIndexWithSlot(b, slot));
    EXPECT_EQ(h.getSlot(slot.slot), 1u);
    EXPECT_EQ(h.getDeleted(), deleted);
    EXPECT_EQ(h.getCount(), count + 1);
    EXPECT_EQ(n.col.find(7, tgName(scalar("b"))), 1u);

    // Automatic and empty references ignore the slot.
    tgScopedNameHashTblSlotId none;
    n.col.remove(2);
    n.col.add(2, tgNameIndexWithSlot(tgNameRef(2 * 2 + 1), none));
    EXPECT_EQ(n.col.find(7, tgName(scalar("N__2"))), 2u);
}

// A reservation made before the hash changes is never filled stale: add
// falls back to the normal insertion.
TEST_F(tgScopedNameMemTblTest, StaleReservationFallsBackToInsertion)
{
    enum Change { rebuild, grow, otherInsertion };
    for (Change change : {rebuild, grow, otherInsertion}) {
        std::vector<tgUInt4> parents(40, 1);
        NetTbl n(t, parents);
        n.rename(0, "a");
        tgScopedNameHashTblSlotId slot;
        ASSERT_EQ(n.col.getScopedHashTbl().findSlot(1, scalar("late"), slot), kNone);
        const tgNameRef late = n.col.createName(scalar("late"));
        switch (change) {
        case rebuild:
            n.col.minimizeVM();
            n.col.initHashTbl();
            break;
        case grow:
            for (tgUInt4 i = 2; i < 40; i++) {
                n.rename(i, ("g" + std::to_string(i)).c_str());
            }
            break;
        case otherInsertion:
            n.rename(2, "other");
            break;
        }
        n.col.remove(1);
        n.col.add(1, tgNameIndexWithSlot(late, slot));
        SCOPED_TRACE(int(change));
        EXPECT_EQ(n.col.find(1, tgName(scalar("late"))), 1u);
        EXPECT_EQ(n.col.find(1, tgName(scalar("a"))), 0u);
        if (change == grow || change == otherInsertion) {
            EXPECT_EQ(n.col.find(1, tgName(scalar(change == grow ? "g39" : "other"))), 2u + (change == grow ? 37 : 0));
        }
        // Every hashed entry is in the hash exactly once.
        const tgScopedNameHashTbl& h = n.col.getScopedHashTbl();
        std::vector<int> seen(40, 0);
        for (tgUInt4 s = 0; s < h.getSize(); s++) {
            const tgUInt4 e = h.getSlot(s);
            if (tgScopedNameHashTbl::isElement(e)) {
                ASSERT_LT(e, 40u);
                seen[e]++;
            }
        }
        for (tgUInt4 i = 0; i < 40; i++) {
            EXPECT_LE(seen[i], 1) << i;
        }
        EXPECT_EQ(seen[1], 1);
    }
}

// The hardest stale case: after growth the reserved slot number holds an
// entry, which then leaves, so that the slot is marked deleted again but
// lies on other names' probe paths. Only the hash state recorded with the
// reservation tells it apart.
TEST_F(tgScopedNameMemTblTest, ReservedSlotReusedAfterGrowth)
{
    int exercised = 0;
    for (int attempt = 0; attempt < 400 && exercised < 8; attempt++) {
        std::vector<tgUInt4> parents(40, 1);
        NetTbl n(t, parents);
        n.rename(0, "a");
        const std::string name = "late" + std::to_string(attempt);
        tgScopedNameHashTblSlotId slot;
        ASSERT_EQ(n.col.getScopedHashTbl().findSlot(1, scalar(name.c_str()), slot), kNone);
        const tgNameRef late = n.col.createName(scalar(name.c_str()));
        for (tgUInt4 i = 2; i < 40; i++) {
            n.rename(i, ("g" + std::to_string(i)).c_str());
        }
        const tgUInt4 e = n.col.getScopedHashTbl().getSlot(slot.slot);
        if (!tgScopedNameHashTbl::isElement(e) || e < 2) {
            continue;
        }
        exercised++;
        n.rename(e, tgNameRef());
        n.col.remove(1);
        n.col.add(1, tgNameIndexWithSlot(late, slot));
        EXPECT_EQ(n.col.find(1, tgName(scalar(name.c_str()))), 1u) << name;
    }
    EXPECT_EQ(exercised, 8);
}

TEST_F(tgScopedNameMemTblTest, PathMembersAreComputedOnce)
{
    NetTbl n(t, {1, 1, 1, 1, 1, 1});
    const tgVectorBitName bit(native(), "bus[3]");
    n.rename(2, n.col.createName(bit));

    const tgUInt8 before = t.strings.getUsedSize();
    const tgUInt8 p5 = n.col.getAutoNamePathMem(5, tgNameRef(11));
    const tgUInt8 mid = t.strings.getUsedSize();
    EXPECT_GT(mid, before);
    EXPECT_EQ(n.col.getAutoNamePathMem(5, tgNameRef(11)), p5);
    EXPECT_EQ(t.strings.getUsedSize(), mid);
    EXPECT_EQ(p5 & 1, 1u);
    EXPECT_STREQ(t.strings.getText(p5 >> 1), "N__5");

    const tgUInt8 pb = n.col.getVectorBitPathMem(2);
    EXPECT_STREQ(t.strings.getText(pb >> 1), "bus[3]");
    EXPECT_EQ(pb & 1, 1u);
    EXPECT_EQ(n.col.getVectorBitPathMem(2), pb);
    EXPECT_THROW_MSG(n.col.getVectorBitPathMem(3), tgcInvalidNameTblIndex);

    // Removing an entry drops its path member.
    ASSERT_EQ(n.col.getPathMap()->getNumRows(), 2u);
    n.col.remove(5);
    EXPECT_EQ(n.col.getPathMap()->getNumRows(), 1u);
    EXPECT_FALSE(n.col.getPathMap()->contains(5));
}

TEST_F(tgScopedNameMemTblTest, HierarchicalNamesWithAutomaticLeaves)
{
    NetTbl n(t, {1, 1, 1});
    const long long path[2] = {2 * static_cast<long long>(t.strings.add("top").getValue()) + 1,
                               2 * static_cast<long long>(t.strings.add("mid").getValue()) + 1};
    const tgNameRef r = n.col.createName(path, 2, tgNameRef(2 * 5 + 1));
    tgString out;
    t.names.get(tgInternalNameRef(r.getValue() >> 1), native(), out);
    EXPECT_STREQ(out.getData(), "top/mid/N__5");
    const tgNameRef leaf = n.col.createName(scalar("w"));
    const tgNameRef r2 = n.col.createName(path, 2, leaf);
    t.names.get(tgInternalNameRef(r2.getValue() >> 1), native(), out);
    EXPECT_STREQ(out.getData(), "top/mid/w");
}

TEST_F(tgScopedNameMemTblTest, WriteAndReadBack)
{
    for (int level : {0, 6}) {
        NetTbl n(t, {1, 2, 2});
        n.rename(0, "clk");
        n.rename(1, tgNameRef(2 * 7 + 1));
        const std::string path = dir.file("nets");
        writeSection(n.owner.tbl, path, level);
        NetTbl back(t, {});
        readSection(back.owner.tbl, path, level);
        ASSERT_EQ(back.owner.tbl.getNumUsed(), 3u);
        EXPECT_EQ(back.col.getForeignCount(), 1);
        EXPECT_EQ(back.col.find(1, tgName(scalar("clk"))), 0u);
        EXPECT_EQ(back.col.find(2, tgName(scalar("N__7"))), 1u);
        EXPECT_EQ(back.col.find(2, tgName(scalar("N__2"))), 2u);
    }
}

}  // namespace
