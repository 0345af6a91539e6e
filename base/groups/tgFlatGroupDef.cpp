#include "tgFlatGroupDef.h"

#include <vector>

#include "tgBaseMsgs.h"
#include "tgException.h"
#include "tgString.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

tgFlatGroupDef* tgFlatGroupDef::create(const tgString& name, const tgManagedTypeArray& validTypes,
                                       const tgSubset<tgDBType>& validDatabases)
{
    tgGroupDefTbl* t = tgGroupDefTbl::get();
    t->validateNewName(name);
    const tgManagedType group(tgcGroupType);
    for (tgUInt4 k = 0; k < validTypes.getNumElements(); k++)
        if (validTypes[k] == group)
            throw tgError(tgcInvalidMangedTypeForFlatGroupDef, (const char*)tgType(tgcGroupType).getName());
    std::vector<tgUInt4> dbs;
    for (tgUInt4 k = 0; k < validDatabases.getNumElements(); k++)
        dbs.push_back(static_cast<tgDBTypeEnum>(validDatabases[k]));
    const tgStringRef ref = t->getDatabase()->createStringTbl()->add(name);
    const tgUInt4 i = t->create(tgcFlatGroupDefSubType, ref, validTypes.getElements(), validTypes.getNumElements(),
                                dbs.data(), tgUInt4(dbs.size()), 0);
    return static_cast<tgFlatGroupDef*>(t->getObject(i));
}

}  // namespace Tesselgrid_4
