#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgPackedData.h"

using namespace Tesselgrid_4;

namespace {

typedef std::vector<unsigned char> Bytes;

template <class V, class W>
Bytes packed(W write, V v)
{
    unsigned char out[16];
    std::memset(out, 0xEE, sizeof(out));
    const tgUInt4 n = write(out, v);
    return Bytes(out, out + n);
}

const tgBasePackedData p100(100);

TEST(tgPackedDataTest, KnownEncodingsWithUnit100)
{
    auto i4 = [](unsigned char* o, tgInt4 v) { return p100.writePackedInt4(o, v); };
    auto u4 = [](unsigned char* o, tgUInt4 v) { return p100.writePackedUInt4(o, v); };
    auto i8 = [](unsigned char* o, tgInt8 v) { return p100.writePackedInt8(o, v); };
    auto u8 = [](unsigned char* o, tgUInt8 v) { return p100.writePackedUInt8(o, v); };
    auto fi8 = [](unsigned char* o, tgInt8 v) { return p100.writeFlexiblePackedInt8(o, v); };
    auto fu8 = [](unsigned char* o, tgUInt8 v) { return p100.writeFlexiblePackedUInt8(o, v); };

    EXPECT_EQ(packed(i4, 0), Bytes({0x01}));
    EXPECT_EQ(packed(i4, 5), Bytes({0xA0}));
    EXPECT_EQ(packed(i4, 100), Bytes({0x21}));
    EXPECT_EQ(packed(i4, -300), Bytes({0x71}));
    EXPECT_EQ(packed(i4, -7), Bytes({0xF0}));
    EXPECT_EQ(packed(i4, 1000), Bytes({0x43, 0x01}));
    EXPECT_EQ(packed(i4, 12345), Bytes({0x24, 0x07, 0x06}));
    EXPECT_EQ(packed(i4, 2147483647), Bytes({0xE8, 0xFF, 0xFF, 0xFF, 0x0F}));

    EXPECT_EQ(packed(u4, 15u), Bytes({0xF0}));
    EXPECT_EQ(packed(u4, 16u), Bytes({0x02, 0x01}));
    EXPECT_EQ(packed(u4, 300u), Bytes({0x31}));
    EXPECT_EQ(packed(u4, 70000u), Bytes({0xC3, 0x2B}));
    EXPECT_EQ(packed(u4, 4294967295u), Bytes({0xF8, 0xFF, 0xFF, 0xFF, 0x0F}));

    EXPECT_EQ(packed(i8, tgInt8(3)), Bytes({0xC0}));
    EXPECT_EQ(packed(i8, tgInt8(-4)), Bytes({0x22, 0x01}));
    EXPECT_EQ(packed(i8, tgInt8(1000)), Bytes({0x83, 0x02}));
    EXPECT_EQ(packed(u8, tgUInt8(7)), Bytes({0xE0}));
    EXPECT_EQ(packed(u8, tgUInt8(8)), Bytes({0x02, 0x01}));

    EXPECT_EQ(packed(fi8, tgInt8(5)), Bytes({0xA0}));
    EXPECT_EQ(packed(fi8, tgInt8((1ll << 32) + 1)), Bytes({0x0E, 0x01, 0x00, 0x00, 0x00, 0x01}));
    EXPECT_EQ(packed(fi8, tgInt8((1ll << 41) + 3)), Bytes({0x2E, 0x03, 0x00, 0x00, 0x00, 0x00, 0x02}));
    EXPECT_EQ(packed(fi8, tgInt8((1ll << 60) + 1)),
              Bytes({0x8E, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10}));
    EXPECT_EQ(packed(fu8, tgUInt8(5)), Bytes({0x50}));
    EXPECT_EQ(packed(fu8, tgUInt8((1ull << 50) + 1)), Bytes({0x4E, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04}));

    tgInt8 v;
    const unsigned char big[] = {0x8E, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};
    EXPECT_EQ(p100.readFlexiblePackedInt8(big, v), 9u);
    EXPECT_EQ(v, (1ll << 60) + 1);
}

// Every form reads back what it wrote, at the limits of each length code and
// their neighbours, for units 1 and 100.
TEST(tgPackedDataTest, RoundTripsAtTheLengthLimits)
{
    std::vector<tgUInt8> magnitudes = {0, 1, 99, 100, 101};
    for (int bits = 2; bits <= 64; bits++) {
        const tgUInt8 limit = bits == 64 ? ~0ull : (1ull << bits) - 1;
        magnitudes.push_back(limit);
        magnitudes.push_back(limit - 1);
        if (bits < 64) {
            magnitudes.push_back(limit + 1);
        }
        magnitudes.push_back((limit / 100) * 100);
    }
    for (tgUInt4 unit : {1u, 100u}) {
        const tgBasePackedData p(unit);
        unsigned char buf[16];
        for (tgUInt8 m : magnitudes) {
            const tgUInt4 m4 = tgUInt4(m);
            tgUInt4 r4;
            ASSERT_EQ(p.readPackedUInt4(buf, r4), p.writePackedUInt4(buf, m4));
            EXPECT_EQ(r4, m4);
            for (tgInt4 s4 : {tgInt4(m4), tgInt4(0u - m4)}) {
                tgInt4 ri;
                ASSERT_EQ(p.readPackedInt4(buf, ri), p.writePackedInt4(buf, s4));
                EXPECT_EQ(ri, s4);
            }
            tgUInt8 r8;
            ASSERT_EQ(p.readPackedUInt8(buf, r8), p.writePackedUInt8(buf, m));
            EXPECT_EQ(r8, m);
            ASSERT_EQ(p.readFlexiblePackedUInt8(buf, r8), p.writeFlexiblePackedUInt8(buf, m));
            EXPECT_EQ(r8, m);
            for (tgInt8 s8 : {tgInt8(m), tgInt8(0ull - m)}) {
                tgInt8 ri8;
                ASSERT_EQ(p.readPackedInt8(buf, ri8), p.writePackedInt8(buf, s8));
                EXPECT_EQ(ri8, s8);
                ASSERT_EQ(p.readFlexiblePackedInt8(buf, ri8), p.writeFlexiblePackedInt8(buf, s8));
                EXPECT_EQ(ri8, s8);
            }
        }
        float f;
        double d;
        long t;
        EXPECT_EQ(p.readPackedFloat(buf, f), p.writePackedFloat(buf, 1.5f));
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(p.readPackedDouble(buf, d), p.writePackedDouble(buf, -2.25));
        EXPECT_EQ(d, -2.25);
        EXPECT_EQ(p.readPackedTime(buf, t), p.writePackedTime(buf, 1700000000L));
        EXPECT_EQ(t, 1700000000L);
    }
}

TEST(tgPackedDataTest, InvalidCodesAreCorruptedData)
{
    struct Case {
        int form;
        unsigned char first;
        const char* text;
    };
    const Case cases[] = {
        {0, 0x0A, "Unexpected Int4 packed data code: 0x0000000a. "},
        {1, 0x0C, "Unexpected UInt4 packed data code: 0x0000000c. "},
        {2, 0x12, "Unexpected Int8 packed data code: 0x0000000000000012. "},
        {3, 0x14, "Unexpected UInt8 packed data code: 0x0000000000000014. "},
        {4, 0x6E, "Unexpected FlexibleInt8 packed data code: 0x000000000000006e. "},
        {4, 0x0C, "Unexpected Int4 packed data code: 0x0000000c. "},
        {5, 0x1E, "Unexpected FlexibleUInt8 packed data code: 0x000000000000001e. "},
        {5, 0x0A, "Unexpected UInt4 packed data code: 0x0000000a. "},
    };
    for (const Case& c : cases) {
        unsigned char in[16] = {c.first};
        try {
            tgInt4 i4;
            tgUInt4 u4;
            tgInt8 i8;
            tgUInt8 u8;
            switch (c.form) {
            case 0: p100.readPackedInt4(in, i4); break;
            case 1: p100.readPackedUInt4(in, u4); break;
            case 2: p100.readPackedInt8(in, i8); break;
            case 3: p100.readPackedUInt8(in, u8); break;
            case 4: p100.readFlexiblePackedInt8(in, i8); break;
            default: p100.readFlexiblePackedUInt8(in, u8); break;
            }
            ADD_FAILURE() << c.text << " accepted";
        } catch (const tgException& e) {
            EXPECT_MSG(e, tgcCorruptedBaseDatabase);
            EXPECT_EQ(std::string(static_cast<const char*>(e.getMsg())), c.text);
        }
    }
}

}  // namespace
