#include "tgShapeAngleType.h"

#include "tgEnumNames.h"
#include "tgException.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {
const tgString typeNames[3] = {"all", "diagonalAndOrthogonal", "orthogonalOnly"};
}  // namespace

const tgString* tgShapeAngleType::names = typeNames;

void tgShapeAngleType::initNames()
{
    // The table is a constant built at load; nothing is left to do on demand.
    names = typeNames;
}

tgShapeAngleType::tgShapeAngleType(const tgString& name)
{
    tgUInt4 i = tgFindEnumName(names, 3, name);
    if (i == 3) {
        throw tgError(tgcInvalidShapeAngleTypeName, static_cast<const char*>(name));
    }
    value = static_cast<tgShapeAngleTypeEnum>(i);
}

const tgString& tgShapeAngleType::getName() const
{
    return static_cast<tgUInt4>(value) < 3 ? names[value] : tgEmptyEnumName();
}

}  // namespace Tesselgrid_4
