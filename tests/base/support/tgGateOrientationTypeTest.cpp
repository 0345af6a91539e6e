// Gate orientation and shape angle names: both directions and refusals.
#include <gtest/gtest.h>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgGateOrientationType.h"
#include "tgMsgMatchers.h"
#include "tgShapeAngleType.h"
#include "tgString.h"

using namespace Tesselgrid_4;

namespace {

template <class W>
void expectNames(const char* const (&names)[3], const tgTest::tgMsg& error, const char* errorText)
{
    EXPECT_STREQ(W().getName(), names[0]);
    for (tgUInt4 i = 0; i < 3; i++) {
        W byName{tgString(names[i])};
        EXPECT_EQ(static_cast<tgUInt4>(byName), i);
        EXPECT_STREQ(byName.getName(), names[i]);
    }
    // Case matters, and near names are refused with the name in the text.
    for (const char* bad : {"orthogonal", "Vertical", "ALL", ""}) {
        tgString expected;
        expected.format(errorText, bad);
        EXPECT_THROW_MSG(W(tgString(bad)), error, expected.getData()) << bad;
    }
}

}  // namespace

TEST(tgGateOrientationTypeTest, NamesAndRefusals)
{
    const char* const gate[3] = {"any", "horizontal", "vertical"};
    expectNames<tgGateOrientationType>(gate, tgcInvalidGateOrientationTypeName,
                                       "Invalid gate orientation  type name '%s'.");
    EXPECT_TRUE(tgGateOrientationType(tgString("vertical")) == tgcVerticalGateOrientationType);

    const char* const angle[3] = {"all", "diagonalAndOrthogonal", "orthogonalOnly"};
    expectNames<tgShapeAngleType>(angle, tgcInvalidShapeAngleTypeName, "Invalid shape angle type name '%s'.");
    EXPECT_TRUE(tgShapeAngleType(tgString("orthogonalOnly")) == tgcOrthogonalOnlyShapeAngleType);
}
