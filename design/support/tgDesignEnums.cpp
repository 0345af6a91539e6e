#include "tgDesignEnums.h"

#include <cstdio>
#include <ctime>

#include "tgDesignError.h"
#include "tgEnumNames.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

#define TG_ENUM_NAME(stem, name) name,
const char* const cellTypeTexts[] = {TG_CELL_TYPE_LIST(TG_ENUM_NAME)};
const char* const attrTypeTexts[] = {TG_DESIGN_ATTR_TYPE_LIST(TG_ENUM_NAME)};
#undef TG_ENUM_NAME

template <tgUInt4 N>
struct Names {
    tgString texts[N];
    explicit Names(const char* const* from)
    {
        for (tgUInt4 i = 0; i < N; i++)
            texts[i] = from[i];
    }
};

const Names<tgcNumCellTypes>& cellTypeNames()
{
    static const Names<tgcNumCellTypes> n(cellTypeTexts);
    return n;
}

const Names<tgcNumDesignAttrTypes>& attrTypeNames()
{
    static const Names<tgcNumDesignAttrTypes> n(attrTypeTexts);
    return n;
}

[[maybe_unused]] const auto& loadTimeAttrTypes = attrTypeNames();
[[maybe_unused]] const auto& loadTimeCellTypes = cellTypeNames();

}  // namespace

tgCellType::tgCellType(const tgString& name)
{
    const tgUInt4 i = tgFindEnumName(cellTypeNames().texts, tgcNumCellTypes, name.getData());
    if (i == tgcNumCellTypes)
        throw tgDesignError(tgcInvalidCellTypeName);
    value = static_cast<tgCellTypeEnum>(i);
}

const tgString& tgCellType::getName() const
{
    return value < tgcNumCellTypes ? cellTypeNames().texts[value] : tgEmptyEnumName();
}

tgDesignAttrType::tgDesignAttrType(const tgString& name)
{
    const tgUInt4 i = tgFindEnumName(attrTypeNames().texts, tgcNumDesignAttrTypes, name.getData());
    if (i == tgcNumDesignAttrTypes)
        throw tgDesignError(tgcInvalidDesignAttrTypeName);
    value = static_cast<tgDesignAttrTypeEnum>(i);
}

const tgString& tgDesignAttrType::getName() const
{
    return value < tgcNumDesignAttrTypes ? attrTypeNames().texts[value] : tgEmptyEnumName();
}

void tgDesignTimeText(long time, tgString& text)
{
    // The fixed English names and layout of ctime, whatever the locale;
    // localtime_r instead of ctime's shared buffer, and a check instead of
    // reading what ctime answers for a time it cannot show (nothing).
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t t = static_cast<time_t>(time);
    struct tm parts;
    char buffer[64];
    if (!localtime_r(&t, &parts) || parts.tm_wday < 0 || parts.tm_wday > 6 || parts.tm_mon < 0 ||
        parts.tm_mon > 11 ||
        std::snprintf(buffer, sizeof buffer, "%s %s%3d %.2d:%.2d:%.2d %d", days[parts.tm_wday],
                      months[parts.tm_mon], parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                      parts.tm_year + 1900) <= 0) {
        text = "???";
        return;
    }
    text = buffer;
}

}  // namespace Tesselgrid_4
