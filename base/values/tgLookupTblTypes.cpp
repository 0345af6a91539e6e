#include "tgLookupTblTypes.h"

#include "tgEnumNames.h"
#include "tgException.h"
#include "tgString.h"

namespace Tesselgrid_4 {

const tgString tgInterpolateType::names[5] = {"SnapDown", "SnapUp", "Linear", "InclusiveSnapDown",
                                              "InclusiveSnapUp"};
const tgString tgExtrapolateType::names[3] = {"SnapDown", "SnapUp", "Linear"};

tgInterpolateType::tgInterpolateType(const tgString& name)
{
    tgUInt4 i = tgFindEnumName(names, 5, name);
    if (i == 5) {
        throw tgError(tgcInvalidInterpolateTypeName);
    }
    value = static_cast<tgInterpolateTypeEnum>(i);
}

const tgString& tgInterpolateType::getName() const
{
    return value < 5 ? names[value] : tgEmptyEnumName();
}

const tgString& tgExtrapolateType::getName() const
{
    return value < 3 ? names[value] : tgEmptyEnumName();
}

tgExtrapolateType::tgExtrapolateType(const tgString& name)
{
    tgUInt4 i = tgFindEnumName(names, 3, name);
    if (i == 3) {
        throw tgError(tgcInvalidExtrapolateTypeName);
    }
    value = static_cast<tgExtrapolateTypeEnum>(i);
}

}  // namespace Tesselgrid_4
