#include "tgTechEnums.h"

#include "tgEnumNames.h"
#include "tgString.h"
#include "tgTechError.h"

namespace Tesselgrid_4 {

tgTechNameTable::tgTechNameTable(const char* const* texts, tgUInt4 count) : names(new tgString[count]), count(count)
{
    for (tgUInt4 i = 0; i < count; i++)
        names[i] = texts[i];
}

tgTechNameTable::~tgTechNameTable() { delete[] names; }

const tgString& tgTechNameTable::get(tgUInt4 i) const { return i < count ? names[i] : tgEmptyEnumName(); }

tgUInt4 tgTechNameTable::find(const tgString& name, tgUInt4 errorId) const
{
    const tgUInt4 i = tgFindEnumName(names, count, name.getData());
    if (i == count)
        throw tgTechError(errorId);
    return i;
}

namespace {

// Made when the library loads.
[[maybe_unused]] const tgTechNameTable& loadedClearanceNames = tgClearanceMeasure::table();
[[maybe_unused]] const tgTechNameTable& loadedUnitNames = tgUserUnitsType::table();
[[maybe_unused]] const tgTechNameTable& loadedAntennaNames = tgAntennaModel::table();

}  // namespace

}  // namespace Tesselgrid_4
