#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "IExceptionImpl.h"
#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgCompatibilityError.h"
#include "tgException.h"
#include "tgMemory.h"
#include "tgMemoryError.h"
#include "tgMsgMatchers.h"
#include "tgSoftwareInfo.h"

using namespace Tesselgrid_4;

namespace {

std::string text(const tgString& s)
{
    return std::string(static_cast<const char*>(s));
}

TEST(tgBaseMsgs, UnknownIdentifierIsNamedNotRead)
{
    EXPECT_EQ(text(tgGetBaseMsg(262)), "Unknown message identifier 262.");
    EXPECT_EQ(text(tgGetBaseMsg(100000)), "Unknown message identifier 100000.");
    tgError e(4000, "ignored", 5);
    EXPECT_EQ(e.getMsgId(), 4000u);
    EXPECT_EQ(text(e.getMsg()), "Unknown message identifier 4000.");
}

TEST(tgError, ExactTexts)
{
    tgError notStarted(tgcNotInitialized);
    EXPECT_MSG(notStarted, tgcNotInitialized,
               "The Tesselgrid sub-system must be initialized before using any of its features.");
    EXPECT_EQ(notStarted.getMsg().getSize(), 513u);

    EXPECT_EQ(text(tgError(tgcInvalidNameChar, ':', "a:b").getMsg()), "Invalid character ':' in input name: a:b.");
    EXPECT_EQ(text(tgError(tgcUnableToTruncateFile, "f", 12ull, "why").getMsg()),
              "Unable to truncate file 'f' to size 12. why.");
    EXPECT_EQ(text(tgError(tgcPlugInLoadFailed, "x").getMsg()), "Failed to load plugIn because:\nx.");

    // A copy keeps identifier and text.
    tgError copy(notStarted);
    EXPECT_MSG(copy, tgcNotInitialized, text(notStarted.getMsg()));

    // Caught as the base class.
    try {
        throw tgError(tgcInvalidDatabaseIndex);
    } catch (const tgException& e) {
        EXPECT_EQ(text(e.getMsg()), "Invalid database index.");
    }
}

TEST(tgError, LongTextIsNeverCut)
{
    std::string expression(600, 'e');
    expression.replace(0, 5, "begin");
    expression.replace(595, 5, "end!!");
    tgError e(tgcInternalError, expression.c_str(), "someFile.cpp", 42);
    std::string expected = "Internal Tesselgrid Error: Expression [" + expression +
                           "] returned false in file someFile.cpp at line 42.";
    EXPECT_EQ(text(e.getMsg()), expected);
    EXPECT_GT(e.getMsg().getSize(), 513u);
}

TEST(tgOSError, MissingFile)
{
    int fd = open("/nonexistent-dir-of-tg-tests/missing-file", O_RDONLY);
    ASSERT_EQ(fd, -1);
    tgOSError e;
    EXPECT_MSG(e, tgcOSError, "OS error code: '2': \"No such file or directory\".");

    errno = ENOENT;
    tgString out("previous");
    EXPECT_EQ(tgException::getOSErrorStr(out), ENOENT);
    EXPECT_EQ(text(out), "No such file or directory");
    EXPECT_EQ(tgException::getLastOSError(), ENOENT);
}

TEST(tgSocketError, CarriesErrnoText)
{
    errno = ECONNREFUSED;
    tgSocketError e;
    EXPECT_MSG(e, tgcSocketError,
               "Socket error code: '" + std::to_string(ECONNREFUSED) + "': \"" + strerror(ECONNREFUSED) + "\".");
}

TEST(tgCompatibilityError, ReasonChoosesTheSoftwareSide)
{
    tgFeatureArray features;
    features.append(reinterpret_cast<tgFeature*>(0x1000));
    features.append(reinterpret_cast<tgFeature*>(0x2000));

    tgCompatibilityError byApp(tgcDataNotCompatibleOnOpen, "lib/cell/layout", "Design", "22.60.001", 6, features, 2);
    std::string appRev = std::to_string(byApp.getAppDataModelRev());
    EXPECT_MSG(byApp, tgcDataNotCompatibleOnOpen,
               "Design database contains features defined in Tesselgrid data model version 6 (release "
               "22.60.001), and cannot be opened by software that is built against Tesselgrid release " +
                   text(tgSoftwareInfo::getAppBuildName()) + " and supports data model version " + appRev + ".");

    for (tgUInt4 reason : {0u, 1u, 3u}) {
        tgCompatibilityError byKit(tgcDataNotCompatibleOnSave, "lib/cell/layout", "Design", "22.60.001", 6, features,
                                   reason);
        EXPECT_EQ(text(byKit.getMsg()),
                  "Design database contains features defined in Tesselgrid data model version 6 (release "
                  "22.60.001), and cannot be saved by software that is running with Tesselgrid release "
                  "22.50.102 and supports data model version 5.")
            << "reason " << reason;
    }

    EXPECT_EQ(text(byApp.getDatabaseName()), "lib/cell/layout");
    EXPECT_EQ(text(byApp.getDataModelBuildName()), "22.60.001");
    EXPECT_EQ(byApp.getDBDataModelRev(), 6u);
    EXPECT_EQ(text(byApp.getKitBuildName()), "22.50.102");
    EXPECT_EQ(byApp.getKitDataModelRev(), 5u);
    // The features are a copy the error owns.
    features.setNumElements(0);
    ASSERT_EQ(byApp.getFeatures().getNumElements(), 2u);
    EXPECT_EQ(byApp.getFeatures()[1], reinterpret_cast<tgFeature*>(0x2000));
    tgCompatibilityError copy(byApp);
    EXPECT_EQ(copy.getFeatures().getNumElements(), 2u);
    EXPECT_EQ(text(copy.getMsg()), text(byApp.getMsg()));
}

TEST(tgMemoryError, PreparedStateAndUnlimited)
{
    tgMemoryError e;
    EXPECT_MSG(e, tgcMemoryAllocFailed);
    EXPECT_TRUE(e.getMsg().isEmpty());
    EXPECT_EQ(e.getMsg().getSize(), 4096u);
    EXPECT_EQ(e.getAllocSize(), 0u);
    EXPECT_EQ(e.getLimitMem(), 0u);
    EXPECT_FALSE(e.isUnlimited());  // limit equal to physical memory (both 0)

    tgMemoryInfo::setLibMemoryFunc([]() -> tgUInt8 { return 3 * 1048576ull; });
    e.setValues(tgcMemoryResizeFailed, 1234);
    EXPECT_EQ(e.getTGVMSize(), 3 * 1048576ull);
    EXPECT_MSG(e, tgcMemoryResizeFailed);
    EXPECT_EQ(e.getAllocSize(), 1234u);
    EXPECT_EQ(text(e.getMsg()).rfind("A memory resize for 1234 bytes failed.\n The process heap is ", 0), 0u)
        << text(e.getMsg());
    EXPECT_NE(text(e.getMsg()).find("Tesselgrid is using 3MB.\n"), std::string::npos);
    EXPECT_EQ(e.isUnlimited(), e.getLimitMem() > e.getPhysicalMem());
    tgMemoryError copy(e);
    EXPECT_EQ(copy.getMsg().getSize(), 4096u);
    EXPECT_EQ(text(copy.getMsg()), text(e.getMsg()));
    EXPECT_EQ(copy.getAllocSize(), 1234u);
}

// A component's exception with its own table of nineteen messages.
const tgString* componentTable()
{
    static tgString table[20];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 19; i++) {
            table[i].format("component message %d: %%s", i);
        }
        table[19] = "component upper bound";
        made = true;
    }
    return table;
}

class ComponentError : public IExceptionImpl {
public:
    ComponentError(tgUInt4 id, ...) : IExceptionImpl(id)
    {
        va_list args;
        va_start(args, id);
        format(args);
        va_end(args);
    }
    const tgString* getMsgsTable() const override { return componentTable(); }
    tgUInt4 getMsgIdStartValue() const override { return 9000; }
    tgUInt4 getMsgIdEndValue() const override { return 9019; }
};

TEST(IExceptionImpl, ComponentTableLookUp)
{
    try {
        throw ComponentError(9003, "detail");
    } catch (const tgCommon::IException& e) {
        EXPECT_EQ(e.getMsgId(), 9003u);
        EXPECT_STREQ(e.getMsg(), "component message 3: detail");
    }
    EXPECT_STREQ(ComponentError(9000, "a").getMsg(), "component message 0: a");
    EXPECT_STREQ(ComponentError(9018, "z").getMsg(), "component message 18: z");
    // Outside the range: the end marker and foreign identifiers are named.
    EXPECT_STREQ(ComponentError(9019, "x").getMsg(), "Unknown message identifier 9019.");
    EXPECT_STREQ(ComponentError(8999, "x").getMsg(), "Unknown message identifier 8999.");
    EXPECT_STREQ(ComponentError(3, "x").getMsg(), "Unknown message identifier 3.");
}

}  // namespace
