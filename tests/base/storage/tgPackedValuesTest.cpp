// Packed points, boxes, point arrays and references; the raw arrays and
// references of tgPackedData in both byte orders; bounds of every reader.
// (The integer forms are covered in tgPackedDataTest.cpp.)
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgNameRef.h"
#include "tgPackedData.h"
#include "tgPointArray.h"
#include "tgReversedWriter.h"

using namespace Tesselgrid_4;

namespace {

typedef std::vector<unsigned char> Bytes;

const tgInt4 mn = std::numeric_limits<tgInt4>::min();
const tgInt4 mx = std::numeric_limits<tgInt4>::max();

tgPointArray make(const std::vector<tgPoint>& pts) { return tgPointArray(pts.data(), tgUInt4(pts.size())); }

std::vector<tgPoint> points(const tgPointArray& a)
{
    return std::vector<tgPoint>(a.getElements(), a.getElements() + a.getNumElements());
}

TEST(tgPackedValuesTest, OrthogonalPointArrayBytes)
{
    const tgBasePackedData p(100);
    const tgPointArray box = make({{0, 0}, {0, 500}, {300, 500}, {300, 0}});
    unsigned char buf[64];
    tgUInt4 n = p.writePackedPointArray(buf, box, 1, 1);
    EXPECT_EQ(Bytes(buf, buf + n), Bytes({0x01, 0x01, 0xA1, 0x61, 0xB1}));
    tgPointArray back;
    EXPECT_EQ(p.readPackedPointArray(buf, back, 4, 1, 1), n);
    EXPECT_EQ(points(back), points(box));
    EXPECT_EQ(back.getSize(), 4u);

    // Without the orthogonal flag: eight values.
    n = p.writePackedPointArray(buf, box, 0, 0);
    EXPECT_EQ(Bytes(buf, buf + n), Bytes({0x01, 0x01, 0x01, 0xA1, 0x61, 0x01, 0x01, 0xB1}));
    EXPECT_EQ(p.readPackedPointArray(buf, back, 4, 0, 0), n);
    EXPECT_EQ(points(back), points(box));
}

// An open array whose edges are all axis-parallel but do not alternate:
// the one-coordinate form would read it back as (0,0) (10,0) (10,0) (10,0).
TEST(tgPackedValuesTest, NonAlternatingArrayIsNotStoredOrthogonally)
{
    const tgBasePackedData p(100);
    const tgPointArray a = make({{0, 0}, {10, 0}, {20, 0}, {20, 10}});
    ASSERT_TRUE(a.isOrthogonal(false));
    EXPECT_FALSE(tgBasePackedData::fitsOrthogonalForm(a, 0));
    EXPECT_FALSE(tgBasePackedData::fitsOrthogonalForm(a, 1));
    int orth = -1, swy = -1;
    tgBasePackedData::choosePointArrayForm(a, orth, swy);
    EXPECT_EQ(orth, 0);
    unsigned char buf[64];
    tgUInt4 n = p.writePackedPointArray(buf, a, orth, swy);
    tgPointArray back;
    EXPECT_EQ(p.readPackedPointArray(buf, back, 4, orth, swy), n);
    EXPECT_EQ(points(back), points(a));

    struct Case {
        std::vector<tgPoint> pts;
        int orth, swy;
    };
    const Case cases[] = {
        {{{0, 0}, {0, 5}, {3, 5}}, 1, 1},
        {{{0, 0}, {3, 0}, {3, 5}}, 1, 0},
        {{{0, 0}, {3, 0}, {6, 0}}, 0, 0},
        {{{0, 0}, {0, 0}, {0, 5}}, 1, 0},  // zero-length first segment: x changes first
        {{{7, 7}}, 1, 0},
        {{{0, 0}, {5, 5}}, 0, 0},
    };
    for (const Case& c : cases) {
        tgPointArray pa = make(c.pts);
        tgBasePackedData::choosePointArrayForm(pa, orth, swy);
        EXPECT_EQ(orth, c.orth);
        EXPECT_EQ(swy, c.swy);
        n = p.writePackedPointArray(buf, pa, orth, swy);
        EXPECT_EQ(p.readPackedPointArray(buf, back, pa.getNumElements(), orth, swy), n);
        EXPECT_EQ(points(back), c.pts);
    }
}

TEST(tgPackedValuesTest, PointsBoxesAndArraysRoundTrip)
{
    const std::vector<tgPoint> pts = {{0, 0}, {-1, -1}, {mx, mn}, {mn, mx}, {100, -100}, {123456789, -7}};
    const std::vector<tgBox> boxes = {{0, 0, 0, 0},       {-5, -5, 5, 5},   {mn, mn, mx, mx},
                                      {mx, mx, mn, mn},   {10, 10, 5, 5},   {-300, 200, 700, 1200},
                                      tgBox::inverted};
    for (tgUInt4 unit : {1u, 100u, 7u}) {
        const tgBasePackedData p(unit);
        unsigned char buf[256];
        for (const tgPoint& pt : pts) {
            tgUInt4 n = p.writePackedPoint(buf, pt);
            EXPECT_LE(n, 10u);
            tgPoint back;
            EXPECT_EQ(p.readPackedPoint(buf, back, n), n);
            EXPECT_EQ(back, pt);
        }
        for (const tgBox& b : boxes) {
            tgUInt4 n = p.writePackedBox(buf, b);
            EXPECT_LE(n, 20u);
            tgBox back;
            EXPECT_EQ(p.readPackedBox(buf, back, n), n);
            EXPECT_EQ(back, b);
        }
        // Deltas between extreme points wrap in 32 bits and still read back.
        tgPointArray wild = make(pts);
        tgUInt4 n = p.writePackedPointArray(buf, wild, 0, 0);
        EXPECT_LE(n, 10u * tgUInt4(pts.size()));
        tgPointArray back(2);
        EXPECT_EQ(p.readPackedPointArray(buf, back, tgUInt4(pts.size()), 0, 0, n), n);
        EXPECT_EQ(points(back), pts);
        const tgPointArray ortho = make({{mn, mn}, {mx, mn}, {mx, mx}, {0, mx}, {0, 0}});
        n = p.writePackedPointArray(buf, ortho, 1, 0);
        EXPECT_LE(n, 10u + 5u * 4);
        EXPECT_EQ(p.readPackedPointArray(buf, back, 5, 1, 0, n), n);
        EXPECT_EQ(points(back), points(ortho));
    }
}

TEST(tgPackedValuesTest, FloatsAndDoublesKeepTheirBytes)
{
    const tgBasePackedData p(100);
    const float floats[] = {0.0f, -0.0f, 1.5f, -2.25f, FLT_MIN, FLT_MAX, -FLT_MAX, FLT_TRUE_MIN, 3.4e-39f,
                            INFINITY, -INFINITY};
    const double doubles[] = {0.0, -0.0, 1e-310, DBL_MIN, DBL_MAX, -DBL_MAX, M_PI, -1e300, INFINITY};
    unsigned char buf[8];
    for (float f : floats) {
        ASSERT_EQ(p.writePackedFloat(buf, f), 4u);
        EXPECT_EQ(std::memcmp(buf, &f, 4), 0);
        float back;
        EXPECT_EQ(p.readPackedFloat(buf, back), 4u);
        EXPECT_EQ(std::memcmp(&back, &f, 4), 0) << f;
    }
    for (double d : doubles) {
        ASSERT_EQ(p.writePackedDouble(buf, d), 8u);
        EXPECT_EQ(std::memcmp(buf, &d, 8), 0);
        double back;
        EXPECT_EQ(p.readPackedDouble(buf, back, 8), 8u);
        EXPECT_EQ(std::memcmp(&back, &d, 8), 0) << d;
    }
    for (long t : {0L, -1L, 1700000000L, std::numeric_limits<long>::max(), std::numeric_limits<long>::min()}) {
        unsigned char tb[9];
        long back;
        EXPECT_EQ(p.readPackedTime(tb, back), p.writePackedTime(tb, t));
        EXPECT_EQ(back, t);
    }
}

TEST(tgPackedValuesTest, References)
{
    const tgBasePackedData p(100);
    unsigned char buf[16];
    // Packed: name references as UInt4, string references as flexible UInt8.
    for (tgUInt4 v : {0u, 7u, 200u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
        tgNameRef back;
        tgUInt4 n = p.writePackedRef(buf, tgNameRef(v));
        EXPECT_EQ(p.readPackedRef(buf, back), n);
        EXPECT_EQ(back.getValue(), v);
        tgInternalNameRef iback;
        EXPECT_EQ(p.readPackedRef(buf, iback, n), p.writePackedRef(buf, tgInternalNameRef(v)));
        EXPECT_EQ(iback.getValue(), v);
    }
    for (tgUInt8 v : {0ull, 5ull, 0x100000000ull, (1ull << 50) + 1, ~0ull, ~0ull - 1}) {
        tgStringRef back;
        tgUInt4 n = p.writePackedRef(buf, tgStringRef(v));
        EXPECT_EQ(p.readPackedRef(buf, back, n), n);
        EXPECT_EQ(back.getValue(), v);
        tgStringNameRef sback;
        n = p.writePackedRef(buf, tgStringNameRef(v));
        EXPECT_EQ(p.readPackedRef(buf, sback), n);
        EXPECT_EQ(sback.getValue(), v);
    }

    // Unpacked short string references.
    const unsigned char ones[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    for (int swap : {0, 1}) {
        tgStringNameRef sn;
        EXPECT_EQ(p.readRef(swap, ones, sn, 0), 4u);
        EXPECT_EQ(sn.getValue(), ~0ull);
        tgStringRef s;
        EXPECT_EQ(p.readRef(swap, ones, s, 0), 4u);
        EXPECT_EQ(s.getValue(), 0x00000000FFFFFFFFull);
    }
    // Long forms and name references in both byte orders.
    tgTestImage::tgReversedWriter rev;
    rev.u8(0x0102030405060708ull);
    rev.u4(0x11223344u);
    rev.u4(0x00000005u);
    tgStringRef s;
    EXPECT_EQ(p.readRef(1, rev.data().data(), s, 1), 8u);
    EXPECT_EQ(s.getValue(), 0x0102030405060708ull);
    tgNameRef nr;
    EXPECT_EQ(p.readRef(1, rev.data().data() + 8, nr, 1), 4u);
    EXPECT_EQ(nr.getValue(), 0x11223344u);
    tgStringNameRef sn;
    EXPECT_EQ(p.readRef(1, rev.data().data() + 12, sn, 0), 4u);
    EXPECT_EQ(sn.getValue(), 5u);
    EXPECT_EQ(p.writeRef(buf, tgStringNameRef(0x0102030405060708ull), 1), 8u);
    EXPECT_EQ(p.readRef(0, buf, sn, 1), 8u);
    EXPECT_EQ(sn.getValue(), 0x0102030405060708ull);
    EXPECT_EQ(p.writeRef(buf, tgStringRef(0x0102030405060708ull), 0), 4u);
    EXPECT_EQ(p.readRef(0, buf, s, 0), 4u);
    EXPECT_EQ(s.getValue(), 0x05060708ull);
}

TEST(tgPackedValuesTest, BufferArraysAdvanceAndSwap)
{
    unsigned char mem[256];
    std::memset(mem, 0xAB, sizeof(mem));
    tgPackedData w(mem, sizeof(mem));
    tgUInt4 off = 0;
    const unsigned char bytes[5] = {1, 2, 3, 4, 5};
    w.writeByteArray(off, 5, bytes);
    EXPECT_EQ(off, 8u);
    EXPECT_EQ(mem[5], 0xAB);  // pad bytes are skipped, not written
    const tgUInt2 shorts[3] = {1, 0x0203, 0xFFFF};
    w.writeUInt2Array(off, 3, shorts);
    EXPECT_EQ(off, 16u);
    const tgPoint pts[2] = {{1, -2}, {mx, mn}};
    w.writePointArray(off, 2, pts);
    EXPECT_EQ(off, 32u);
    const tgBox bx[1] = {{-1, 2, 300, 400}};
    w.writeBoxArray(off, 1, bx);
    const double ds[2] = {1.5, -1e300};
    w.writeDoubleArray(off, 2, ds);
    w.writeRef(off, tgStringRef(0x1122334455667788ull), 1);
    w.writePackedRef(off, tgNameRef(500));
    const tgUInt4 end = off;

    tgPackedData r(mem, end);
    off = 0;
    unsigned char b2[5];
    r.readByteArray(off, 5, b2);
    EXPECT_EQ(Bytes(b2, b2 + 5), Bytes(bytes, bytes + 5));
    tgUInt2 s2[3];
    r.readUInt2Array(off, 3, s2);
    EXPECT_EQ(s2[1], 0x0203);
    tgPoint p2[2];
    r.readPointArray(off, 2, p2);
    EXPECT_EQ(p2[1], pts[1]);
    tgBox b3[1];
    r.readBoxArray(off, 1, b3);
    EXPECT_EQ(b3[0], bx[0]);
    double d2[2];
    r.readDoubleArray(off, 2, d2);
    EXPECT_EQ(d2[1], -1e300);
    tgStringRef sr;
    r.readRef(off, sr, 1);
    EXPECT_EQ(sr.getValue(), 0x1122334455667788ull);
    tgNameRef nr;
    r.readPackedRef(off, nr);
    EXPECT_EQ(nr.getValue(), 500u);
    EXPECT_EQ(off, end);

    // The same values as a machine of the other byte order wrote them.
    tgTestImage::tgReversedWriter rev;
    rev.u2(1);
    rev.u2(0x0203);
    rev.u2(0xFFFF);
    rev.align(4);
    rev.u4(1);
    rev.u4(tgUInt4(-2));
    rev.u4(tgUInt4(mx));
    rev.u4(tgUInt4(mn));
    rev.u4(tgUInt4(-1));
    rev.u4(2);
    rev.u4(300);
    rev.u4(400);
    tgUInt8 bits;
    std::memcpy(&bits, &ds[1], 8);
    rev.u8(bits);
    float f = -0.75f;
    tgUInt4 fbits;
    std::memcpy(&fbits, &f, 4);
    rev.u4(fbits);
    rev.u8(0xFFFFFFFFFFFFFFFEull);
    rev.u4(0x01020304);
    tgPackedData sw(rev.data().data(), tgUInt4(rev.size()), 100, 1);
    off = 0;
    sw.readUInt2Array(off, 3, s2);
    EXPECT_EQ(s2[0], 1);
    EXPECT_EQ(s2[1], 0x0203);
    EXPECT_EQ(s2[2], 0xFFFF);
    sw.readPointArray(off, 2, p2);
    EXPECT_EQ(p2[0], pts[0]);
    EXPECT_EQ(p2[1], pts[1]);
    sw.readBoxArray(off, 1, b3);
    EXPECT_EQ(b3[0], bx[0]);
    sw.readDoubleArray(off, 1, d2);
    EXPECT_EQ(d2[0], -1e300);
    float f2;
    sw.readFloatArray(off, 1, &f2);
    EXPECT_EQ(f2, -0.75f);
    tgUInt8 u8;
    sw.readUInt8Array(off, 1, &u8);
    EXPECT_EQ(u8, 0xFFFFFFFFFFFFFFFEull);
    tgInternalNameRef ir;
    sw.readRef(off, ir, 0);
    EXPECT_EQ(ir.getValue(), 0x01020304u);
    EXPECT_EQ(off, rev.size());
}

// Counts and sizes are checked against the bytes that are left before they
// are used; truncated values fail instead of reading past the end.
TEST(tgPackedValuesTest, ReadersStopAtTheEndOfTheData)
{
    const tgBasePackedData p(100);
    unsigned char buf[32];
    tgUInt4 n = p.writePackedInt4(buf, 12345);  // 3 bytes
    tgInt4 v;
    EXPECT_THROW_MSG(p.readPackedInt4(buf, v, n - 1), tgcCorruptedBaseTbl);
    EXPECT_THROW_MSG(p.readPackedInt4(buf, v, 0), tgcCorruptedBaseTbl);
    EXPECT_EQ(p.readPackedInt4(buf, v, n), n);
    n = p.writeFlexiblePackedUInt8(buf, 1ull << 60);
    tgUInt8 u;
    EXPECT_THROW_MSG(p.readFlexiblePackedUInt8(buf, u, n - 1), tgcCorruptedBaseTbl);
    n = p.writePackedBox(buf, tgBox(-1, -2, 3000, 4000));
    tgBox b;
    EXPECT_THROW_MSG(p.readPackedBox(buf, b, n - 1), tgcCorruptedBaseTbl);
    float f;
    EXPECT_THROW_MSG(p.readPackedFloat(buf, f, 3), tgcCorruptedBaseTbl);

    // A corrupt point count is refused before the array is sized.
    tgPointArray pa;
    EXPECT_THROW_MSG(p.readPackedPointArray(buf, pa, 0x40000000u, 0, 0, sizeof(buf)), tgcCorruptedBaseTbl);
    EXPECT_EQ(pa.getSize(), 0u);
    EXPECT_THROW_MSG(p.readPackedPointArray(buf, pa, 32, 1, 0, sizeof(buf)), tgcCorruptedBaseTbl);
    // A count of 0 empties the array and reads nothing.
    pa = make({{1, 1}});
    EXPECT_EQ(p.readPackedPointArray(buf, pa, 0, 0, 0, 0), 0u);
    EXPECT_EQ(pa.getNumElements(), 0u);

    // tgPackedData checks against its size.
    unsigned char mem[12] = {};
    tgPackedData pd(mem, sizeof(mem));
    tgUInt4 off = 4;
    tgUInt4 out[3];
    EXPECT_THROW_MSG(pd.readUInt4Array(off, 3, out), tgcCorruptedBaseTbl);
    EXPECT_EQ(off, 4u);
    EXPECT_THROW_MSG(pd.readUInt4Array(off, 0x40000001u, out), tgcCorruptedBaseTbl);
    tgStringRef sr;
    EXPECT_THROW_MSG(pd.readRef(off, sr, 1), tgTest::tgNoError);  // exactly 8 left
    EXPECT_EQ(off, 12u);
    EXPECT_THROW_MSG(pd.readRef(off, sr, 0), tgcCorruptedBaseTbl);
    tgNameRef nr;
    EXPECT_THROW_MSG(pd.readPackedRef(off, nr), tgcCorruptedBaseTbl);
    off = 8;
    const tgUInt8 big[1] = {1};
    EXPECT_THROW_MSG(pd.writeUInt8Array(off, 1, big), tgcInternalError);
    EXPECT_EQ(off, 8u);
}

}  // namespace
