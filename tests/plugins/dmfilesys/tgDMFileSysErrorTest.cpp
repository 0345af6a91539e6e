// Messages of the back end and its failure policy.
#include <gtest/gtest.h>

#include <functional>

#include "tgDMFileSysError.h"
#include "tgPlugInError.h"

using namespace tgDMFileSys;

TEST(tgDMFileSysError, MessagesAreFormattedFromTheirTables)
{
    Error daemon(tgcLockDNotActive, "hostB");
    EXPECT_EQ(daemon.getMsgId(), 9012u);
    EXPECT_STREQ(daemon.getMsg(), "tgFSLockD is not active on machine: hostB.");

    Tesselgrid_4::tgError base(Tesselgrid_4::tgcDirCreateFailed, "/x/inv", "File exists");
    Error wrapped(base);
    EXPECT_EQ(wrapped.getMsgId(), 9014u);
    EXPECT_STREQ(wrapped.getMsg(), "tgException: #188: Unable to create directory '/x/inv'. File exists..");

    InfoMsg info(tgcLockFileDaemonUnreachable, "/l/a.tg.zellck", "h");
    EXPECT_EQ(info.getMsgId(), 12000u);
    EXPECT_STREQ(info.getMsg(), "Lock file /l/a.tg.zellck: Unable to connect to TG Lock File Daemon(tgFSLockD) on "
                                "host 'h'. Check if tgFSLockD is running on the host. If the host is invalid, "
                                "remove the .zellck lock file.");

    EXPECT_EQ(Error(tgcLibExists).getMsgIdEndValue(), 9019u);
    EXPECT_EQ(info.getMsgIdEndValue(), 12002u);
    EXPECT_STREQ(tgDMFileSysMsgs()[9019 - 9000].getData(), "tgFileSys upper bound");
    EXPECT_STREQ(tgDMFileSysInfoMsgs()[12002 - 12000].getData(), "tgFileSysInfo upper bound");
}

TEST(tgDMFileSysError, TheGuardPassesOwnErrorsAndConvertsTheRest)
{
    struct Case {
        std::function<void()> body;
        uint32_t id;
        const char* text;
    };
    const Case cases[] = {
        {[] { throw Error(tgcLibExists); }, 9006, "Library already exists."},
        {[] { throw Tesselgrid_4::tgError(Tesselgrid_4::tgcFileZeroSize, "f"); }, 9014,
         "tgException: #6: File 'f' has zero size.."},
        {[] { throw tgCommon::tgPlugInError(tgCommon::IBase::cNoInterface, nullptr); }, 9015,
         "Unknown exception type."},
        {[] { throw 42; }, 9015, "Unknown exception type."},
    };
    for (const Case& c : cases) {
        try {
            guarded(c.body);
            ADD_FAILURE() << "nothing thrown for " << c.id;
        } catch (const Error& e) {
            EXPECT_EQ(e.getMsgId(), c.id);
            EXPECT_STREQ(e.getMsg(), c.text);
        }
    }
    EXPECT_EQ(guarded([] { return 7; }), 7);
}
