#include "tgTechDataType.h"

#include "tgEnumNames.h"
#include "tgString.h"
#include "tgTechError.h"

namespace Tesselgrid_4 {

namespace {

#define TG_TECH_DATA_TYPE_NAME(stem, name) name,
const char* const slotNames[] = {TG_TECH_DATA_TYPE_LIST(TG_TECH_DATA_TYPE_NAME) "appObjectDataType",
                                 "techDataType"};
#undef TG_TECH_DATA_TYPE_NAME

constexpr tgUInt4 numNames = sizeof(slotNames) / sizeof(slotNames[0]);
static_assert(numNames == tgcNumTechDataTypes + 2, "a name for every slot and the two special tables");

struct Names {
    tgString texts[numNames];
    Names()
    {
        for (tgUInt4 i = 0; i < numNames; i++)
            texts[i] = slotNames[i];
    }
};

const Names& names()
{
    static const Names n;
    return n;
}

[[maybe_unused]] const Names& loadTimeNames = names();

// The position of a value in the name table.
tgUInt4 positionOf(tgUInt4 value)
{
    if (value < tgcNumTechDataTypes)
        return value;
    if (value == tgcAppObjectTechDataType)
        return tgcNumTechDataTypes;
    if (value == tgcTechTechDataType)
        return tgcNumTechDataTypes + 1;
    return numNames;
}

}  // namespace

tgTechDataType::tgTechDataType(const tgString& name)
{
    const tgUInt4 i = tgFindEnumName(names().texts, numNames, name.getData());
    if (i == numNames)
        throw tgTechError(tgcInvalidTechDataTypeName);
    value = i < tgcNumTechDataTypes ? i : (i == tgcNumTechDataTypes ? tgUInt4(tgcAppObjectTechDataType)
                                                                    : tgUInt4(tgcTechTechDataType));
}

const tgString& tgTechDataType::getName() const
{
    const tgUInt4 i = positionOf(value);
    return i < numNames ? names().texts[i] : tgEmptyEnumName();
}

}  // namespace Tesselgrid_4
