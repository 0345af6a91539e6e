#include <cerrno>
#include <new>

#include <gtest/gtest.h>

#include "tgBaseMsgTable.h"
#include "tgDMTurboException.h"
#include "tgDMTurboMsgTable.h"
#include "tgException.h"
#include "tgMsgMatchers.h"

using namespace tgDMTurbo;

TEST(tgDMTurboException, FormatsFromTheBackEndTable)
{
    EXPECT_MSG(Error(tgcTurboAttrFixed, "serverPortNum"), tgcTurboAttrFixed,
               "Cannot change the value for attribute 'serverPortNum'.");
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
    EXPECT_MSG(s, tgcTurboSocketError, "Socket error code: '32': \"Broken pipe\".");
    EXPECT_EQ(EPIPE, s.getErrorNumber());
}

TEST(tgDMTurboException, BoundaryRuleConvertsForeignFailures)
{
    const Tesselgrid_4::tgError base(Tesselgrid_4::tgcInternalError, "x > 0", "f.cpp", 7);
    EXPECT_THROW_MSG(atBoundary([&]() -> int { throw base; }), tgcTurboTgException,
                     std::string("tgException: #132: ") + static_cast<const char*>(base.getMsg()) + ".");
    EXPECT_THROW_MSG(atBoundary([]() { throw std::bad_alloc(); }), tgcTurboUnknownException, "Unknown exception type.");
    EXPECT_THROW_MSG(atBoundary([]() { throw Error(tgcTurboLibNotFound, "/t/x"); }), tgcTurboLibNotFound,
                     "An attempt was made to open a nonexistent library with the path /t/x.");
    EXPECT_EQ(3, atBoundary([] { return 3; }));
}
