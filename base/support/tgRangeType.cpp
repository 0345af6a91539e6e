#include "tgRangeType.h"

#include <cstring>

#include "tgEnumNames.h"
#include "tgException.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {
const tgString rangeTypeNames[8] = {"lessThan", "lessThanEqual", "greaterThan", "greaterThanEqual",
                                    "closed",   "open",          "openLeft",    "openRight"};

void copyRange(const unsigned char* rec, tgUInt4 firstAt, tgUInt4 secondAt, tgUInt8Range& range)
{
    tgInt4 type;
    tgUInt8 first;
    tgUInt8 second;
    std::memcpy(&type, rec, sizeof type);
    std::memcpy(&first, rec + firstAt, sizeof first);
    std::memcpy(&second, rec + secondAt, sizeof second);
    if (type > 3) {
        if (second < first) {
            throw tgError(tgcInvalidBoundsForRange);
        }
        range.type = type;
        range.lower = first;
        range.upper = second;
    } else {
        range.type = type;
        range.lower = first;
        range.upper = first;
    }
}
}  // namespace

const tgString* tgRangeType::names = rangeTypeNames;

void tgRangeType::initNames()
{
    // The table is a constant built at load; nothing is left to do on demand.
    names = rangeTypeNames;
}

tgRangeType::tgRangeType(const tgString& name)
{
    tgUInt4 i = tgFindEnumName(names, 8, name);
    if (i == 8) {
        throw tgError(tgcInvalidRangeTypeName, static_cast<const char*>(name));
    }
    value = static_cast<tgRangeTypeEnum>(i);
}

const tgString& tgRangeType::getName() const
{
    // Only the listed values have names; others give the empty text.
    return static_cast<tgUInt4>(value) < 8 ? names[value] : tgEmptyEnumName();
}

void tgUInt8Range20Bytes::copyTo(tgUInt8Range& range) const
{
    copyRange(bytes, 4, 12, range);
}

void tgUInt8Range24Bytes::copyTo(tgUInt8Range& range) const
{
    copyRange(bytes, 8, 16, range);
}

}  // namespace Tesselgrid_4
