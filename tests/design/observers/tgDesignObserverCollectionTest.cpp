// Collections and iterators of the observed design kinds.
#include <gtest/gtest.h>

#include <memory>

#include "tgDesignObservers.h"
#include "tgDesignTestObservers.h"

using namespace tgDesignTest;

TEST(tgDesignObserverCollectionTest, AnUnobservedKindGivesAnEmptySnapshot)
{
    tgObserverCollection<tgCluster> empty;
    EXPECT_EQ(empty.getCount(), 0u);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.includes(nullptr));
    EXPECT_EQ(empty.getPvt()->getFirsts()->getSize(), 0u);
    tgObserverIter<tgCluster> it(empty);
    EXPECT_EQ(it.getNext(), nullptr);
}

TEST(tgDesignObserverCollectionTest, BothGenerationsInOnePriorityOrderEachOnce)
{
    Log log;
    Recorder0<tgBlock> a(log, "a", 5), off(log, "off", 2, 0);
    Recorder1<tgBlock> b(log, "b", 5), d(log, "d", 1);
    tgObserverCollection<tgBlock> coll;
    EXPECT_EQ(coll.getCount(), 4u);
    tgObserverIter<tgBlock> it(coll);
    const tgBaseObserver* expected[] = {&d, &off, &a, &b, nullptr, nullptr};
    for (const tgBaseObserver* e : expected)
        EXPECT_EQ(it.getNext(), e);
    it.reset();
    EXPECT_EQ(it.getNext(), &d);
}

TEST(tgDesignObserverCollectionTest, EachKindListsItsOwnObserversOnly)
{
    Log log;
    Recorder1<tgNet> net(log, "net", 0);
    Recorder1<tgModNet> modNet(log, "modNet", 0);
    Recorder1<tgOccNet> occNet(log, "occNet", 0);
    tgObserverCollection<tgOccNet> occ;
    EXPECT_EQ(occ.getCount(), 1u);
    EXPECT_TRUE(occ.includes(&occNet));

    struct Plain : tgObserver<tgDesign> {};
    struct V0 : tgVersionedObserver<tgDesign, 0u> {};
    struct V1 : tgVersionedObserver<tgDesign, 1u> {};
    Plain plain;
    V0 v0;
    V1 v1;
    tgObserverCollection<tgDesign> designs;
    EXPECT_EQ(designs.getCount(), 2u);
    EXPECT_FALSE(designs.includes(&plain));
    EXPECT_TRUE(designs.includes(&v1));

    struct NetPlain : tgObserver<tgParasiticNetwork> {};
    struct Net1 : tgVersionedObserver<tgParasiticNetwork, 1u> {};
    NetPlain netPlain;
    Net1 net1;
    tgObserverCollection<tgParasiticNetwork> nets;
    EXPECT_EQ(nets.getCount(), 1u);
    EXPECT_TRUE(nets.includes(&net1));

    tgOccShapeObserver shape;
    EXPECT_TRUE(tgObserverCollection<tgOccShape>().includes(&shape));
}

TEST(tgDesignObserverCollectionTest, SnapshotsDoNotFollowTheList)
{
    Log log;
    std::unique_ptr<Recorder1<tgVia>> gone(new Recorder1<tgVia>(log, "gone", 1));
    const tgBaseObserver* address = gone.get();
    tgObserverCollection<tgVia> old;
    Recorder1<tgVia> later(log, "later", 0);
    gone.reset();
    EXPECT_EQ(old.getCount(), 1u);
    EXPECT_TRUE(old.includes(address));
    EXPECT_FALSE(old.includes(&later));
    tgObserverCollection<tgVia> now;
    EXPECT_FALSE(now.includes(address));
    EXPECT_TRUE(now.includes(&later));
}

TEST(tgDesignObserverCollectionTest, CopiesAndAssignmentsHoldTheirOwnSnapshot)
{
    Log log;
    std::vector<std::unique_ptr<Recorder0<tgRow>>> obs;
    for (int i = 0; i < 3; i++)
        obs.emplace_back(new Recorder0<tgRow>(log, "r", i));
    tgObserverCollection<tgRow> three;
    std::unique_ptr<tgObserverCollection<tgRow>> copy(new tgObserverCollection<tgRow>(three));
    for (int i = 3; i < 5; i++)
        obs.emplace_back(new Recorder0<tgRow>(log, "r", i));
    tgObserverCollection<tgRow> five;
    EXPECT_EQ(copy->getCount(), 3u);
    EXPECT_EQ(copy->getPvt()->getFirsts()->getSize(), 3u);
    five = *copy;
    copy.reset();
    EXPECT_EQ(five.getCount(), 3u);
    tgObserverIter<tgRow> it(five);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(it.getNext(), obs[i].get());
    obs.clear();
    tgObserverCollection<tgRow> none;
    five = none;
    EXPECT_TRUE(five.isEmpty());
    const auto& fiveItself = five;
    five = fiveItself;
    EXPECT_TRUE(five.isEmpty());
}

TEST(tgDesignObserverCollectionTest, IteratorsCopyAndAssignTheirPlace)
{
    Log log;
    Recorder1<tgPin> p1(log, "1", 1), p2(log, "2", 2), p3(log, "3", 3);
    tgObserverCollection<tgPin> a;
    tgObserverIter<tgPin> it(a);
    it.getNext();
    it.getNext();
    tgObserverIter<tgPin> copy(it);
    EXPECT_EQ(copy.getNext(), &p3);
    EXPECT_EQ(it.getNext(), &p3);
    tgObserverIter<tgPin> same(a);
    same = copy;
    EXPECT_EQ(same.getNext(), nullptr);
    const auto& sameItself = same;
    same = sameItself;

    // An iterator of a newer collection assigned to one of a: the target
    // walks b's entries from the source's place, and a keeps its own.
    Recorder1<tgPin> p0(log, "0", 0);
    tgObserverCollection<tgPin> b;
    tgObserverIter<tgPin> fromB(b);
    fromB.getNext();
    tgObserverIter<tgPin> target(a);
    target = fromB;
    EXPECT_EQ(target.getNext(), &p1);
    EXPECT_EQ(a.getCount(), 3u);
    EXPECT_FALSE(a.includes(&p0));

    // An iterator may be destroyed after its collection.
    std::unique_ptr<tgObserverIter<tgPin>> late;
    {
        tgObserverCollection<tgPin> gone;
        late.reset(new tgObserverIter<tgPin>(gone));
    }
    late.reset();
}
