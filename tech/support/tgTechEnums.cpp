#include "tgTechEnums.h"

#include "tgString.h"
#include "tgTechError.h"

namespace Tesselgrid_4 {

void tgTechUnknownName::raise(tgUInt4 errorId, const tgString&) { throw tgTechError(errorId); }

namespace {

// Made when the library loads.
[[maybe_unused]] const tgDMNameTable& loadedClearanceNames = tgClearanceMeasure::table();
[[maybe_unused]] const tgDMNameTable& loadedUnitNames = tgUserUnitsType::table();
[[maybe_unused]] const tgDMNameTable& loadedAntennaNames = tgAntennaModel::table();

}  // namespace

}  // namespace Tesselgrid_4
