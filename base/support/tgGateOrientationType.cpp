#include "tgGateOrientationType.h"

#include "tgEnumNames.h"
#include "tgException.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {
const tgString typeNames[3] = {"any", "horizontal", "vertical"};
}  // namespace

const tgString* tgGateOrientationType::names = typeNames;

void tgGateOrientationType::initNames()
{
    // The table is a constant built at load; nothing is left to do on demand.
    names = typeNames;
}

tgGateOrientationType::tgGateOrientationType(const tgString& name)
{
    tgUInt4 i = tgFindEnumName(names, 3, name);
    if (i == 3) {
        throw tgError(tgcInvalidGateOrientationTypeName, static_cast<const char*>(name));
    }
    value = static_cast<tgGateOrientationTypeEnum>(i);
}

const tgString& tgGateOrientationType::getName() const
{
    return static_cast<tgUInt4>(value) < 3 ? names[value] : tgEmptyEnumName();
}

}  // namespace Tesselgrid_4
