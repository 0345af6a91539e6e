// Constraint collections and iterators: all constraints of a database or
// those of one definition, and the constraints reached from a group through
// nested groups and headers (order, repeats, filters, deep nesting, copies
// of iterators in mid-walk, groups that reach themselves across databases),
// with the simple-constraint look-ups in groups.
#include "tgBaseMsgTable.h"
#include "tgConstraintTestUtil.h"
#include "tgMsgMatchers.h"

using namespace tgConstraintTest;

namespace {

struct ConstraintCollTest : ConstraintFixture {
    static tgSimpleConstraint* make(ConstraintDB& db, int v, int hard = 0, tgSimpleConstraintDef* def = nullptr)
    {
        return tgSimpleConstraint::create(def ? def : pitchDef(), db.intValue(v), hard, nullptr);
    }
    static tgConstraintGroup* group(ConstraintDB& db, const char* name)
    {
        return tgConstraintGroup::create(db.top(), tgString(name), 0);
    }
    static void add(tgConstraintGroup* g, tgConstraint* c) { tgConstraintGroupMem::create(g, c, 0); }
    static void add(tgConstraintGroup* g, tgConstraintGroup* m) { tgConstraintGroupMem::create(g, m, 0); }
    // The values of the constraints an iterator yields, in order.
    template <class It>
    static std::vector<int> walkIter(It& it)
    {
        std::vector<int> out;
        while (tgConstraint* c = it.getNext())
            out.push_back(static_cast<tgIntValue*>(c->getValue())->get());
        return out;
    }
    static std::vector<int> walk(const tgCollection<tgConstraint, tgConstraintGroup>& c)
    {
        tgIter<tgConstraint> it(c);
        return walkIter(it);
    }
};

}  // namespace

TEST_F(ConstraintCollTest, TableCollections)
{
    ConstraintDB& db = *new ConstraintDB;
    ConstraintDB& other = *new ConstraintDB;
    ConstraintDB& empty = *new ConstraintDB;
    tgConstraintCollection none(empty.top());
    EXPECT_EQ(none.getTbl(), nullptr);
    EXPECT_EQ(none.getCount(), 0u);
    EXPECT_TRUE(none.isEmpty());
    tgIter<tgConstraint> noneIt(none);
    EXPECT_EQ(noneIt.getNext(), nullptr);

    for (int v = 0; v < 6; v++)
        make(db, v, 0, v % 2 ? offsetDef() : pitchDef());
    tgConstraint* foreign = make(other, 100);
    db.constraints()->getConstraint(2)->destroy();
    const tgUInt4 pitchEntry = tgConstraintDefDBTbl::get(&db, 0)->findDefIndex(pitchDef()->getIndex());

    tgConstraintCollection all(db.top());
    EXPECT_EQ(all.getCount(), 5u);
    EXPECT_FALSE(all.isEmpty());
    EXPECT_TRUE(all.includes(db.constraints()->getConstraint(3)));
    EXPECT_FALSE(all.includes(foreign));
    EXPECT_THROW_MSG(all.includes(reinterpret_cast<tgConstraint*>(db.top())), tgcInvalidConstraint);
    tgIter<tgConstraint> it(all);
    EXPECT_EQ(walkIter(it), (std::vector<int>{0, 1, 3, 4, 5}));
    it.reset();
    EXPECT_EQ(walkIter(it).size(), 5u);

    tgConstraintCollection pitch(db.top(), pitchEntry);
    EXPECT_EQ(pitch.getCount(), 2u);
    EXPECT_TRUE(pitch.includes(db.constraints()->getConstraint(4)));
    EXPECT_FALSE(pitch.includes(db.constraints()->getConstraint(3)));
    tgIter<tgConstraint> byDef(pitch);
    EXPECT_EQ(walkIter(byDef), (std::vector<int>{0, 4}));

    tgConstraintCollection noDef(db.top(), tgNullIndex);
    EXPECT_EQ(noDef.getCount(), 0u);
    EXPECT_TRUE(noDef.isEmpty());
    db.purge();
    other.purge();
    empty.purge();
}

TEST_F(ConstraintCollTest, GroupWalksNestDepthFirstAndRepeat)
{
    ConstraintDB& db = *new ConstraintDB;
    tgConstraintGroup* g1 = group(db, "G1");
    tgConstraintGroup* g2 = group(db, "G2");
    tgConstraint* c1 = make(db, 1);
    tgConstraint* c3 = make(db, 3, 1);
    tgConstraint* c4 = make(db, 4, 1, offsetDef());
    tgConstraint* c5 = make(db, 5);
    add(g1, c1);
    add(g1, g2);
    add(g1, c3);
    add(g2, c4);
    add(g2, c5);
    EXPECT_EQ(walk(g1->getConstraints(nullptr)), (std::vector<int>{1, 4, 5, 3}));
    EXPECT_EQ(g1->getConstraints(nullptr).getCount(), 4u);
    EXPECT_TRUE(g1->getConstraints(nullptr).includes(c5));

    // Reached directly and again through the nested group: twice.
    add(g1, c5);
    EXPECT_EQ(walk(g1->getConstraints(nullptr)), (std::vector<int>{1, 4, 5, 3, 5}));
    EXPECT_EQ(g1->getConstraints(nullptr).getCount(), 5u);

    // Filters apply at every depth.
    tgCollection<tgConstraint, tgConstraintGroup> hard(g1, nullptr, 1);
    EXPECT_EQ(walk(hard), (std::vector<int>{4, 3}));
    EXPECT_EQ(hard.getCount(), 2u);
    EXPECT_FALSE(hard.includes(c1));
    EXPECT_EQ(walk(g1->getConstraints(offsetDef())), (std::vector<int>{4}));
    EXPECT_EQ(tgSimpleConstraint::find(g1, offsetDef(), 1), c4);
    EXPECT_EQ(tgSimpleConstraint::find(g1, pitchDef(), 1), c3);
    EXPECT_EQ(tgSimpleConstraint::find(g1, pitchDef(), 0), c1);
    tgIter<tgSimpleConstraint> typed(tgSimpleConstraint::getConstraints(g1, pitchDef()));
    std::vector<int> seen;
    while (tgSimpleConstraint* s = typed.getNext())
        seen.push_back(static_cast<tgIntValue*>(s->getValue())->get());
    EXPECT_EQ(seen, (std::vector<int>{1, 5, 3, 5}));

    // Destroying a constraint takes it out of every group; undoing that
    // puts it back in its places.
    tgUndoMgr* undo = db.enableUndo();
    undo->reset();
    c5->destroy();
    EXPECT_EQ(walk(g1->getConstraints(nullptr)), (std::vector<int>{1, 4, 3}));
    undo->setCp(1);
    undo->undo();
    EXPECT_EQ(walk(g1->getConstraints(nullptr)), (std::vector<int>{1, 4, 5, 3, 5}));
    undo->redo();
    EXPECT_EQ(walk(g1->getConstraints(nullptr)), (std::vector<int>{1, 4, 3}));

    // A group whose only member is an empty group yields nothing.
    tgConstraintGroup* outer = group(db, "outer");
    add(outer, group(db, "inner"));
    EXPECT_EQ(walk(outer->getConstraints(nullptr)), std::vector<int>{});
    EXPECT_EQ(outer->getConstraints(nullptr).getCount(), 0u);
    EXPECT_TRUE(outer->getConstraints(nullptr).isEmpty());

    EXPECT_THROW_MSG(([&] { tgCollection<tgConstraint, tgConstraintGroup>(nullptr, nullptr, 0); })(),
                     tgcInvalidConstraintGroup);
    EXPECT_THROW_MSG(
        ([&] { tgCollection<tgConstraint, tgConstraintGroup>(g1, reinterpret_cast<tgConstraintDef*>(c1), 0); })(),
        tgcInvalidConstraintDef);
    EXPECT_THROW_MSG(tgSimpleConstraint::find(nullptr, pitchDef(), 0), tgcInvalidConstraintGroup);
    db.purge();
}

TEST_F(ConstraintCollTest, DeepNestingGrowsTheStacksAndCopiesWalkOnTheirOwn)
{
    ConstraintDB& db = *new ConstraintDB;
    // G0 = [c0, G1, c10], G1 = [c1, G2, c11], ... G5 = [c5].
    std::vector<tgConstraintGroup*> groups;
    for (int d = 0; d <= 5; d++)
        groups.push_back(group(db, ("G" + std::to_string(d)).c_str()));
    for (int d = 0; d <= 5; d++) {
        add(groups[d], make(db, d));
        if (d < 5) {
            add(groups[d], groups[d + 1]);
            add(groups[d], make(db, 10 + d));
        }
    }
    tgIter<tgConstraint> it(groups[0]->getConstraints(nullptr));
    EXPECT_EQ(it.getCapacity(), 4u);
    std::vector<int> first;
    for (int k = 0; k < 6; k++)
        first.push_back(static_cast<tgIntValue*>(it.getNext()->getValue())->get());
    EXPECT_EQ(first, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(it.getCapacity(), 8u);

    // A copy in mid-walk continues from the same place, independently.
    tgIter<tgConstraint> copy(it);
    EXPECT_EQ(walkIter(it), (std::vector<int>{14, 13, 12, 11, 10}));
    EXPECT_EQ(walkIter(copy), (std::vector<int>{14, 13, 12, 11, 10}));
    EXPECT_EQ(groups[0]->getConstraints(nullptr).getCount(), 11u);
    db.purge();
}

TEST_F(ConstraintCollTest, HeadersReachGroupsOfOtherDatabasesAndCyclesEnd)
{
    ConstraintDB& design = *new ConstraintDB('w', tgcDesignDBType);
    ConstraintDB& tech = *new ConstraintDB('w', tgcTechDBType);
    tgConstraintGroup* top = group(design, "top");
    tgConstraintGroup* rules = group(tech, "rules");
    add(top, make(design, 1));
    add(top, rules);
    add(top, make(design, 2));
    add(rules, make(tech, 10, 1));
    add(rules, make(tech, 11, 0, offsetDef()));
    EXPECT_EQ(walk(top->getConstraints(nullptr)), (std::vector<int>{1, 10, 11, 2}));
    EXPECT_EQ(walk(top->getConstraints(offsetDef())), (std::vector<int>{11}));
    tgCollection<tgConstraint, tgConstraintGroup> hard(top, nullptr, 1);
    EXPECT_EQ(walk(hard), (std::vector<int>{10}));
    EXPECT_EQ(top->getConstraints(nullptr).getCount(), 4u);
    EXPECT_EQ(tgSimpleConstraint::find(top, pitchDef(), 1)->getPageDatabase(), &tech);

    // Two designs whose groups hold each other: every walk ends.
    ConstraintDB& second = *new ConstraintDB('w', tgcDesignDBType);
    tgConstraintGroup* mirror = group(second, "mirror");
    add(mirror, make(second, 20));
    add(top, mirror);
    add(mirror, top);
    EXPECT_EQ(walk(top->getConstraints(nullptr)), (std::vector<int>{1, 10, 11, 2, 20}));
    EXPECT_EQ(walk(mirror->getConstraints(nullptr)), (std::vector<int>{20, 1, 10, 11, 2}));
    EXPECT_EQ(mirror->getConstraints(nullptr).getCount(), 5u);
    EXPECT_EQ(tgSimpleConstraint::find(mirror, offsetDef(), 0)->getPageDatabase(), &tech);
    design.purge();
    second.purge();
    tech.purge();
}
