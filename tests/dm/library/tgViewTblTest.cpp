// Views and view types: reserved view types, views of one name with
// different view types and their chain, views found in storage with view
// types the session does not know yet, and the public handles.
#include <gtest/gtest.h>

#include "tgDMError.h"
#include "tgDMLibFixture.h"
#include "tgDMMsgTable.h"
#include "tgMsgMatchers.h"
#include "tgViewTypeObserver.h"

using namespace tgDMTest;

namespace {

struct ViewFixture : LibraryFixture {
    tgView* view(const char* viewName, const char* viewType)
    {
        return tgView::get(lib, name(viewName), type(viewType));
    }
};

}  // namespace

TEST_F(ViewFixture, ReservedViewTypesExistFromStartUp)
{
    tgViewType* layout = tgViewType::get(tgReservedViewType(tgString("maskLayout")));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getIndex(), 0u);
    tgString text;
    layout->getName(text);
    EXPECT_STREQ(text.getData(), "maskLayout");
    EXPECT_EQ(tgReservedViewTypeEnum(tgReservedViewType(tgString("tgHierDesign"))), tgcTgHierDesign);
    EXPECT_THROW_MSG(tgReservedViewType(tgString("MaskLayout")), tgcInvalidReservedViewTypeName,
                     "Invalid reservedViewType name.");
    EXPECT_THROW_MSG(tgViewType::create(tgString("schematic")), tgcViewTypeExists,
                     "ViewType schematic already exists.");
    ASSERT_NE(tgViewType::create(tgString("myType")), nullptr);
    EXPECT_NE(tgViewType::find(tgString("myType")), nullptr);
}

TEST_F(ViewFixture, ViewsOfOneNameAreFoundByNameAndViewType)
{
    tgView* sch = view("v", "schematic");
    tgView* layout = view("v", "maskLayout");
    EXPECT_NE(sch, layout);
    EXPECT_EQ(tgView::find(lib, name("v"), type("schematic")), sch);
    EXPECT_EQ(tgView::find(lib, name("v"), type("maskLayout")), layout);
    EXPECT_EQ(views->rawFind(name("v")), sch->getIndex());
    EXPECT_EQ(tgView::find(lib, name("v"), type("netlist")), nullptr);
    EXPECT_EQ(sch->getViewType(), type("schematic"));
    EXPECT_TRUE(st().called("viewCreate v schematic"));
    EXPECT_THROW_MSG(tgView::get(lib, name("w"), nullptr), tgcInvalidViewType);
    EXPECT_THROW_MSG(tgView::find(lib, name("w"), nullptr), tgcInvalidViewType);
    tgString text;
    views->getDescription(sch->getIndex(), text);
    EXPECT_STREQ(text.getData(), "View \"v\"");
}

TEST_F(ViewFixture, DestroyingInAChainKeepsTheOthersFindable)
{
    struct Case {
        int destroyed;  // 0 the head, 1 the middle of the chain
    };
    for (Case c : {Case{0}, Case{1}}) {
        SCOPED_TRACE(c.destroyed);
        tgView* first = view("v", "schematic");
        tgView* second = view("v", "maskLayout");
        tgView* third = view("v", "netlist");
        // The chain runs head, then later additions right behind it.
        const tgUInt4 head = views->rawFind(name("v"));
        ASSERT_EQ(head, first->getIndex());
        const tgUInt4 middle = views->getNextSameName(head);
        ASSERT_EQ(middle, third->getIndex());
        tgView* gone = c.destroyed == 0 ? first : third;
        const tgUInt4 goneIndex = gone->getIndex();
        gone->destroy();
        std::vector<tgUInt4> chain;
        for (tgUInt4 v = views->rawFind(name("v")); v != tgNullIndex; v = views->getNextSameName(v))
            chain.push_back(v);
        if (c.destroyed == 0)
            EXPECT_EQ(chain, (std::vector<tgUInt4>{middle, second->getIndex()}));
        else
            EXPECT_EQ(chain, (std::vector<tgUInt4>{head, second->getIndex()}));
        for (const char* t : {"schematic", "maskLayout", "netlist"}) {
            tgView* found = tgView::find(lib, name("v"), type(t));
            if (found) {
                EXPECT_NE(found->getIndex(), goneIndex) << t;
            }
        }
        for (tgUInt4 v : chain)
            views->destroy(v, 1);
        EXPECT_EQ(views->rawFind(name("v")), tgNullIndex);
    }
}

TEST_F(ViewFixture, AViewTypeFoundInStorageIsMadeSilently)
{
    struct Counter : tgVersionedObserver<tgViewType, 1u> {
        Counter() : tgVersionedObserver<tgViewType, 1u>(0, 1) {}
        void onPostCreate(tgViewType*) override { n++; }
        int n = 0;
    } counter;
    st().views["v/brandNew"] = "brandNew";
    const tgUInt4 v = views->find(name("v"), tgString("brandNew"));
    ASSERT_NE(v, tgNullIndex);
    EXPECT_NE(tgViewType::find(tgString("brandNew")), nullptr);
    EXPECT_EQ(counter.n, 0);
    // Gone from storage: dropped on the next look-up.
    st().views.clear();
    EXPECT_EQ(views->find(name("v"), tgString("brandNew")), tgNullIndex);
    EXPECT_EQ(views->rawFind(name("v")), tgNullIndex);
}

TEST_F(ViewFixture, HandlesAndAccess)
{
    tgView* v = view("layout", "maskLayout");
    lib->releaseAccess();
    lib->getAccess(tgcReadLibAccess);
    EXPECT_THROW_MSG(v->destroy(), tgcAccessDenied,
                     "Access to library is denied for write; need to acquire access first.");
    EXPECT_THROW_MSG(view("x", "maskLayout"), tgcAccessDenied);
    EXPECT_EQ(tgView::find(lib, name("layout"), type("maskLayout")), v);
    EXPECT_THROW_MSG(views->destroy(v->getIndex()), tgcFunctionNotToBeUsed,
                     "The function/operator tgViewTbl::destroy() should not be used.");
    EXPECT_THROW_MSG(reinterpret_cast<tgView*>(lib)->destroy(), tgcInvalidView);
}
