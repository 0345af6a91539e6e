// Gate orientation and shape angle names: both directions and refusals.
#include <gtest/gtest.h>

#include "tgException.h"
#include "tgGateOrientationType.h"
#include "tgShapeAngleType.h"
#include "tgString.h"

using namespace Tesselgrid_4;

namespace {

template <class W>
void expectNames(const char* const (&names)[3], tgUInt4 errorId, const char* errorText)
{
    EXPECT_STREQ(W().getName(), names[0]);
    for (tgUInt4 i = 0; i < 3; i++) {
        W byName{tgString(names[i])};
        EXPECT_EQ(static_cast<tgUInt4>(byName), i);
        EXPECT_STREQ(byName.getName(), names[i]);
    }
    // Case matters, and near names are refused with the name in the text.
    for (const char* bad : {"orthogonal", "Vertical", "ALL", ""}) {
        try {
            W w{tgString(bad)};
            ADD_FAILURE() << bad << " was accepted";
        } catch (const tgException& e) {
            EXPECT_EQ(e.getMsgId(), errorId);
            tgString expected;
            expected.format(errorText, bad);
            EXPECT_STREQ(e.getMsg(), expected);
        }
    }
}

}  // namespace

TEST(tgGateOrientationTypeTest, NamesAndRefusals)
{
    const char* const gate[3] = {"any", "horizontal", "vertical"};
    expectNames<tgGateOrientationType>(gate, 192, "Invalid gate orientation  type name '%s'.");
    EXPECT_TRUE(tgGateOrientationType(tgString("vertical")) == tgcVerticalGateOrientationType);

    const char* const angle[3] = {"all", "diagonalAndOrthogonal", "orthogonalOnly"};
    expectNames<tgShapeAngleType>(angle, 205, "Invalid shape angle type name '%s'.");
    EXPECT_TRUE(tgShapeAngleType(tgString("orthogonalOnly")) == tgcOrthogonalOnlyShapeAngleType);
}
