#include <gtest/gtest.h>

#include <string>

#include "tgDMError.h"
#include "tgDMMsgs.h"
#include "tgDMMsgTable.h"
#include "tgMsgMatchers.h"
#include "tgString.h"

using namespace Tesselgrid_4;

TEST(tgDMError, FormatsItsIdentifiersTextWithTheArguments)
{
    const tgDMError e(tgcCellNotFound, "inv");
    EXPECT_MSG(e, tgcCellNotFound, "Cell inv not found.");
    // Arguments the format does not name are ignored.
    EXPECT_STREQ(tgDMError(tgcInvalidDMObject, "x").getMsg().getData(), "Invalid DM object.");
}

TEST(tgDMError, PlugInErrorFillsSystemLibraryNumberAndMessageAndKeepsTheNumber)
{
    const tgDMPlugInError e(tgcPlugInException, tgString("tgDMFileSys"), tgString("mylib"), 2,
                            tgString("No Interface"));
    EXPECT_MSG(e, tgcPlugInException,
               "Received exception from tgDMFileSys plug-in when accessing library mylib: #2: No Interface.");
    EXPECT_EQ(e.getErrorNumber(), 2u);
}

TEST(tgDMError, TextsLongerThanTheFirstBufferAreComplete)
{
    const std::string path(700, 'p');
    const tgDMError e(tgcCannotOpenLib, "mylib", path.c_str(), "Invalid Lib Path");
    EXPECT_EQ(std::string(e.getMsg().getData()),
              "Unable to open library mylib at path " + path + ": Invalid Lib Path.");
}

TEST(tgDMError, BothKindsAreLibraryExceptions)
{
    try {
        throw tgDMPlugInError(tgcPlugInException, tgString(""), tgString("l"), 1, tgString(""));
    } catch (const tgDMError& e) {
        EXPECT_MSG(e, tgcPlugInException);
    }
    try {
        throw tgDMError(tgcInvalidLib, "invalid Tesselgrid");
    } catch (const tgException& e) {
        EXPECT_MSG(e, tgcInvalidLib,
                   "Tesselgrid expected a library object but a invalid Tesselgrid object was passed.");
    }
}

TEST(tgDMError, IdentifiersOutsideTheTableNameThemselves)
{
    EXPECT_STREQ(tgGetDMMsg(2999).getData(), tgUnknownMsgFormat(2999).getData());
    EXPECT_STREQ(tgGetDMMsg(3127).getData(), tgUnknownMsgFormat(3127).getData());
}
