#include "tgDMNamedEnum.h"

#include "tgDMError.h"
#include "tgEnumNames.h"
#include "tgString.h"

namespace Tesselgrid_4 {

tgDMNameTable::tgDMNameTable(const char* const* texts, tgUInt4 count) : names(new tgString[count]), count(count)
{
    for (tgUInt4 i = 0; i < count; i++)
        names[i] = texts[i];
}

tgDMNameTable::~tgDMNameTable() { delete[] names; }

const tgString& tgDMNameTable::get(tgUInt4 i) const
{
    return i < count ? names[i] : tgEmptyEnumName();
}

tgUInt4 tgDMNameTable::find(const tgString& name, tgUInt4 errorId) const
{
    const tgUInt4 i = tgFindEnumName(names, count, name.getData());
    if (i == count)
        throw tgDMError(errorId, name.getData());
    return i;
}

}  // namespace Tesselgrid_4
