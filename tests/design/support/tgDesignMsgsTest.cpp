// The design messages and data types: texts as the library raises them,
// the shape of the table, names both ways and the error of unknown names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tgDesignDataType.h"
#include "tgDesignError.h"
#include "tgException.h"
#include "tgString.h"

using namespace Tesselgrid_4;

namespace {

// The message identifier / text of the exception fn raises (0 / empty for
// none).
template <class F>
unsigned raised(F fn)
{
    try {
        fn();
    } catch (const tgException& e) {
        return e.getMsgId();
    }
    return 0;
}

template <class F>
std::string raisedText(F fn)
{
    try {
        fn();
    } catch (const tgException& e) {
        return e.getMsg().getData();
    }
    return "";
}

}  // namespace

TEST(tgDesignMsgs, TextsAreFormattedAtConstruction)
{
    EXPECT_STREQ(tgDesignError(tgcDesignMsgsUpperBound).getMsg().getData(), "tgDesignMsgs upper bound");
    const tgDesignError invalid(tgcInvalidDesign, "invalid Tesselgrid");
    EXPECT_STREQ(invalid.getMsg().getData(),
                 "Tesselgrid expected an tgDesign object but an invalid Tesselgrid object was passed.");
    // Two numbers share one text; each error keeps its own number.
    const tgDesignError again(tgcInvalidDesign1478, "invalid Tesselgrid");
    EXPECT_STREQ(again.getMsg().getData(), invalid.getMsg().getData());
    EXPECT_EQ(again.getMsgId(), 1478u);
    EXPECT_STREQ(tgDesignError(tgcInvalidViewTypeNotSupportedDesignDatabaseOpen, "wafer").getMsg().getData(),
                 "Invalid viewType of \"wafer\" not supported for design database open.");
    // A text without conversions ignores what follows.
    EXPECT_STREQ(tgDesignError(tgcDatabaseNotDesign, "extra", 3).getMsg().getData(), "Database is not a design.");
    // A long argument is kept whole.
    const std::string longName(600, 'x');
    const std::string text = tgDesignError(tgcLibraryNotFound, longName.c_str()).getMsg().getData();
    EXPECT_EQ(text, "Library " + longName + " not found.");
    // Caught as the design library's exception.
    EXPECT_EQ(raised([] { throw tgDesignError(tgcDatabaseNotDesign); }), 1001u);
    try {
        throw tgDesignError(tgcDatabaseNotDesign);
    } catch (const tgDesignException& e) {
        EXPECT_EQ(e.getMsgId(), 1001u);
    }
}

TEST(tgDesignMsgs, TableShape)
{
    ASSERT_EQ(tgDesignMsgsCount, 665u);
    // Conversions are %s and %d only, 0 to 5 of them, in the counts the
    // table is known to hold.
    unsigned byCount[6] = {};
    for (tgUInt4 i = 0; i < tgDesignMsgsCount; i++) {
        const char* t = tgDesignMsgs()[i].getData();
        unsigned n = 0;
        for (const char* p = std::strchr(t, '%'); p; p = std::strchr(p + 1, '%')) {
            EXPECT_TRUE(p[1] == 's' || p[1] == 'd') << 1000 + i;
            n++;
        }
        ASSERT_LE(n, 5u) << 1000 + i;
        byCount[n]++;
        EXPECT_EQ(std::strpbrk(t, "\n\t"), nullptr) << 1000 + i;
    }
    const unsigned expected[6] = {485, 154, 4, 17, 3, 2};
    for (int n = 0; n < 6; n++)
        EXPECT_EQ(byCount[n], expected[n]) << n;
    EXPECT_STREQ(tgGetDesignMsg(1491).getData(), tgDesignMsgs()[491].getData());
    // Outside the table: the base library's text naming the identifier.
    for (tgUInt4 id : {999u, 1665u, 0xFFFFFFFFu})
        EXPECT_NE(std::string(tgGetDesignMsg(id).getData()).find(std::to_string(id)), std::string::npos) << id;
}

TEST(tgDesignDataType, NamesBothWays)
{
    EXPECT_STREQ(tgDesignDataType(tgcNetDataType).getName().getData(), "netDataType");
    EXPECT_EQ(tgcNetDataType, 12);
    EXPECT_STREQ(tgDesignDataType(tgcViaVariantHeaderDataType).getName().getData(), "viaVariantHeaderDataType");
    EXPECT_EQ(tgcViaVariantHeaderDataType, 80);
    EXPECT_STREQ(tgDesignDataType(tgcDesignDataType).getName().getData(), "designDataType");
    EXPECT_STREQ(tgDesignDataType(tgcOccOccurrenceDataType).getName().getData(), "occOccurrenceDataType");
    EXPECT_EQ(tgcOccOccurrenceDataType, -14);
    EXPECT_EQ(tgDesignDataTypeEnum(tgDesignDataType(tgString("appObjectDataType"))), -2);
    EXPECT_EQ(tgDesignDataTypeEnum(tgDesignDataType(tgString("LPPHeaderDataType"))), 24);
    EXPECT_EQ(tgDesignDataTypeEnum(tgDesignDataType(tgString("viaVariantDataType"))), 79);
    for (const char* bad : {"NetDataType", "", "designDataTyp"})
        EXPECT_EQ(raised([&] { tgDesignDataType(tgString(bad)); }), unsigned(tgcInvalidDesignDataTypeName)) << bad;
    EXPECT_EQ(raisedText([] { tgDesignDataType(tgString("NetDataType")); }), "Invalid DesignDataType name.");
    for (tgInt4 v = -14; v <= 80; v++) {
        const tgDesignDataType t(static_cast<tgDesignDataTypeEnum>(v));
        EXPECT_EQ(tgDesignDataTypeEnum(tgDesignDataType(t.getName())), v) << v;
    }
    // A value without a name reads as an empty text, never past a table.
    for (tgInt4 v : {-15, 81, 1000})
        EXPECT_STREQ(tgDesignDataType(static_cast<tgDesignDataTypeEnum>(v)).getName().getData(), "") << v;
}
