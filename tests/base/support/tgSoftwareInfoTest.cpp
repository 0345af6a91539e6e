#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgSoftwareInfo.h"
#include "tgString.h"

using namespace Tesselgrid_4;

namespace {

// The revision record is process-wide and only moves forward, so every
// scenario runs in a child process that starts from the fresh record. The
// child prints what did not match and exits 1.
template <class Body>
void inFreshProcess(Body body)
{
    EXPECT_EXIT(
        {
            std::string mismatches = body();
            std::fputs(mismatches.c_str(), stderr);
            std::exit(mismatches.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// What a child reports when f does not fail with expected: the failure by
// name and text; nothing when it does.
std::string mismatch(const std::function<void()>& f, const tgTest::tgMsg& expected,
                     const ::testing::Matcher<const std::string&>& text = ::testing::_)
{
    const tgTest::tgThrown thrown = tgTest::tgCatch(f);
    if (expected.matches(thrown) && text.Matches(thrown.text))
        return "";
    return "error " + tgTest::tgDescribe(thrown) + " expected " + expected.describe() + "\n";
}

constexpr int derived = -1;

struct Request {
    unsigned int minor;
    int dataModelRev;  // derived, or the explicit revision
};

void request(const Request& r)
{
    if (r.dataModelRev == derived)
        tgSoftwareInfo::validateRevs(5, r.minor);
    else
        tgSoftwareInfo::validateRevs(5, r.minor, static_cast<unsigned short>(r.dataModelRev));
}

}  // namespace

TEST(tgSoftwareInfoTest, BuildNameTableMatchesTheReleaseList)
{
    struct {
        unsigned int prodRev;
        const char* name;
    } cases[] = {
        {0, "2.2-p001"},   {21, "2.2-p039"},        {22, "2.2-x105"},   {24, "unknown"},
        {28, "unknown"},   {29, "2.2-x112"},        {35, "22.04.001"},  {47, "22.04.058"},
        {48, "reserved"},  {199, "reserved"},       {200, "22.41.000-d559"}, {204, "22.41.025"},
        {205, "reserved"}, {300, "22.42.001"},      {301, "22.42.d002"}, {304, "22.42.001"},
        {305, "22.42.005"}, {400, "22.43.d001"},    {424, "22.43.036"}, {425, "reserved"},
        {499, "reserved"}, {500, "22.50.d001"},     {501, "22.50.d002"}, {502, "22.50.d002"},
        {505, "22.50.d005"}, {506, "22.50.001"},    {519, "22.50.069"}, {520, "22.50.072"},
        // Branch fields do not change the product revision.
        {600520, "22.50.072"}, {600001506, "22.50.001"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(tgSoftwareInfo::getBuildName(c.prodRev).getData(), c.name) << c.prodRev;
}

TEST(tgSoftwareInfoTest, DataModelRevisionOfProductRevisions)
{
    struct {
        unsigned int minor;
        unsigned short dataModelRev;
    } cases[] = {
        {0, 0},   {16, 0},  {17, 1},  {21, 1},  {22, 2},  {23, 3},   {34, 3},
        {35, 4},  {200, 4}, {504, 4}, {505, 5}, {520, 5}, {600505, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tgSoftwareInfo::getDataModelRev(c.minor), c.dataModelRev) << c.minor;
}

TEST(tgSoftwareInfoTest, KitValues)
{
    EXPECT_STREQ(tgSoftwareInfo::getKitBuildName().getData(), "22.50.102");
    EXPECT_STREQ(tgSoftwareInfo::getKitStreamName().getData(), "22.50");
    EXPECT_EQ(tgSoftwareInfo::getKitReleaseNum(), 1u);
    EXPECT_EQ(tgSoftwareInfo::kitProdRev, 520);
    EXPECT_EQ(tgSoftwareInfo::kitDataModelRev, 5);
    EXPECT_STREQ(tgSoftwareInfo::getAppBuildName().getData(), "unknown");
    EXPECT_EQ(tgSoftwareInfo::getAppProdRev(), 65535);
    EXPECT_EQ(tgSoftwareInfo::getAppDataModelRev(), 65535);
}

TEST(tgSoftwareInfoTest, DecodeMinorRevision)
{
    struct {
        unsigned int minor;
        unsigned short prod, self, compatible;
    } cases[] = {
        {520, 520, 0, 0},
        {999, 999, 0, 0},
        {600520, 520, 600, 0},
        {999999, 999, 999, 0},
        {600001520, 520, 600, 1},
        {3600001520u, 520, 600, 1},  // digits above the millions field are ignored
    };
    for (const auto& c : cases) {
        unsigned short p = 1, s = 1, k = 1;
        tgSoftwareInfo::decodeAPIMinorRev(c.minor, p, s, k);
        EXPECT_EQ(p, c.prod) << c.minor;
        EXPECT_EQ(s, c.self) << c.minor;
        EXPECT_EQ(k, c.compatible) << c.minor;
    }
}

TEST(tgSoftwareInfoTest, BranchAndMinorRevisionChecks)
{
    struct {
        unsigned short branch;
        bool valid;
    } branches[] = {{0, true}, {1, false}, {599, false}, {600, true}, {699, true}, {700, false}};
    for (const auto& c : branches)
        EXPECT_EQ(tgSoftwareInfo::validateBranchRev(c.branch), c.valid) << c.branch;

    EXPECT_TRUE(tgSoftwareInfo::validateAPIMinorRev(520));
    EXPECT_FALSE(tgSoftwareInfo::validateAPIMinorRev(521));
    EXPECT_TRUE(tgSoftwareInfo::validateAPIMinorRev(699520));
    EXPECT_FALSE(tgSoftwareInfo::validateAPIMinorRev(599520));
    EXPECT_FALSE(tgSoftwareInfo::validateAPIMinorRev(700520));
}

TEST(tgSoftwareInfoTest, ValidateRevsRefusesBadRequests)
{
    EXPECT_THROW_MSG(tgSoftwareInfo::validateRevs(5, 521), tgcInvalidMinorAPIRev,
                     "Requested minor API version '521' which is supported by Tesselgrid build 'unknown' "
                     "is newer than the minor API version '520' of the shared library of Tesselgrid "
                     "build '22.50.102'.");
    EXPECT_THROW_MSG(tgSoftwareInfo::validateRevs(4, 0), tgcInvalidMajorAPIRev,
                     "Requested major API version '4' which is supported by Tesselgrid build 'unknown' is "
                     "incompatible with the major API version '5' of the shared library of Tesselgrid "
                     "build '22.50.102'.");
    EXPECT_THROW_MSG(tgSoftwareInfo::validateRevs(5, 599 * 1000 + 520), tgcInvalidMinorAPIRev);
    EXPECT_THROW_MSG(tgSoftwareInfo::validateRevs(5, 700 * 1000 + 520), tgcInvalidMinorAPIRev);
    EXPECT_THROW_MSG(tgSoftwareInfo::validateRevs(5, 520, 6), tgcInvalidDataModelRev,
                     "Requested data model version '6' which is supported by Tesselgrid build 'unknown' is "
                     "newer than the data model version '5' of the shared library of Tesselgrid build "
                     "'22.50.102'.");
    // A refused request records nothing.
    EXPECT_EQ(tgSoftwareInfo::getAppProdRev(), 65535);
    EXPECT_EQ(tgSoftwareInfo::getAppDataModelRev(), 65535);
}

TEST(tgSoftwareInfoTest, ErrorsNameTheBuildCheckName)
{
    inFreshProcess([] {
        tgSoftwareInfo::setAppBuildName("22.50.050");
        return mismatch([] { tgSoftwareInfo::validateRevs(5, 521); }, tgcInvalidMinorAPIRev,
                        ::testing::HasSubstr("Tesselgrid build '22.50.050' is newer"));
    });
}

// Each row starts from a fresh record, makes its requests in order and
// compares the record afterwards; expectedError is the error of the last
// request (tgNoError for none).
TEST(tgSoftwareInfoTest, RequestsAreReconciled)
{
    struct Row {
        const char* what;
        std::vector<Request> requests;
        tgTest::tgMsg expectedError;
        unsigned short prodRev, dataModelRev;
        bool isExplicit;
        unsigned short selfBranch, compatibleBranch;
        const char* buildName;
    } rows[] = {
        {"first request", {{520, derived}}, tgTest::tgNoError, 520, 5, false, 0, 0, "22.50.072"},
        {"on a branch", {{600 * 1000 + 520, derived}}, tgTest::tgNoError, 520, 5, false, 600, 0, "22.50.072"},
        {"three fields", {{600001506, derived}}, tgTest::tgNoError, 506, 5, false, 600, 1, "22.50.001"},
        {"data model truncated to 16 bits",
         {{520, static_cast<int>(static_cast<unsigned short>(65536u + 5))}},
         tgTest::tgNoError,
         520,
         5,
         true,
         0,
         0,
         "22.50.072"},
        {"lowest product revision",
         {{506, derived}, {520, derived}},
         tgTest::tgNoError,
         506,
         5,
         false,
         0,
         0,
         "22.50.001"},
        {"first name stays", {{520, derived}, {506, derived}}, tgTest::tgNoError, 506, 5, false, 0, 0, "22.50.072"},
        {"4 after 5 is compatible",
         {{520, derived}, {100, derived}},
         tgTest::tgNoError,
         100,
         5,
         false,
         0,
         0,
         "22.50.072"},
        {"explicit 3 after explicit 5",
         {{520, 5}, {520, 3}},
         tgcInconsistentDataModelRev,
         520,
         5,
         true,
         0,
         0,
         "22.50.072"},
        {"derived 2 after derived 4",
         {{40, derived}, {22, derived}},
         tgTest::tgNoError,
         22,
         4,
         false,
         0,
         0,
         "22.04.033"},
        {"derived 4 after derived 2",
         {{22, derived}, {40, derived}},
         tgTest::tgNoError,
         22,
         4,
         false,
         0,
         0,
         "2.2-x105"},
        {"explicit 3 after derived 5", {{520, derived}, {520, 3}}, tgTest::tgNoError, 520, 3, true, 0, 0, "22.50.072"},
        {"derived 5 after explicit 3", {{520, 3}, {520, derived}}, tgTest::tgNoError, 520, 3, true, 0, 0, "22.50.072"},
        {"main line after branch",
         {{600 * 1000 + 520, derived}, {510, derived}},
         tgTest::tgNoError,
         510,
         5,
         false,
         0,
         0,
         "22.50.072"},
        {"earlier branch revision",
         {{601001520, derived}, {600002510, derived}},
         tgTest::tgNoError,
         510,
         5,
         false,
         600,
         2,
         "22.50.072"},
        {"later branch revision",
         {{600 * 1000 + 520, derived}, {601 * 1000 + 510, derived}},
         tgTest::tgNoError,
         520,
         5,
         false,
         600,
         0,
         "22.50.072"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        inFreshProcess([&row] {
            std::ostringstream out;
            for (size_t i = 0; i < row.requests.size(); ++i) {
                const bool last = i + 1 == row.requests.size();
                const std::string wrong =
                    mismatch([&] { request(row.requests[i]); }, last ? row.expectedError : tgTest::tgNoError);
                if (!wrong.empty())
                    out << "request " << i << ": " << wrong;
            }
            if (tgSoftwareInfo::getAppProdRev() != row.prodRev)
                out << "prodRev " << tgSoftwareInfo::getAppProdRev() << "\n";
            if (tgSoftwareInfo::getAppDataModelRev() != row.dataModelRev)
                out << "dataModelRev " << tgSoftwareInfo::getAppDataModelRev() << "\n";
            if (tgSoftwareInfo::isAppDataModelRevExplicit() != row.isExplicit)
                out << "explicit " << tgSoftwareInfo::isAppDataModelRevExplicit() << "\n";
            if (tgSoftwareInfo::getAppSelfBranchRev() != row.selfBranch)
                out << "selfBranch " << tgSoftwareInfo::getAppSelfBranchRev() << "\n";
            if (tgSoftwareInfo::getAppCompatibleBranchRev() != row.compatibleBranch)
                out << "compatibleBranch " << tgSoftwareInfo::getAppCompatibleBranchRev() << "\n";
            if (tgSoftwareInfo::getAppBuildName() != row.buildName)
                out << "buildName " << tgSoftwareInfo::getAppBuildName().getData() << "\n";
            return out.str();
        });
    }
}

TEST(tgSoftwareInfoTest, BuildCheckNameIsNeverOverwritten)
{
    inFreshProcess([] {
        tgSoftwareInfo::setAppBuildName("my.build");
        tgSoftwareInfo::validateRevs(5, 506);
        tgSoftwareInfo::validateRevs(5, 520);
        return tgSoftwareInfo::getAppBuildName() == "my.build"
                   ? std::string()
                   : std::string("buildName ") + tgSoftwareInfo::getAppBuildName().getData();
    });
}

TEST(tgSoftwareInfoTest, BranchesOfDifferentLinesAreAnInternalError)
{
    // Only reachable with branch revisions that validateRevs would refuse.
    inFreshProcess([] {
        tgSoftwareInfo::updateAppRevs(600 * 1000 + 520, 5, 0);
        std::ostringstream out;
        out << mismatch([] { tgSoftwareInfo::updateAppRevs(700 * 1000 + 510, 5, 0); }, tgcInternalError,
                        ::testing::HasSubstr("[Application Components are built on in-compatible branches] returned "
                                             "false in file tgSoftwareInfo at line"));
        if (tgSoftwareInfo::getAppProdRev() != 520 || tgSoftwareInfo::getAppSelfBranchRev() != 600)
            out << "record changed\n";
        return out.str();
    });
}

TEST(tgSoftwareInfoTest, FirstReleaseOfDataModelRevision)
{
    const char* expected[] = {"2.2-p001 or above",  "2.2-p033 or above", "2.2-x105 or above",
                              "2.2-x108 or above",  "22.04.001 or above", "22.50.d005 or above"};
    for (unsigned int dm = 0; dm <= 5; ++dm) {
        tgString out("stale");
        tgSoftwareInfo::getBuildName(dm, out);
        EXPECT_STREQ(out.getData(), expected[dm]) << dm;
    }

    tgString out("stale");
    EXPECT_THROW_MSG(tgSoftwareInfo::getBuildName(6u, out), tgcInternalError,
                     ::testing::AllOf(::testing::HasSubstr("[DataModelRev without matching buildName]"),
                                      ::testing::HasSubstr("in file tgSoftwareInfo at line")));
    EXPECT_STREQ(out.getData(), "");
}

TEST(tgSoftwareInfoTest, DataModelCompatibilityAndEarlierReleases)
{
    EXPECT_TRUE(tgSoftwareInfo::areDataModelRevsCompatible(3, 3));
    EXPECT_TRUE(tgSoftwareInfo::areDataModelRevsCompatible(4, 5));
    EXPECT_TRUE(tgSoftwareInfo::areDataModelRevsCompatible(5, 4));
    EXPECT_FALSE(tgSoftwareInfo::areDataModelRevsCompatible(3, 4));
    EXPECT_FALSE(tgSoftwareInfo::areDataModelRevsCompatible(5, 3));

    struct {
        unsigned int minor;
        unsigned short prodRev, branchRev, otherBranchRev;
        bool earlier;
    } cases[] = {
        {21, 22, 0, 0, true},
        {22, 22, 0, 0, false},
        {503, 504, 0, 0, true},
        {600 * 1000 + 100, 504, 0, 0, true},      // no branch asked: product revisions
        {600 * 1000 + 520, 504, 650, 0, true},    // same branch line: 600 < 650
        {650 * 1000 + 100, 504, 650, 0, false},
        {600 * 1000 + 520, 504, 700, 601, true},  // other line: against otherBranchRev
        {600 * 1000 + 520, 504, 700, 600, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tgSoftwareInfo::isEarlierThan(c.minor, c.prodRev, c.branchRev, c.otherBranchRev),
                  c.earlier)
            << c.minor << " " << c.prodRev << " " << c.branchRev;
}
