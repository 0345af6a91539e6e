#include "tgHierGroupDef.h"

#include <vector>

#include "tgString.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

tgHierGroupDef* tgHierGroupDef::create(const tgString& name, const tgManagedTypeArray& validTypes,
                                       const tgSubset<tgDBType>& validDatabases)
{
    return create(name, validTypes, validDatabases, tgGroupDefArray(), 1);
}

tgHierGroupDef* tgHierGroupDef::create(const tgString& name, const tgManagedTypeArray& validTypes,
                                       const tgSubset<tgDBType>& validDatabases,
                                       const tgGroupDefArray& validGroupDefs, int recursive)
{
    tgGroupDefTbl* t = tgGroupDefTbl::get();
    t->validateNewName(name);
    // Groups must be able to join: the group type keeps the list ascending.
    tgManagedTypeArray types;
    bool hasGroup = false;
    for (tgUInt4 k = 0; k < validTypes.getNumElements(); k++) {
        types.append(validTypes[k]);
        hasGroup = hasGroup || validTypes[k] == tgManagedType(tgcGroupType);
    }
    if (!hasGroup)
        types.add(tgManagedType(tgcGroupType));
    std::vector<tgUInt4> dbs;
    for (tgUInt4 k = 0; k < validDatabases.getNumElements(); k++)
        dbs.push_back(static_cast<tgDBTypeEnum>(validDatabases[k]));
    std::vector<tgUInt4> subDefs;
    for (tgUInt4 k = 0; k < validGroupDefs.getNumElements(); k++)
        subDefs.push_back(validGroupDefs[k]->getIndex());
    const tgStringRef ref = t->getDatabase()->createStringTbl()->add(name);
    const tgUInt4 i = t->create(tgcHierGroupDefSubType, ref, types.getElements(), types.getNumElements(), dbs.data(),
                                tgUInt4(dbs.size()), 0, subDefs.data(), tgUInt4(subDefs.size()), recursive ? 1 : 0);
    return static_cast<tgHierGroupDef*>(t->getObject(i));
}

bool tgHierGroupDef::isRecursive() const { return getGroupDefTbl()->isRecursive(getIndex()); }

void tgHierGroupDef::getValidGroupTypes(tgGroupDefArray& defs) const
{
    tgGroupDefTbl* t = getGroupDefTbl();
    tgArray<tgUInt4> list;
    tgGroupDefRows::getList(t, getIndex(), list);
    defs.setNumElements(0);
    for (tgUInt4 k = 0; k < list.getNumElements(); k++)
        defs.append(static_cast<tgGroupDef*>(t->getObject(list[k])));
}

}  // namespace Tesselgrid_4
