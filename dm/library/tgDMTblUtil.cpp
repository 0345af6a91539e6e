#include "tgDMTblUtil.h"

#include "tgDMError.h"
#include "tgLib.h"
#include "tgName.h"
#include "tgNameHashTbl.h"
#include "tgNativeNS.h"

namespace Tesselgrid_4 {

const tgNativeNS& tgDMNativeNS()
{
    static const tgNativeNS* ns = new tgNativeNS;
    return *ns;
}

tgLibData* tgDMLibOf(const tgLib* lib)
{
    return tgDMCheckHandle(lib, tgcLibType, tgcInvalidLib);
}

tgLibData* tgDMCheckHandle(const tgObject* obj, tgTypeEnum type, tgUInt4 msgId)
{
    if (!obj || !obj->isValid() || obj->getTypeNumber() != static_cast<tgUInt4>(type))
        throw tgDMError(msgId, "invalid Tesselgrid");
    tgDatabase* db = obj->getPageDatabase();
    return db && db->getType() == tgcLibDBType ? static_cast<tgLibData*>(db) : nullptr;
}

tgUInt4 tgDMFindName(const tgNameMemTbl& names, const tgScalarName& name)
{
    if (!names.getHashTbl())
        names.initHashTbl();
    return names.getHashTbl()->find(name);
}

tgUInt4 tgDMHashSize(tgUInt4 n)
{
    tgUInt4 s = 16;
    while (s < 2 * n && s < 0x80000000u)
        s <<= 1;
    return s;
}

void tgDMHashKey(tgUInt8 key, tgUInt4 bytes, tgUInt4 size, tgUInt4& slot, tgUInt4& step)
{
    tgUInt4 h1, h2;
    tgBaseHashTbl::hashBytes(key, bytes, h1, h2);
    tgSTPHashPolicy::endHash(h1, h2, size, slot, step);
}

tgString tgDMNativeText(const tgScalarName& name)
{
    tgString text;
    name.get(tgDMNativeNS(), text);
    return text;
}

}  // namespace Tesselgrid_4
