#include <gtest/gtest.h>

#include "tgDMTurboStringTbl.h"
#include "tgDMTurboTestUtil.h"

using namespace tgDMTurbo;
using tgDMTurboTest::hex;

TEST(tgDMTurboStringTbl, IdentifiersAreByteOffsets)
{
    StringTbl t;
    EXPECT_EQ(0u, t["a"]);
    EXPECT_EQ(2u, t["bc"]);
    EXPECT_EQ(5u, t.getSize());
    Stream s;
    t.strmOut(s, 0);
    EXPECT_EQ("00 00 00 05 61 00 62 63 00", hex(s));
    EXPECT_EQ(0u, t["a"]);
    EXPECT_EQ(5u, t.addString("a"));
    EXPECT_EQ(0u, t.findKey("a"));  // the index keeps the first
    EXPECT_EQ("bc", t[2]);
    EXPECT_EQ(StringTbl::cNoString, t.findKey("zz"));
}

TEST(tgDMTurboStringTbl, LocalTableContinuesItsMaster)
{
    StringTbl master;
    master["a"];
    master["bc"];
    StringTbl local(&master);
    EXPECT_EQ(5u, local.getBase());
    EXPECT_EQ(2u, local["bc"]);  // found in the master, not added
    EXPECT_EQ(5u, local["de"]);
    EXPECT_STREQ("bc", local.cStrAt(2));
    EXPECT_STREQ("de", local.cStrAt(5));

    local.updateMaster();
    EXPECT_EQ(0u, local.getSize());
    EXPECT_EQ(8u, local.getBase());
    EXPECT_EQ(5u, master.findKey("de"));
    EXPECT_EQ(8u, local["f"]);
}

TEST(tgDMTurboStringTbl, ExtensionsKeepTheSendersIdentifiers)
{
    StringTbl sender;
    sender["x"];
    sender["x2"];
    Stream s;
    sender.strmOut(s, 0);
    // The receiver already holds "x" elsewhere: the extension still appends
    // it, so that both ends agree on every identifier.
    StringTbl receiver;
    s.setPosition(0);
    receiver.strmIn(s);
    EXPECT_EQ("x2", receiver[2]);

    StringTbl local(&receiver);
    local["y"];
    local.setMaster(&receiver);
    EXPECT_EQ(0u, local.getSize());
    EXPECT_EQ(receiver.getEnd(), local.getBase());
}

TEST(tgDMTurboStringTbl, DamagedExtensionsAndIdentifiersAreRefused)
{
    StringTbl t;
    t["abc"];
    EXPECT_TRUE(t.isValidId(0));
    EXPECT_FALSE(t.isValidId(1));  // inside a string
    EXPECT_FALSE(t.isValidId(4));  // past the end
    EXPECT_THROW(t.cStrAt(1), StreamDamage);
    EXPECT_THROW(t[9], StreamDamage);

    for (const char* bad : {"00 00 00 02 61 62", "00 00 00 09 61 00", "00 00 00"}) {
        SCOPED_TRACE(bad);
        std::string raw = tgDMTurboTest::bytes(bad);
        Stream s;
        s.inFrom(raw.data(), static_cast<int32_t>(raw.size()));
        s.setPosition(0);
        EXPECT_THROW(t.strmIn(s), StreamDamage);
        EXPECT_EQ(4u, t.getSize());  // nothing added
    }
}
