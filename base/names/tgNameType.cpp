#include "tgNameType.h"

#include "tgEnumNames.h"
#include "tgException.h"

namespace Tesselgrid_4 {

const tgString tgNameType::names[5] = {"empty", "scalarName", "vectorName", "vectorBitName", "bundleName"};

tgNameType::tgNameType(const tgString& name)
{
    tgUInt4 i = tgFindEnumName(names, 5, name);
    if (i == 5) {
        throw tgError(tgcInvalidNameTypeName);
    }
    value = static_cast<tgNameTypeEnum>(i);
}

const tgString& tgNameType::getName() const
{
    return names[value];
}

}  // namespace Tesselgrid_4
