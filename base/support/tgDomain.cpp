#include "tgDomain.h"

#include "tgEnumNames.h"
#include "tgException.h"
#include "tgString.h"

namespace Tesselgrid_4 {

const tgString tgDomain::names[4] = {"none", "block", "occurrence", "module"};

namespace {
// Later values, counted downward from 0xFFFFFFFF.
const tgString& futureName()
{
    static const tgString name("future");
    return name;
}
}  // namespace

tgDomain::tgDomain(const tgString& name)
{
    tgUInt4 i = tgFindEnumName(names, 4, name);
    if (i == 4) {
        throw tgError(tgcInvalidDomainName);
    }
    value = static_cast<tgDomainEnum>(i);
}

const tgString& tgDomain::getName() const
{
    if (value < 4) {
        return names[value];
    }
    if (value == 0xFFFFFFFFu) {
        return futureName();
    }
    return tgEmptyEnumName();
}

}  // namespace Tesselgrid_4
