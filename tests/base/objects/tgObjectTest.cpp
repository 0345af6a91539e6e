#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgObject.h"
#include "tgObjectPage.h"

using namespace Tesselgrid_4;

namespace {

class PropV : public tgObjectV {
public:
    tgType getType() const override { return tgType(static_cast<tgTypeEnum>(166)); }
    tgDomain getDomain(const tgObject*) const override { return tgDomain(tgcBlockDomain); }
    bool isProp() const override { return true; }
};

class SessionV : public tgObjectV {
public:
    tgType getType() const override { return tgType(static_cast<tgTypeEnum>(1)); }
    bool isSession() const override { return true; }
};

bool anyKind(const tgObject* h)
{
    return h->isDM() || h->isSession() || h->isProp() || h->isGroup() || h->isGroupMember() || h->isAppObject() ||
           h->isConstraint() || h->isConstraintGroup() || h->isConstraintGroupMem() ||
           h->isConstraintGroupHeader() || h->isConstraintParam() || h->isValue() || h->isViaVariant() ||
           h->isViaVariantHeader();
}

}  // namespace

TEST(tgObjectV, RegistryGrowsToTwiceTypePlusTwoWithBaseEntries)
{
    EXPECT_EQ(tgObjectV::numObjectVs, 0u);
    EXPECT_EQ(static_cast<tgTypeEnum>(tgObjectV::get(5)->getType()), tgcUnknownType);
    tgObjectV::regObject(new tgObjectV, 0, tgNullIndex, tgNullIndex);
    EXPECT_EQ(tgObjectV::numObjectVs, 2u);
    PropV* hier = new PropV;
    tgObjectV::regObject(hier, 286, 16, 1);
    EXPECT_EQ(tgObjectV::numObjectVs, 574u);
    EXPECT_EQ(tgObjectV::objectVs[286], hier);
    EXPECT_EQ(hier->dataTblIndex, 16u);
    EXPECT_EQ(hier->subTblIndex, 1u);
    for (tgUInt4 t = 0; t < tgObjectV::numObjectVs; t++) {
        ASSERT_NE(tgObjectV::objectVs[t], nullptr);
        if (t != 286) {
            EXPECT_EQ(static_cast<tgTypeEnum>(tgObjectV::objectVs[t]->getType()), tgcUnknownType) << t;
        }
    }
    // A lower type reuses the array.
    tgObjectV::regObject(new SessionV, 1, tgNullIndex, tgNullIndex);
    EXPECT_EQ(tgObjectV::numObjectVs, 574u);
    EXPECT_TRUE(tgObjectV::get(1)->isSession());
}

TEST(tgObject, DecodingAndLiveness)
{
    tgObjectV::regObject(new PropV, 166, 0, 0);
    {
        tgObjectPageTbl tbl(nullptr, nullptr, tgType(static_cast<tgTypeEnum>(166)));
        tbl.preAllocate(300);
        tbl.setSlot(250, 1);
        const tgObject* h = tbl.getObject(250);
        EXPECT_EQ(h->getIndex(), 250u);
        EXPECT_EQ(h->getSlotPos(), 250u - 204);
        EXPECT_EQ(h->getTypeNumber(), 166u);
        EXPECT_EQ(static_cast<tgTypeEnum>(h->getType()), static_cast<tgTypeEnum>(166));
        EXPECT_EQ(static_cast<tgDomainEnum>(h->getDomain()), tgcBlockDomain);
        EXPECT_TRUE(h->isValid());
        EXPECT_TRUE(h->isProp());

        // A freed entry: dead slot, type 0, every test false.
        tbl.setSlot(250, 0);
        EXPECT_FALSE(h->isValid());
        EXPECT_EQ(static_cast<tgTypeEnum>(h->getType()), tgcUnknownType);
        EXPECT_EQ(static_cast<tgDomainEnum>(h->getDomain()), tgcNoDomain);
        EXPECT_FALSE(anyKind(h));

        // A pointer into a page header is not a handle.
        const tgObject* hdr = reinterpret_cast<const tgObject*>(tbl.getPage(0)->getAddress() + 3);
        EXPECT_FALSE(hdr->isValid());
    }
}

TEST(tgObject, ReleasedPageOfRegisteredBlockIsInvalid)
{
    std::unique_ptr<tgObjectPageTbl> keep(new tgObjectPageTbl(nullptr, nullptr, tgType(static_cast<tgTypeEnum>(2))));
    keep->preAllocate(0);
    const tgObject* h;
    {
        tgObjectPageTbl tbl(nullptr, nullptr, tgType(static_cast<tgTypeEnum>(2)));
        tbl.setSlot(3, 1);
        h = tbl.getObject(3);
        EXPECT_TRUE(h->isValid());
    }
    // The block still holds keep's page, so it stays registered.
    EXPECT_FALSE(h->isValid());
}

TEST(tgObject, ForeignMemoryIsRejectedWithoutReading)
{
    // Heap memory that has been given back: any read would be reported.
    unsigned char* heap = static_cast<unsigned char*>(std::malloc(256));
    heap[100] = 1;
    uintptr_t gone = reinterpret_cast<uintptr_t>(heap) + 100;
    std::free(heap);
    EXPECT_FALSE(reinterpret_cast<const tgObject*>(gone)->isValid());
    // Memory that never was a block.
    alignas(128) unsigned char local[256] = {};
    local[0] = 1;
    local[40] = 1;
    EXPECT_FALSE(reinterpret_cast<const tgObject*>(local + 40)->isValid());
    EXPECT_FALSE(reinterpret_cast<const tgObject*>(uintptr_t(0x10000 + 40))->isValid());
}

TEST(tgObject, DeleteIsRefused)
{
    tgObjectPageTbl tbl(nullptr, nullptr, tgType(static_cast<tgTypeEnum>(3)));
    tbl.setSlot(0, 1);
    tgObject* h = tbl.getObject(0);
    EXPECT_THROW_MSG(delete h, tgcCannotDeleteManagedObject, "Cannot use delete on an Tesselgrid managed object.");
    EXPECT_TRUE(h->isValid());
}
