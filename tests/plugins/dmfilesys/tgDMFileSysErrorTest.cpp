// Messages of the back end and its failure policy.
#include <gtest/gtest.h>

#include <functional>

#include "tgDMFileSysError.h"
#include "tgDMFileSysMsgTable.h"
#include "tgMsgMatchers.h"
#include "tgPlugInError.h"

using namespace tgDMFileSys;

TEST(tgDMFileSysError, MessagesAreFormattedFromTheirTables)
{
    EXPECT_MSG(Error(tgcLockDNotActive, "hostB"), tgcLockDNotActive, "tgFSLockD is not active on machine: hostB.");

    Tesselgrid_4::tgError base(Tesselgrid_4::tgcDirCreateFailed, "/x/inv", "File exists");
    EXPECT_MSG(Error(base), tgcTgException, "tgException: #188: Unable to create directory '/x/inv'. File exists..");

    InfoMsg info(tgcLockFileDaemonUnreachable, "/l/a.tg.zellck", "h");
    EXPECT_MSG(info, tgcLockFileDaemonUnreachable,
               "Lock file /l/a.tg.zellck: Unable to connect to TG Lock File Daemon(tgFSLockD) on host 'h'. Check if "
               "tgFSLockD is running on the host. If the host is invalid, remove the .zellck lock file.");

    // Each kind names the end of its own table.
    EXPECT_EQ(Error(tgcLibExists).getMsgIdEndValue(), uint32_t(tgcDMFileSysMsgsUpperBound));
    EXPECT_EQ(info.getMsgIdEndValue(), uint32_t(tgcDMFileSysInfoUpperBound));
}

TEST(tgDMFileSysError, TheGuardPassesOwnErrorsAndConvertsTheRest)
{
    struct Case {
        std::function<void()> body;
        tgTest::tgMsg error;
        const char* text;
    };
    const Case cases[] = {
        {[] { throw Error(tgcLibExists); }, tgcLibExists, "Library already exists."},
        {[] { throw Tesselgrid_4::tgError(Tesselgrid_4::tgcFileZeroSize, "f"); }, tgcTgException,
         "tgException: #6: File 'f' has zero size.."},
        {[] { throw tgCommon::tgPlugInError(tgCommon::IBase::cNoInterface, nullptr); }, tgcUnknownException,
         "Unknown exception type."},
        {[] { throw 42; }, tgcUnknownException, "Unknown exception type."},
    };
    for (const Case& c : cases)
        EXPECT_THROW_MSG(guarded(c.body), c.error, c.text);
    EXPECT_EQ(guarded([] { return 7; }), 7);
}
