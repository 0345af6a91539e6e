#include <gtest/gtest.h>

#include "tgDMAttr.h"
#include "tgDMDataType.h"
#include "tgDMEnums.h"
#include "tgDMTestUtil.h"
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
        unsigned id;
        const char* text;
    };
    const Case cases[] = {
        {[] { tgLibMode(tgString("Shared")); }, 3029, "Invalid libMode name."},
        {[] { tgLibAccess(tgString("readwrite")); }, 3028, "Invalid libAccess name."},
        {[] { tgLibAccessLevel(tgString("none")); }, 3090, "Invalid LibAccessLevel name."},
        // The enumerator's spelling is no name.
        {[] { tgSaveRecoverType(tgString("tgcAutoSaveType")); }, 3111,
         "Invalid saveRecoverType name: tgcAutoSaveType."},
        {[] { tgVCOperation(tgString("Commit")); }, 3049, "Invalid Version Control Operation name."},
        {[] { tgVCMessageType(tgString("info")); }, 3050, "Invalid Version Control Message Type name."},
        {[] { tgVCObserverResult(tgString("OK")); }, 3051, "Invalid Version Control Callback Result name."},
        {[] { tgVCCap(tgString("SupportsLock")); }, 3047, "Invalid Version Control Capability name."},
        {[] { tgVersionComp(tgString("equal")); }, 3048, "Invalid Version Comparison name."},
        {[] { tgVCQueryDepth(tgString("depth")); }, 3052, "Invalid Version Control Query Depth name."},
    };
    for (const Case& c : cases) {
        const Raised r = raised(c.make);
        EXPECT_EQ(r.id, c.id);
        EXPECT_EQ(r.text, c.text);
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

    Raised r = raised([] { tgDMDataType(tgString("cellDataType")); });
    EXPECT_EQ(r.id, 3073u);
    EXPECT_EQ(r.text, "Invalid DMDataType name.");
    r = raised([] { tgLibDataType(tgString("PropDataType")); });
    EXPECT_EQ(r.id, 3008u);
    EXPECT_EQ(r.text, "Invalid LibDataType name.");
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
