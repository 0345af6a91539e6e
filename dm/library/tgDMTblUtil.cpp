#include "tgDMTblUtil.h"

#include "tgName.h"
#include "tgNameHashTbl.h"
#include "tgNativeNS.h"

namespace Tesselgrid_4 {

const tgNativeNS& tgDMNativeNS()
{
    static const tgNativeNS* ns = new tgNativeNS;
    return *ns;
}

tgUInt4 tgDMFindName(const tgNameMemTbl& names, const tgScalarName& name)
{
    if (!names.getHashTbl())
        names.initHashTbl();
    return names.getHashTbl()->find(name);
}

tgString tgDMNativeText(const tgScalarName& name)
{
    tgString text;
    name.get(tgDMNativeNS(), text);
    return text;
}

}  // namespace Tesselgrid_4
