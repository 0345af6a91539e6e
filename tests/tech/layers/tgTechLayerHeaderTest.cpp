// Layer headers: a layer number inside a technology, bound to the layer of
// that number its graph shows, counted by its users.
#include <gtest/gtest.h>

#include "tgLayer.h"
#include "tgTechLayerHeaderTbl.h"
#include "tgTechTestUtil.h"

using namespace tgTechTest;

struct tgLayerHeaders : TechTest {
    tgTech* tech(const char* n)
    {
        if (tgTech* t = tgTech::find(name(n)))
            return t;
        return makeTech(n);
    }
    static tgTechLayerHeaderTbl* headers(tgTech* t)
    {
        return static_cast<tgTechLayerHeaderTbl*>(data(t)->createDataTbl(tgcLayerHeaderTechDataType));
    }
    // A user of the header of number in t: found or made, then counted.
    static tgUInt4 use(tgTech* t, tgUInt4 number)
    {
        tgTechLayerHeaderTbl* h = headers(t);
        tgUInt4 row = h->find(number);
        if (row == tgNullIndex)
            row = h->create(number);
        h->incrRefCount(row);
        return row;
    }
};

TEST_F(tgLayerHeaders, BindingFollowsTheLayersOfTheGraph)
{
    tgTech* a = tech("A");
    tgTech* b = tech("B");
    tgTechArray refs;
    refs.append(a);
    b->setRefs(refs);
    const tgUInt4 row = use(b, 7);
    tgTechLayerHeader* h = tgTechLayerHeader::find(b, 7);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->isBound());
    EXPECT_EQ(h->getLayer(), nullptr);
    // Made in A, the layer binds B's header at once.
    tgPhysicalLayer* l7 = tgPhysicalLayer::create(a, tgString("L7"), 7, tgcMetalMaterial);
    EXPECT_TRUE(h->isBound());
    EXPECT_EQ(h->getLayer(), l7);
    EXPECT_EQ(tgTechLayerHeader::find(a, 7), nullptr);
    // Destroyed, it leaves the header unbound and counted.
    l7->destroy();
    EXPECT_FALSE(h->isBound());
    EXPECT_EQ(headers(b)->getRefCount(row), 1u);
    // Another layer 7, in B itself: a graph update or getLayer binds it.
    tgPhysicalLayer* own = tgPhysicalLayer::create(b, tgString("own7"), 7, tgcMetalMaterial);
    EXPECT_EQ(h->getLayer(), own);
    // Renumbered, the header follows the layer.
    own->setNumber(9);
    EXPECT_EQ(tgTechLayerHeader::find(b, 7), nullptr);
    EXPECT_EQ(tgTechLayerHeader::find(b, 9), h);
    EXPECT_EQ(h->getLayer(), own);
    // Taking the graph apart unbinds headers of other technologies only.
    tgPhysicalLayer::create(a, tgString("L3"), 3, tgcMetalMaterial);
    tgTechLayerHeader* h3 = (use(b, 3), tgTechLayerHeader::find(b, 3));
    EXPECT_TRUE(h3->isBound());
    b->unsetRefs();
    EXPECT_FALSE(h3->isBound());
    EXPECT_TRUE(h->isBound());
}

TEST_F(tgLayerHeaders, UsersShareOneHeaderAndTheLastTakesItAlong)
{
    tgTech* t = tech("T");
    const tgUInt4 row = use(t, 7);
    EXPECT_EQ(use(t, 7), row);
    EXPECT_EQ(headers(t)->getRefCount(row), 2u);
    headers(t)->decrRefCount(row);
    EXPECT_NE(tgTechLayerHeader::find(t, 7), nullptr);
    headers(t)->decrRefCount(row);
    EXPECT_EQ(tgTechLayerHeader::find(t, 7), nullptr);
}

TEST_F(tgLayerHeaders, UndoOfADestructionMakesANewHeader)
{
    tgTech* t = tech("T");
    tgPhysicalLayer::create(t, tgString("L7"), 7, tgcMetalMaterial);
    const tgUInt4 row = use(t, 7);
    use(t, 7);
    t->enableUndo(1, tgcUndoModelPreCheckpoint);
    t->setCp(1);
    headers(t)->destroy(row);
    EXPECT_EQ(tgTechLayerHeader::find(t, 7), nullptr);
    t->undo();
    tgTechLayerHeader* back = tgTechLayerHeader::find(t, 7);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(headers(t)->getRefCount(static_cast<tgObject*>(back)->getIndex()), 0u);
    EXPECT_TRUE(back->isBound());
}

TEST_F(tgLayerHeaders, HeadersGoThroughTheFileAndBindWhenOpened)
{
    tgTech* a = tech("A");
    tgTech* b = tech("B");
    tgTechArray refs;
    refs.append(a);
    b->setRefs(refs);
    tgPhysicalLayer::create(a, tgString("L7"), 7, tgcMetalMaterial);
    const tgUInt4 row = use(b, 7);
    use(b, 8);
    a->save();
    b->save();
    b->purge();
    a->purge();
    tgTech* r = tgTech::open(name("B"), 'r');
    tgTechLayerHeader* h7 = tgTechLayerHeader::find(r, 7);
    ASSERT_NE(h7, nullptr);
    EXPECT_EQ(static_cast<tgObject*>(h7)->getIndex(), row);
    EXPECT_EQ(headers(r)->getRefCount(row), 1u);
    EXPECT_TRUE(h7->isBound());
    EXPECT_FALSE(tgTechLayerHeader::find(r, 8)->isBound());
}
