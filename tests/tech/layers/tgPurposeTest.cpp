// Purposes of applications: numbers and names unique in the graph,
// reserved purposes that cannot change, look-ups by name and number, and
// the walk over the purposes of a graph.
#include <gtest/gtest.h>

#include "tgFeatureArray.h"
#include "tgFeatureTbl.h"
#include "tgPurpose.h"
#include "tgPurposeTbl.h"
#include "tgTechError.h"
#include "tgTechTestUtil.h"

using namespace tgTechTest;

namespace {

std::vector<std::string> walk(tgTech* t, tgUInt4 flags = 0)
{
    std::vector<std::string> out;
    tgBaseCollection c(t, tgcPurposeTechDataType, tgDomain(tgcNoDomain), tgcOwnerCollType, flags, 0, nullptr);
    tgBaseIter it(c);
    while (tgObject* o = it.getNext()) {
        tgString n;
        static_cast<tgPurpose*>(o)->getName(n);
        out.push_back(n.getData());
    }
    return out;
}

}  // namespace

struct tgPurposeApi : TechTest {
    tgTech* tech(const char* n)
    {
        if (tgTech* t = tgTech::find(name(n)))
            return t;
        return makeTech(n);
    }
};

TEST_F(tgPurposeApi, ReservedPurposes)
{
    tgTech* t = tech("T");
    EXPECT_EQ(walk(t), (std::vector<std::string>{"drawing", "fill", "slot", "OPCSerif", "OPCAntiSerif", "annotation",
                                                 "gapFill", "redundant", "tgFillOPC", "tgCustomFill"}));
    tgPurpose* any = tgPurpose::find(t, tgString("tgAny"));
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(tgPurpose::find(t, tgvPurposeNumberAny), any);
    EXPECT_EQ(tgPurpose::find(t, tgvPurposeNumberNo), tgPurpose::find(t, tgString("tgNo")));
    tgPurpose* drawing = tgPurpose::get(t, tgcDrawingPurposeType);
    EXPECT_EQ(drawing->getNumber(), 4294967295u);
    EXPECT_STREQ(drawing->getPurposeType().getName().getData(), "drawing");
    EXPECT_TRUE(drawing->isReserved());
    EXPECT_THROW_MSG(drawing->setName(tgString("d")), tgcCannotChangeReservedPurpose,
                     "Cannot change reserved purpose.");
    EXPECT_THROW_MSG(drawing->setNumber(3), tgcCannotChangeReservedPurpose);
    EXPECT_THROW_MSG(drawing->destroy(), tgcCannotDestroyReservedPurpose,
                     "Cannot destroy reserved purpose.");
    EXPECT_THROW_MSG(tgPurposeType(tgString("Drawing")), tgcInvalidPurposeTypeName,
                     "Invalid purposeType name.");
    EXPECT_EQ(tgPurposeType(tgString("tgNo")), tgcNoPurposeType);
}

TEST_F(tgPurposeApi, UserPurposes)
{
    tgTech* t = tech("T");
    tgPurpose* p = tgPurpose::create(t, tgString("p"), 0xFFFF0000u);
    EXPECT_EQ(p->getPurposeType(), tgcDrawingPurposeType);
    EXPECT_FALSE(p->isReserved());
    EXPECT_THROW_MSG(tgPurpose::create(t, tgString("q"), 0xFFFF0001u), tgcReservedPurposeNumber,
                     "Cannot create a user-defined purpose with a reserved purpose number.");
    EXPECT_THROW_MSG(tgPurpose::create(t, tgString("q"), 0xFFFF0000u), tgcPurposeNumberExists,
                     "Purpose number -65536 already exists.");
    EXPECT_THROW_MSG(tgPurpose::create(t, tgString("p"), 5), tgcPurposeNameExists,
                     "Purpose with name 'p' already exists.");
    EXPECT_THROW_MSG(tgPurpose::create(t, tgString("drawing"), 5), tgcPurposeNameExists);
    EXPECT_THROW_MSG(p->setNumber(0xFFFF0000u), tgcPurposeNumberExists);
    EXPECT_THROW_MSG(p->setName(tgString("p")), tgcPurposeNameExists);
    p->setNumber(5);
    p->setName(tgString("five"));
    EXPECT_EQ(tgPurpose::find(t, 5u), p);
    EXPECT_EQ(tgPurpose::find(t, tgString("five")), p);
    EXPECT_EQ(tgPurpose::find(t, tgString("p")), nullptr);
    p->destroy();
    EXPECT_EQ(tgPurpose::find(t, 5u), nullptr);
    EXPECT_THROW_MSG(p->destroy(), tgcInvalidPurpose);
}

TEST_F(tgPurposeApi, AGraphOfPurposes)
{
    tgTech* t = tech("T");
    tgTech* a = tech("A");
    tgPurpose::create(a, tgString("a"), 5);
    tgTechArray refs;
    refs.append(a);
    t->setRefs(refs);
    tgPurpose::create(t, tgString("t"), 6);
    EXPECT_THROW_MSG(tgPurpose::create(t, tgString("x"), 5), tgcPurposeNumberExists,
                     "Purpose number 5 already exists.");
    EXPECT_THROW_MSG(tgPurpose::create(t, tgString("a"), 7), tgcPurposeNameExists);
    // Made in A, checked against T's graph.
    EXPECT_THROW_MSG(tgPurpose::create(a, tgString("t"), 7), tgcPurposeNameExists);
    std::vector<std::string> names = walk(t);
    EXPECT_EQ(names.size(), 12u);
    EXPECT_EQ(names[10], "t");
    EXPECT_EQ(names[11], "a");
    EXPECT_EQ(walk(t, 1).size(), 11u);
    // The technology's own reserved purpose answers.
    tgPurpose* drawing = tgPurpose::find(t, tgString("drawing"));
    EXPECT_EQ(drawing, tgPurpose::get(t, tgcDrawingPurposeType));
    EXPECT_EQ(tgPurpose::find(t, tgString("a"), true), nullptr);
    EXPECT_NE(tgPurpose::find(t, tgString("a")), nullptr);
    EXPECT_EQ(tgPurpose::find(t, 5u, true), nullptr);
}

TEST_F(tgPurposeApi, ReservedUseCountsNeverGoBelowZero)
{
    tgTech* t = tech("T");
    tgPurposeTbl* p = static_cast<tgPurposeTbl*>(data(t)->createDataTbl(tgcPurposeTechDataType));
    const tgUInt4 no = p->getReserved(tgcNoPurposeType);
    p->incrReservedRef(tgvPurposeNumberNo, 2);
    EXPECT_EQ(p->getReservedCount(no), 2u);
    p->decrReservedRef(tgvPurposeNumberNo, 3);
    EXPECT_EQ(p->getReservedCount(no), 0u);
    // Only reserved numbers count.
    p->incrReservedRef(5, 1);
    EXPECT_EQ(p->getReservedCount(no), 0u);
}

TEST_F(tgPurposeApi, PatternsOfPurposes)
{
    const tgUInt4 anyFive[] = {tgvPurposeNumberAny, 5}, nineFive[] = {9, 5}, nineSix[] = {9, 6};
    const tgUInt4 noNo[] = {tgvPurposeNumberNo, tgvPurposeNumberNo}, noThree[] = {tgvPurposeNumberNo, 3};
    EXPECT_TRUE(tgPurposeTbl::isMatch(2, anyFive, 2, nineFive));
    EXPECT_FALSE(tgPurposeTbl::isMatch(2, anyFive, 2, nineSix));
    EXPECT_TRUE(tgPurposeTbl::isMatch(0, nullptr, 2, noNo));
    EXPECT_FALSE(tgPurposeTbl::isMatch(0, nullptr, 2, noThree));
    EXPECT_TRUE(tgPurposeTbl::isMatch(2, noNo, 0, nullptr));
    EXPECT_FALSE(tgPurposeTbl::isMatch(2, nineFive, 0, nullptr));
    EXPECT_FALSE(tgPurposeTbl::isMatch(1, nineFive, 2, nineFive));
    EXPECT_TRUE(tgPurposeTbl::isMatch(0, nullptr, 0, nullptr));
}

// The newer reserved purposes leave the file while none is in use, so that
// older readers read it; in memory they keep their indexes.
TEST_F(tgPurposeApi, TheNewerReservedPurposesAreWrittenOnlyWhenUsed)
{
    auto feature22 = [](tgTech* t) {
        unsigned rev = 0;
        tgFeatureArray features;
        t->getFeatures(rev, features);
        for (tgUInt4 k = 0; k < features.getNumElements(); k++)
            if (features[k]->getID() == 22)
                return true;
        return false;
    };
    tgTech* t = tech("T");
    tgPurposeTbl* p = static_cast<tgPurposeTbl*>(data(t)->createDataTbl(tgcPurposeTechDataType));
    std::vector<tgUInt4> before;
    for (tgUInt4 type = 0; type < tgPurposeTbl::numReserved; type++)
        before.push_back(p->getReserved(type));
    t->save();
    for (tgUInt4 type = 0; type < tgPurposeTbl::numReserved; type++)
        EXPECT_EQ(p->getReserved(type), before[type]) << type;
    EXPECT_EQ(tgPurpose::find(t, tgString("tgNo")), tgPurpose::get(t, tgcNoPurposeType));
    EXPECT_FALSE(feature22(t));
    t->purge();
    tgTech* r = tgTech::open(name("T"), 'a');
    EXPECT_EQ(walk(r).size(), 10u);
    ASSERT_NE(tgPurpose::find(r, tgvPurposeNumberNo), nullptr);
    // Once "tgNo" is counted by a user, all stay in the file.
    tgPurposeTbl* rp = static_cast<tgPurposeTbl*>(data(r)->createDataTbl(tgcPurposeTechDataType));
    rp->incrReservedRef(tgvPurposeNumberNo, 1);
    r->save();
    EXPECT_TRUE(feature22(r));
    r->purge();
    tgTech* again = tgTech::open(name("T"), 'r');
    tgPurposeTbl* ap = static_cast<tgPurposeTbl*>(data(again)->createDataTbl(tgcPurposeTechDataType));
    EXPECT_EQ(ap->getReservedCount(ap->getReserved(tgcNoPurposeType)), 1u);
}
