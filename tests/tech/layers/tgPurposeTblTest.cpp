// The reserved purposes every technology holds: made with a new purpose
// table, kept through the file, made again for a file that set some aside.
#include <gtest/gtest.h>

#include "tgPurposeTbl.h"
#include "tgTechTestUtil.h"

using namespace tgTechTest;

struct tgPurposes : TechTest {
    static tgPurposeTbl* purposes(tgTech* t)
    {
        return static_cast<tgPurposeTbl*>(data(t)->createDataTbl(tgcPurposeTechDataType));
    }
};

TEST_F(tgPurposes, ANewTechnologyHasTheTwelveReservedPurposes)
{
    tgTechData* db = data(makeTech("lib"));
    tgPurposeTbl* p = static_cast<tgPurposeTbl*>(db->getDataTbl(tgcPurposeTechDataType));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getNumUsed() - p->getNumDeleted(), 12u);
    for (tgUInt4 type = 0; type < 12; type++) {
        const tgUInt4 i = p->getReserved(type);
        ASSERT_NE(i, tgNullIndex) << type;
        EXPECT_EQ(p->getNumber(i), ~type);
        EXPECT_TRUE(p->isReserved(i));
        tgString n;
        p->getName(i, n);
        EXPECT_STREQ(n.getData(), tgPurposeTbl::reservedNames[type]);
    }
    EXPECT_EQ(p->getNumber(p->getReserved(0)), 0xFFFFFFFFu);
    EXPECT_EQ(p->getNumber(p->getReserved(9)), 0xFFFFFFF6u);
}

TEST_F(tgPurposes, ATechnologyReadFromDiskDoesNotGetThemAgain)
{
    tgTech* t = makeTech("lib");
    t->save();
    t->purge();
    tgTech* r = tgTech::open(name("lib"), 'r');
    tgPurposeTbl* p = purposes(r);
    EXPECT_EQ(p->getNumUsed() - p->getNumDeleted(), 12u);
    EXPECT_EQ(p->getNumUsed(), 12u);
    // Emptied by a truncating reopen, it is made again with them.
    r->reopen('w');
    EXPECT_EQ(purposes(r)->getNumUsed(), 12u);
}
