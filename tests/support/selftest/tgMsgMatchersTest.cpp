// The shared failure matcher: it matches by table and identifier, and its
// messages name what was expected and what was thrown.
#include <gtest/gtest-spi.h>

#include <stdexcept>

#include "tgBaseMsgTable.h"
#include "tgMsgMatchers.h"
#include "tgPlugInStatusTable.h"
#if __has_include("tgDMError.h")
#include "tgDMError.h"
#include "tgDMMsgTable.h"
#define TG_TEST_HAVE_DM 1
#endif
#if __has_include("tgDMFileSysError.h")
#include "tgDMFileSysError.h"
#include "tgDMFileSysMsgTable.h"
#define TG_TEST_HAVE_DMFILESYS 1
#endif

using namespace tgTest;
using namespace Tesselgrid_4;
using ::testing::HasSubstr;

namespace {

void zeroSize()
{
    throw tgError(tgcFileZeroSize, "f");
}

}  // namespace

TEST(MsgMatchers, MatchTheNamedMessageOfEveryCarrier)
{
    EXPECT_THROW_MSG(zeroSize(), tgcFileZeroSize);
    EXPECT_THROW_MSG(zeroSize(), tgcFileZeroSize, "File 'f' has zero size.");
    EXPECT_THROW_MSG(zeroSize(), tgcFileZeroSize, HasSubstr("zero size"));
    EXPECT_THROW_MSG(throw tgCommon::tgPlugInError(tgCommon::IBase::cNotFound, "x"), tgCommon::IBase::cNotFound,
                     "Not Found: x");
#ifdef TG_TEST_HAVE_DM
    EXPECT_THROW_MSG(throw tgDMError(tgcCellNotFound, "inv"), tgcCellNotFound, "Cell inv not found.");
    EXPECT_THROW_MSG(throw tgDMPlugInError(tgcPlugInException, tgString("p"), tgString("l"), 2, tgString("m")),
                     tgcPlugInException);
#endif
#ifdef TG_TEST_HAVE_DMFILESYS
    EXPECT_THROW_MSG(throw tgDMFileSys::Error(tgDMFileSys::tgcLockDNotActive, "hostB"), tgDMFileSys::tgcLockDNotActive);
#endif
    EXPECT_THROW_MSG((void)0, tgNoError);
    EXPECT_THAT(tgCatch(zeroSize), IsMsg(tgcFileZeroSize, HasSubstr("'f'")));
    EXPECT_THAT(tgCatch([] {}), IsMsg(tgNoError));
    try {
        zeroSize();
    } catch (const tgError& e) {
        EXPECT_MSG(e, tgcFileZeroSize);
    }
}

TEST(MsgMatchers, FailuresNameBothSides)
{
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(zeroSize(), tgcInvalidDatabaseFile),
                            "expected: tgcInvalidDatabaseFile (9, libtgBase)\n"
                            "    thrown: Tesselgrid_4::tgError tgcFileZeroSize (6, libtgBase): File 'f' has zero size.");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG((void)0, tgcFileZeroSize), "thrown: nothing");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(zeroSize(), tgNoError), "expected: no exception");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(throw std::runtime_error("odd"), tgcFileZeroSize),
                            "thrown: std::runtime_error: odd");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(throw 42, tgcFileZeroSize), "thrown: int");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(zeroSize(), tgcFileZeroSize, "other"),
                            "whose text is equal to \"other\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_THAT(tgCatch(zeroSize), IsMsg(tgcFileNotWritable)), "tgcFileZeroSize (6");
}

// Identifiers of one table never stand for those of another: the plug-in
// status 3 is not the base library's message 3.
TEST(MsgMatchers, TablesAreKeptApartByCarrier)
{
    EXPECT_NONFATAL_FAILURE(
        EXPECT_THROW_MSG(throw tgCommon::tgPlugInError(tgCommon::IBase::cNotFound, nullptr), tgcFileNotWritable),
        "thrown: tgCommon::tgPlugInError cNotFound (3, libtgCommon.status): Not Found");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(throw tgError(tgcFileNotWritable, "f"), tgCommon::IBase::cNotFound),
                            "tgcFileNotWritable (3, libtgBase)");
}

TEST(MsgMatchers, FatalFormStopsTheTest)
{
    EXPECT_FATAL_FAILURE(ASSERT_THROW_MSG(zeroSize(), tgcInvalidDatabaseFile), "tgcFileZeroSize");
}
