#include <cerrno>
#include <new>

#include <gtest/gtest.h>

#include "tgDMTurboException.h"
#include "tgException.h"

using namespace tgDMTurbo;

TEST(tgDMTurboException, FormatsFromTheBackEndTable)
{
    Error e(tgcTurboAttrFixed, "serverPortNum");
    EXPECT_EQ(tgcTurboAttrFixed, e.getMsgId());
    EXPECT_STREQ("Cannot change the value for attribute 'serverPortNum'.", e.getMsg());
    EXPECT_STREQ("Could not destroy object.  Either the object or a file within the object is locked or in use.",
                 Error(tgcTurboCannotDestroy).getMsg());
    EXPECT_STREQ("DM Turbo error upper bound", getMsgsTable()[tgcTurboMsgUpperBound - tgcTurboFirstMsgId]);
    EXPECT_EQ(nullptr, getMsgFormat(7999));
    EXPECT_EQ(nullptr, getMsgFormat(8034));
}

TEST(tgDMTurboException, OSErrorGluesTheSystemTextToTheEntry)
{
    errno = ECONNREFUSED;
    OSError e(tgcTurboCannotStartServer, 55576u, "vm", "");
    EXPECT_STREQ("Unable to start server using port 55576, host vm. .Connection refused", e.getMsg());
    SocketError s(EPIPE);
    EXPECT_EQ(tgcTurboSocketError, s.getMsgId());
    EXPECT_EQ(EPIPE, s.getErrorNumber());
    EXPECT_STREQ("Socket error code: '32': \"Broken pipe\".", s.getMsg());
}

TEST(tgDMTurboException, BoundaryRuleConvertsForeignFailures)
{
    try {
        atBoundary([]() -> int { throw Tesselgrid_4::tgError(132, "x > 0", "f.cpp", 7); });
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(tgcTurboTgException, e.getMsgId());
        Tesselgrid_4::tgError base(132, "x > 0", "f.cpp", 7);
        EXPECT_EQ(std::string("tgException: #132: ") + static_cast<const char*>(base.getMsg()) + ".", e.getMsg());
    }
    try {
        atBoundary([]() { throw std::bad_alloc(); });
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(tgcTurboUnknownException, e.getMsgId());
        EXPECT_STREQ("Unknown exception type.", e.getMsg());
    }
    try {
        atBoundary([]() { throw Error(tgcTurboLibNotFound, "/t/x"); });
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ("An attempt was made to open a nonexistent library with the path /t/x.", e.getMsg());
    }
    EXPECT_EQ(3, atBoundary([] { return 3; }));
}
