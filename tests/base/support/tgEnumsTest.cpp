// The small enumeration wrappers, the orientation composition table and the
// stored forms of 64-bit ranges; build information records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgBuildInfo.h"
#include "tgDomain.h"
#include "tgException.h"
#include "tgLookupTblTypes.h"
#include "tgMsgMatchers.h"
#include "tgOrient.h"
#include "tgRangeType.h"
#include "tgString.h"

using namespace Tesselgrid_4;

namespace {

// An orientation as an integer matrix acting on (x, y): the composition table
// must agree with applying the matrices in order.
struct Mat {
    int a, b, c, d;  // x' = a x + b y, y' = c x + d y
};

Mat matOf(tgOrientEnum o)
{
    const Mat rot[4] = {{1, 0, 0, 1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}};
    const Mat my = {-1, 0, 0, 1};
    const Mat mx = {1, 0, 0, -1};
    auto mul = [](const Mat& l, const Mat& r) {  // l after r
        return Mat{l.a * r.a + l.b * r.c, l.a * r.b + l.b * r.d, l.c * r.a + l.d * r.c,
                   l.c * r.b + l.d * r.d};
    };
    switch (o) {
    case tgcMY: return my;
    case tgcMYR90: return mul(rot[1], my);
    case tgcMX: return mx;
    case tgcMXR90: return mul(rot[1], mx);
    default: return rot[o];
    }
}

bool sameMat(const Mat& l, const Mat& r)
{
    return l.a == r.a && l.b == r.b && l.c == r.c && l.d == r.d;
}

}  // namespace

TEST(tgOrientTest, CompositionTableAgreesWithGeometryForAll64Pairs)
{
    for (int first = 0; first < 8; first++) {
        for (int second = 0; second < 8; second++) {
            Mat f = matOf(static_cast<tgOrientEnum>(first));
            Mat s = matOf(static_cast<tgOrientEnum>(second));
            Mat composed{s.a * f.a + s.b * f.c, s.a * f.b + s.b * f.d, s.c * f.a + s.d * f.c,
                         s.c * f.b + s.d * f.d};
            tgOrientEnum entry = tgOrient::concatMat[first * 8 + second];
            EXPECT_TRUE(sameMat(composed, matOf(entry)))
                << tgOrient::names[first].getData() << " then "
                << tgOrient::names[second].getData();
        }
    }
}

TEST(tgOrientTest, RelativeOrientAndNames)
{
    struct Case {
        tgOrientEnum from, to, expected;
    } cases[] = {{tgcR90, tgcR0, tgcR270}, {tgcMY, tgcMY, tgcR0}, {tgcMX, tgcR180, tgcMY}};
    for (const Case& c : cases) {
        EXPECT_EQ(tgOrientEnum(tgOrient(c.from).getRelativeOrient(c.to)), c.expected);
    }
    for (int o = 0; o < 8; o++) {
        EXPECT_EQ(tgOrientEnum(tgOrient(tgOrient::names[o])), o);
    }
    EXPECT_EQ(tgOrient(tgcMXR90).getName(), "MXR90");
    EXPECT_THROW_MSG(tgOrient o(tgString("r0")), tgcInvalidOrientName);
    EXPECT_THROW_MSG(tgOrient(tgcR0).getRelativeOrient(tgOrient(static_cast<tgOrientEnum>(9))), tgcInvalidEnumValue);
}

TEST(tgEnumsTest, NamesAndRefusals)
{
    EXPECT_EQ(tgDomainEnum(tgDomain(tgString("occurrence"))), tgcOccDomain);
    EXPECT_EQ(tgDomain(static_cast<tgDomainEnum>(0xFFFFFFFFu)).getName(), "future");
    EXPECT_THROW_MSG(tgDomain d(tgString("future")), tgcInvalidDomainName);

    EXPECT_EQ(tgInterpolateTypeEnum(tgInterpolateType(tgString("InclusiveSnapUp"))),
              tgcInclusiveSnapUpInterpolateType);
    EXPECT_THROW_MSG(tgExtrapolateType t(tgString("InclusiveSnapUp")), tgcInvalidExtrapolateTypeName);
    EXPECT_THROW_MSG(tgInterpolateType t(tgString("linear")), tgcInvalidInterpolateTypeName);
    EXPECT_EQ(tgExtrapolateType(tgcLinearExtrapolateType).getName(), "Linear");

    EXPECT_EQ(tgRangeTypeEnum(tgRangeType(tgString("openRight"))), tgcOpenRightRangeType);
    EXPECT_THROW_MSG(tgRangeType t(tgString("between")), tgcInvalidRangeTypeName, "Invalid rangeType Name 'between'.");
}

TEST(tgEnumsTest, RangeLayoutsCopyOneAndTwoSidedRanges)
{
    auto make24 = [](tgInt4 type, tgUInt8 first, tgUInt8 second) {
        tgUInt8Range24Bytes r{};
        std::memcpy(r.bytes, &type, 4);
        std::memcpy(r.bytes + 8, &first, 8);
        std::memcpy(r.bytes + 16, &second, 8);
        return r;
    };
    auto make20 = [](tgInt4 type, tgUInt8 first, tgUInt8 second) {
        tgUInt8Range20Bytes r{};
        std::memcpy(r.bytes, &type, 4);
        std::memcpy(r.bytes + 4, &first, 8);
        std::memcpy(r.bytes + 12, &second, 8);
        return r;
    };
    tgUInt8Range out{};
    make24(tgcLessThanRangeType, 7, 99).copyTo(out);
    EXPECT_EQ(out, (tgUInt8Range{0, 7, 7}));
    make20(tgcOpenRangeType, 3, 0xFFFFFFFFFFFFFFFFull).copyTo(out);
    EXPECT_EQ(out, (tgUInt8Range{5, 3, 0xFFFFFFFFFFFFFFFFull}));
    EXPECT_THROW_MSG(make24(tgcClosedRangeType, 9, 3).copyTo(out), tgcInvalidBoundsForRange);
    EXPECT_THROW_MSG(make20(tgcClosedRangeType, 9, 3).copyTo(out), tgcInvalidBoundsForRange);
}

TEST(tgBuildInfoTest, RegistryGrowsInOrderAndFindsFirst)
{
    EXPECT_EQ(tgBuildInfo::getPlatformName(), "linux_gcc9x_64 gcc_4.4.5");
    EXPECT_EQ(tgBuildInfo::find("never"), nullptr);
    std::vector<std::unique_ptr<tgBuildInfo>> infos;
    tgUInt4 before = tgBuildInfo::numPackages;
    for (int i = 0; i < 17; i++) {
        tgString name;
        name.format("pkg%02d", i);
        infos.push_back(std::make_unique<tgBuildInfo>(name, "22.50.102", "now", i, 22, 50));
        if (tgBuildInfo::numPackages == 16) {
            EXPECT_EQ(tgBuildInfo::packageArraySize, 16u);
        }
    }
    ASSERT_EQ(before, 0u);
    EXPECT_EQ(tgBuildInfo::packageArraySize, 24u);
    for (tgUInt4 i = 0; i < 17; i++) {
        EXPECT_EQ(tgBuildInfo::packages[i], infos[i].get());
    }
    tgBuildInfo dup("pkg03", "other", "later", 99, 1, 2);
    EXPECT_EQ(tgBuildInfo::find("pkg03"), infos[3].get());

    tgBuildInfo c("c", "", "", 0, 0, 0), a("a", "", "", 0, 0, 0), b("b", "", "", 0, 0, 0);
    tgBuildInfo* list[] = {&c, &a, &b};
    tgBuildInfoArray arr(list, 3);
    arr.sort();
    EXPECT_EQ(arr[0], &a);
    EXPECT_EQ(arr[1], &b);
    EXPECT_EQ(arr[2], &c);
}
