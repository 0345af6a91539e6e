#include "tgDesignDataType.h"

#include "tgDesignError.h"
#include "tgEnumNames.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

#define TG_DESIGN_DATA_TYPE_NAME(stem, name) name,
const char* const fixedNames[] = {TG_DESIGN_DATA_TYPE_LIST(TG_DESIGN_DATA_TYPE_NAME)};
const char* const negativeNames[] = {TG_DESIGN_NEGATIVE_DATA_TYPE_LIST(TG_DESIGN_DATA_TYPE_NAME)};
#undef TG_DESIGN_DATA_TYPE_NAME

constexpr tgUInt4 numFixed = sizeof(fixedNames) / sizeof(fixedNames[0]);
constexpr tgUInt4 numNegative = sizeof(negativeNames) / sizeof(negativeNames[0]);
static_assert(numFixed == tgcNumDesignDataTypes, "a name for every fixed table");
static_assert(numNegative == tgcNumDesignNegativeDataTypes, "a name for every negative data type");

// The fixed names, then the negative ones (value v at numFixed - v - 1).
struct Names {
    tgString texts[numFixed + numNegative];
    Names()
    {
        for (tgUInt4 i = 0; i < numFixed; i++)
            texts[i] = fixedNames[i];
        for (tgUInt4 i = 0; i < numNegative; i++)
            texts[numFixed + i] = negativeNames[i];
    }
};

// Made once, safely from any thread (a static local).
const Names& names()
{
    static const Names n;
    return n;
}

[[maybe_unused]] const Names& loadTimeNames = names();

}  // namespace

tgDesignDataType::tgDesignDataType(const tgString& name)
{
    const tgUInt4 i = tgFindEnumName(names().texts, numFixed + numNegative, name.getData());
    if (i == numFixed + numNegative)
        throw tgDesignError(tgcInvalidDesignDataTypeName);
    value = static_cast<tgDesignDataTypeEnum>(i < numFixed ? tgInt4(i) : -tgInt4(i - numFixed) - 1);
}

const tgString& tgDesignDataType::getName() const
{
    if (!isValid(value))
        return tgEmptyEnumName();
    return value >= 0 ? names().texts[value] : names().texts[numFixed - value - 1];
}

}  // namespace Tesselgrid_4
