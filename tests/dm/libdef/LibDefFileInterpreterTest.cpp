// Path evaluation of library definition files: variables, home
// directories, relative paths, and the bounds that keep evaluation finite.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "LibDefFileInterpreter.h"
#include "tgDMTestUtil.h"
#include "tgLibDefError.h"
#include "tgLibDefMsgTable.h"
#include "tgMsgMatchers.h"

using namespace tgNativeLibDefPI;

namespace {

// The evaluated path, or "FAIL".
std::string eval(const std::string& in)
{
    tgString out;
    return LibDefFileInterpreter::evalVarsInPath(tgString(in.c_str()), out) ? out.getData() : "FAIL";
}

}  // namespace

TEST(LibDefPaths, VariablesAndHomeDirectories)
{
    ::setenv("TGP_ROOT", "/proj", 1);
    ::setenv("TGP_EMPTY", "", 1);
    ::setenv("TGP_INDIRECT", "${TGP_ROOT}/lib", 1);
    ::setenv("TGP_SELF", "$TGP_SELF", 1);
    ::setenv("TGP_PING", "$TGP_PONG", 1);
    ::setenv("TGP_PONG", "a$TGP_PING", 1);
    ::setenv("TGP_DOUBLE", "$TGP_DOUBLE$TGP_DOUBLE", 1);
    ::setenv("HOME", "/home/me", 1);
    ::unsetenv("TGP_UNSET");
    const struct passwd* root = ::getpwuid(0);
    const std::string rootHome = root ? root->pw_dir : "/root";
    struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"/plain/path", "/plain/path"},
        {"$TGP_ROOT/libs", "/proj/libs"},
        {"${TGP_ROOT}libs", "/projlibs"},
        {"x$TGP_EMPTY/y", "x/y"},
        {"$TGP_INDIRECT/a", "/proj/lib/a"},
        {"$TGP_UNSET/a", "FAIL"},
        {"${TGP_ROOT/a", "FAIL"},
        {"$(TGP_ROOT)/a", "FAIL"},
        {"a$/b", "FAIL"},
        {"~", "/home/me"},
        {"~/libs", "/home/me/libs"},
        {"a/~/b", "a/~/b"},
        {"~root/x", rootHome + "/x"},
        {"~tgNoSuchUser42/x", "FAIL"},
        // Values referring back to themselves end, as failures.
        {"$TGP_SELF", "FAIL"},
        {"$TGP_PING", "FAIL"},
        {"$TGP_DOUBLE", "FAIL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(c.in), c.out) << c.in;
    ::unsetenv("HOME");
    EXPECT_EQ(eval("~/x"), "FAIL");
}

TEST(LibDefPaths, LengthLimits)
{
    EXPECT_EQ(eval("/" + std::string(4094, 'a')), "/" + std::string(4094, 'a'));
    EXPECT_THROW_MSG(eval("/" + std::string(4095, 'a')), tgcLibDefPathTooLong, "Path too long.");
    // A value that would grow the path past the evaluated limit fails.
    ::setenv("TGP_BIG", std::string(5000, 'b').c_str(), 1);
    EXPECT_EQ(eval("$TGP_BIG/$TGP_BIG"), std::string(5000, 'b') + "/" + std::string(5000, 'b'));
    EXPECT_EQ(eval("$TGP_BIG$TGP_BIG$TGP_BIG"), "FAIL");
}

TEST(LibDefPaths, RelativePathsAreTakenAgainstTheFilesDirectory)
{
    ::setenv("TGP_REL", "sub", 1);
    tgString out;
    EXPECT_EQ(LibDefFileInterpreter::getAbsolutePath(tgString("$TGP_REL/../x"), tgString("/a/b/lib.defs"), out), 0);
    EXPECT_STREQ(out.getData(), "/a/b/sub/../x");
    EXPECT_EQ(LibDefFileInterpreter::getAbsolutePath(tgString("/abs"), tgString("/a/b/lib.defs"), out), 0);
    EXPECT_STREQ(out.getData(), "/abs");
    EXPECT_EQ(LibDefFileInterpreter::getAbsolutePath(tgString(""), tgString("/a/lib.defs"), out), 1);
    EXPECT_STREQ(out.getData(), "");
    EXPECT_EQ(LibDefFileInterpreter::getAbsolutePath(tgString("$TGP_NOPE/x"), tgString("/a/lib.defs"), out), 2);
    EXPECT_STREQ(out.getData(), "");
}
