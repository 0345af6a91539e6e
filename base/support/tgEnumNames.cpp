#include "tgEnumNames.h"

#include <cstring>

#include "tgString.h"

namespace Tesselgrid_4 {

tgUInt4 tgFindEnumName(const tgString* names, tgUInt4 count, const char* name)
{
    if (name == nullptr) {
        return count;
    }
    for (tgUInt4 i = 0; i < count; i++) {
        if (std::strcmp(names[i], name) == 0) {
            return i;
        }
    }
    return count;
}

const tgString& tgEmptyEnumName()
{
    static const tgString empty;
    return empty;
}

}  // namespace Tesselgrid_4
