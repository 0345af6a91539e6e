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

tgUInt4 tgDMNameTable::indexOf(const tgString& name) const { return tgFindEnumName(names, count, name.getData()); }

void tgDMUnknownName::raise(tgUInt4 errorId, const tgString& name) { throw tgDMError(errorId, name.getData()); }

}  // namespace Tesselgrid_4
