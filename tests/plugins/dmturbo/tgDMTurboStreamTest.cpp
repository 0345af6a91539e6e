#include <stdexcept>

#include <gtest/gtest.h>

#include "tgDMTurboStream.h"
#include "tgDMTurboTestUtil.h"

using namespace tgDMTurbo;
using tgDMTurboTest::hex;

TEST(tgDMTurboStream, CapacityGrowsByDoubling)
{
    EXPECT_EQ(256u, Stream(1).getCapacity());
    EXPECT_EQ(256u, Stream(256).getCapacity());
    Stream s(1000);
    EXPECT_EQ(1024u, s.getCapacity());
    s.reserve(100);
    EXPECT_EQ(1024u, s.getCapacity());
    s.reserve(1024);
    EXPECT_EQ(2048u, s.getCapacity());
    EXPECT_THROW(s.reserve(0x80000000u), std::length_error);
    EXPECT_THROW(Stream(0xFFFFFFFFu), std::length_error);
}

TEST(tgDMTurboStream, EncodingsRoundTrip)
{
    Stream s;
    s << 'x' << uint32_t(0x01020304) << int64_t((1ll << 32) + 2) << std::string("abc") << std::string();
    EXPECT_EQ("78 01 02 03 04 00 00 00 02 00 00 00 01 61 62 63 00 00", hex(s));
    s.setPosition(0);
    char c;
    uint32_t v;
    int64_t w;
    std::string a, b;
    s >> c >> v >> w >> a >> b;
    EXPECT_EQ('x', c);
    EXPECT_EQ(0x01020304u, v);
    EXPECT_EQ((1ll << 32) + 2, w);
    EXPECT_EQ("abc", a);
    EXPECT_EQ("", b);
    EXPECT_EQ(0u, s.remaining());
}

TEST(tgDMTurboStream, ReadsNeverLeaveTheValidBytes)
{
    Stream s;
    s << uint32_t(7);
    s.inFrom("ab", 2);  // a string without its zero byte
    s.setPosition(0);
    uint32_t v;
    s >> v;
    std::string text;
    EXPECT_THROW(s >> text, StreamDamage);
    EXPECT_THROW(s >> v, StreamDamage);
    char buf[8];
    EXPECT_THROW(s.outTo(buf, 3), StreamDamage);
    EXPECT_THROW(s.requireItems(1, 4), StreamDamage);
    EXPECT_NO_THROW(s.requireItems(2, 1));
    EXPECT_THROW(s.requireItems(0x80000000u, 0x10), StreamDamage);
    EXPECT_THROW(s.setPosition(7), StreamDamage);
}

TEST(tgDMTurboStream, ClearZeroFillsAndMovesThePositionBack)
{
    Stream s;
    s << uint32_t(0xFFFFFFFF) << uint32_t(0xFFFFFFFF);
    s.clear(2);
    EXPECT_EQ(2u, s.getSize());
    EXPECT_EQ(2u, s.getPosition());
    s.setSize(8);
    EXPECT_EQ("FF FF 00 00 00 00 00 00", hex(s));
}
