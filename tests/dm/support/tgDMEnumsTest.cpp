#include <gtest/gtest.h>

#include "tgDMAttr.h"
#include "tgDMDataType.h"
#include "tgDMEnums.h"
#include "tgDMMsgTable.h"
#include "tgDMTestUtil.h"
#include "tgMsgMatchers.h"
#include "tgVCEnums.h"

using namespace tgDMTest;

namespace {

template <class W>
unsigned valueOf(const char* name)
{
    return static_cast<unsigned>(static_cast<tgInt8>(W(tgString(name))));
}

template <class W>
std::string nameOf(W w)
{
    return w.getName().getData();
}

}  // namespace

TEST(tgDMEnums, NamesConvertBothWaysExactlyAndInValueOrder)
{
    EXPECT_EQ(valueOf<tgLibMode>("nonShared"), 1u);
    EXPECT_EQ(nameOf(tgLibMode(tgcReadOnlyLibMode)), "readOnly");
    EXPECT_EQ(valueOf<tgLibAccess>("write"), 1u);
    EXPECT_EQ(nameOf(tgLibAccessLevel(tgcReadLibAccessLevel)), "read access");
    EXPECT_EQ(valueOf<tgSaveRecoverType>("tgCriticalSave"), 1u);
    EXPECT_EQ(nameOf(tgSaveRecoverType(tgcCriticalSaveType)), "tgCriticalSave");
    EXPECT_EQ(valueOf<tgVCOperation>("CommitEdits"), 9u);
    EXPECT_EQ(valueOf<tgVCObserverResult>("Abort"), 1u);
    EXPECT_EQ(valueOf<tgVCCap>("supportsLock"), 10u);
    EXPECT_EQ(nameOf(tgVersionComp(tgcVersionCompIncompatable)), "versionCompIncompatable");
    EXPECT_EQ(valueOf<tgVCQueryDepth>("cellViewFileDepth"), 4u);
}

TEST(tgDMEnums, UnknownNamesRaiseTheWrappersError)
{
    struct Case {
        std::function<void()> make;
        tgTest::tgMsg id;
        const char* text;
    };
    const Case cases[] = {
        {[] { tgLibMode(tgString("Shared")); }, tgcInvalidLibModeName, "Invalid libMode name."},
        {[] { tgLibAccess(tgString("readwrite")); }, tgcInvalidLibAccessName, "Invalid libAccess name."},
        {[] { tgLibAccessLevel(tgString("none")); }, tgcInvalidLibAccessLevelName, "Invalid LibAccessLevel name."},
        // The enumerator's spelling is no name.
        {[] { tgSaveRecoverType(tgString("tgcAutoSaveType")); }, tgcInvalidSaveRecoverTypeName,
         "Invalid saveRecoverType name: tgcAutoSaveType."},
        {[] { tgVCOperation(tgString("Commit")); }, tgcInvalidVCOperationName,
         "Invalid Version Control Operation name."},
        {[] { tgVCMessageType(tgString("info")); }, tgcInvalidVCMessageTypeName,
         "Invalid Version Control Message Type name."},
        {[] { tgVCObserverResult(tgString("OK")); }, tgcInvalidVCObserverResultName,
         "Invalid Version Control Callback Result name."},
        {[] { tgVCCap(tgString("SupportsLock")); }, tgcInvalidVCCapName, "Invalid Version Control Capability name."},
        {[] { tgVersionComp(tgString("equal")); }, tgcInvalidVersionCompName, "Invalid Version Comparison name."},
        {[] { tgVCQueryDepth(tgString("depth")); }, tgcInvalidVCQueryDepthName,
         "Invalid Version Control Query Depth name."},
    };
    for (const Case& c : cases) {
        EXPECT_THROW_MSG(c.make(), c.id, c.text);
    }
}

TEST(tgDMDataType, LibraryAndDataTypesMapNamesToSlots)
{
    EXPECT_EQ(tgInt4(tgLibDataType(tgString("cellDataType"))), 12);
    EXPECT_EQ(tgInt4(tgLibDataType(tgString("fileDataType"))), 15);
    EXPECT_EQ(tgInt4(tgLibDataType(tgString("groupDefDataType"))), 18);
    EXPECT_EQ(tgInt4(tgLibDataType(tgString("libDataType"))), -1);
    EXPECT_EQ(nameOf(tgLibDataType(tgcLibLibDataType)), "libDataType");
    EXPECT_EQ(nameOf(tgLibDataType(tgcAppObjectLibDataType)), "appObjectDataType");
    EXPECT_EQ(tgInt4(tgDMDataType(tgString("appObjectDataType"))), -2);
    EXPECT_EQ(tgInt4(tgDMDataType(tgString("groupDefDataType"))), 14);
    EXPECT_EQ(nameOf(tgDMDataType(tgcDMDataDataType)), "dmDataDataType");

    EXPECT_THROW_MSG(tgDMDataType(tgString("cellDataType")), tgcInvalidDMDataTypeName, "Invalid DMDataType name.");
    EXPECT_THROW_MSG(tgLibDataType(tgString("PropDataType")), tgcInvalidLibDataTypeName, "Invalid LibDataType name.");
}

TEST(tgDMAttrArray, ComparesPairsInOrderAndCopiesIndependently)
{
    tgDMAttrArray a, b, empty1, empty2;
    a.append(tgString("x"), tgString("1"));
    a.append(tgString("y"), tgString("2"));
    b.append(tgString("y"), tgString("2"));
    b.append(tgString("x"), tgString("1"));
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(empty1 == empty2);
    tgDMAttrArray shorter;
    shorter.append(tgString("x"), tgString("1"));
    EXPECT_FALSE(a == shorter);

    tgDMAttrArray copy(a);
    EXPECT_TRUE(copy == a);
    copy[0].value = "changed";
    EXPECT_STREQ(a[0].value.getData(), "1");
    tgDMAttrArray assigned;
    assigned = a;
    EXPECT_TRUE(assigned == a);
}
