// Names of a string table mapped to values: the text hash, insertion, look-up
// by name, removal and resizing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgPagedTestUtil.h"
#include "tgString.h"
#include "tgStringTbl.h"
#include "tgStringValueHashTbl.h"

using namespace Tesselgrid_4;

class tgStringValueHashTblTest : public tgPagedTest::StagedLocks {};

TEST_F(tgStringValueHashTblTest, TextHash)
{
    tgUInt4 slot = 99;
    tgUInt4 step = 0;
    tgStringValueHashTbl::hashText("", 32, slot, step);
    EXPECT_EQ(slot, 0u);
    EXPECT_EQ(step, 809u);

    // "a" (97): h1 = h2 = 1446209 * 97; bytes of 0x80 and above count as
    // negative numbers.
    struct Case {
        const char* text;
        tgUInt4 h1, h2;
    } cases[] = {
        {"a", 1446209u * 97u, 1446209u * 97u},
        {"ab", 1973u * (1446209u * 97u) + 1446209u * 98u, 733u * (1446209u * 97u) + 1446209u * 98u},
        {"\xC3", 1446209u * static_cast<tgUInt4>(-61), 1446209u * static_cast<tgUInt4>(-61)},
    };
    const tgUInt4 primes[16] = {809, 811, 821, 823, 827, 829, 839, 853, 857, 859, 863, 877, 881, 883, 887, 907};
    for (const Case& c : cases) {
        tgStringValueHashTbl::hashText(c.text, 1024, slot, step);
        EXPECT_EQ(slot, c.h1 & 1023u) << c.text;
        EXPECT_EQ(step, primes[c.h2 & 15u]) << c.text;
    }
}

TEST_F(tgStringValueHashTblTest, InsertFindRemoveResize)
{
    tgStringTbl strings;
    tgStringValueHashTbl small(strings, 2);
    EXPECT_EQ(small.getSize(), 4u);
    for (tgUInt4 i = 0; i < 4; i++) {
        small.setValue(i, 10 + i);
        EXPECT_EQ(small.getValue(i), 10 + i);
    }
    EXPECT_EQ(small.calcVMSize(), sizeof(tgStringValueHashTbl) + 4u * 12u);

    tgStringValueHashTbl t(strings, 32);
    std::vector<tgStringRef> refs;
    for (tgUInt4 i = 0; i < 200; i++) {
        std::string name = "node" + std::to_string(i) + (i % 3 ? "" : "\xE9");
        tgStringRef ref = strings.add(name.c_str());
        refs.push_back(ref);
        tgUInt4 slot = t.add(ref);
        ASSERT_NE(slot, tgNullIndex);
        t.setValue(slot, i);
        EXPECT_EQ(t.add(ref), tgNullIndex) << "a key goes in once";
    }
    EXPECT_GT(t.getSize(), 32u);
    for (tgUInt4 i = 0; i < 200; i++) {
        std::string name = "node" + std::to_string(i) + (i % 3 ? "" : "\xE9");
        EXPECT_EQ(t.find(tgString(name.c_str())), i) << name;
    }
    EXPECT_EQ(t.find(tgString("absent")), tgNullIndex);

    // Removal and re-insertion many times over: probes still end because
    // deleted slots count towards growth.
    for (int round = 0; round < 20; round++) {
        for (tgUInt4 i = 0; i < 200; i += 2) {
            t.remove(refs[i]);
        }
        for (tgUInt4 i = 0; i < 200; i += 2) {
            tgUInt4 slot = t.add(refs[i]);
            ASSERT_NE(slot, tgNullIndex);
            t.setValue(slot, i + 1000);
        }
    }
    EXPECT_EQ(t.getCount(), 200u);
    t.resize(4096);
    EXPECT_EQ(t.getDeleted(), 0u);
    EXPECT_EQ(t.getSize(), 4096u);
    for (tgUInt4 i = 0; i < 200; i++) {
        std::string name = "node" + std::to_string(i) + (i % 3 ? "" : "\xE9");
        EXPECT_EQ(t.find(tgString(name.c_str())), i % 2 ? i : i + 1000) << name;
    }

    // The last key leaving a large table returns it to 32 slots.
    for (tgStringRef ref : refs) {
        t.remove(ref);
    }
    EXPECT_EQ(t.getSize(), 32u);
    EXPECT_EQ(t.find(tgString("node1")), tgNullIndex);
    tgUInt4 slot = t.add(refs[1]);
    t.setValue(slot, 5);
    EXPECT_EQ(t.find(tgString("node1")), 5u);
}
