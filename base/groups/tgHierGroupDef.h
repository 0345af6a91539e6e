// Hierarchical group definitions: groups made under them may hold other
// groups, restricted to the listed sub-group definitions (all when the list
// is empty) and, when recursive, to groups of the same definition.
#pragma once

#include "tgArray.h"
#include "tgGroupDef.h"
#include "tgSubset.h"

namespace Tesselgrid_4 {

class tgString;

class tgGroupDefArray : public tgArray<tgGroupDef*> {};

class tgHierGroupDef : public tgGroupDef {
public:
    // A new user definition in the session; the group type is added to the
    // member types when missing. Base error 195 when the name is taken. The
    // short form is recursive with an empty list.
    static tgHierGroupDef* create(const tgString& name, const tgManagedTypeArray& validTypes,
                                  const tgSubset<tgDBType>& validDatabases);
    static tgHierGroupDef* create(const tgString& name, const tgManagedTypeArray& validTypes,
                                  const tgSubset<tgDBType>& validDatabases, const tgGroupDefArray& validGroupDefs,
                                  int recursive);

    bool isRecursive() const;
    void getValidGroupTypes(tgGroupDefArray& defs) const;
};

}  // namespace Tesselgrid_4
