// Constraint definitions: kinds of rule (for example "minWidth" or
// "validRoutingLayers") with the value types a constraint of the kind may
// carry, the object types it may be placed on and the database types it may
// live in. Definitions are session objects; their handles are entries of the
// session's definition table. Four sub-types: simple (no layer), layer,
// layer pair (with a symmetric flag) and layer array (with a number of
// layers). The built-in ones are found by type, all of them by name.
#pragma once

#include "tgConstraintDefType.h"
#include "tgSession.h"
#include "tgSubset.h"
#include "tgType.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgBaseConstraintDefTbl;
class tgString;

class tgConstraintDef : public tgSessionObject {
public:
    // The session definition of that name, of any sub-type, or null.
    static tgConstraintDef* find(const tgString& name);

    void getName(tgString& name) const;
    // The lists in stored order; an absent list gives an empty subset.
    void getValueTypes(tgSubset<tgType>& types) const;
    void getObjectTypes(tgSubset<tgType>& types) const;
    void getDatabaseTypes(tgSubset<tgDBType>& types) const;
    // Extend the lists (sorted, without repeats); built-ins too.
    void addObjectTypes(tgSubset<tgType>& types);
    void addDBTypes(tgSubset<tgDBType>& types);
    bool isBuiltIn() const;
    // Destroys an application definition: base errors 90 (not a
    // definition), 83 (built in), 92 (some database holds it), 225 (an open
    // database records undo); nothing changes then.
    void destroy();
    // Drops the entry of the object's database that stands for this
    // definition (base error 92 while constraints use it); nothing when that
    // database holds none.
    void remove(tgObject* object);

    // The table the handle belongs to.
    tgBaseConstraintDefTbl* getDefTbl() const;
    // Base error 90 unless the handle is a live definition.
    void checkHandle() const;
};

class tgSimpleConstraintDef : public tgConstraintDef {
public:
    // The built-in definition of a type (base error 209 for a value beyond
    // the enumeration); null for a type not registered at the
    // application's data-model revision.
    static tgSimpleConstraintDef* get(tgSimpleConstraintType type);
    // An application definition: base errors 91 (the name is taken) and 102
    // (a value type that is not a value kind).
    static tgSimpleConstraintDef* create(const tgString& name, const tgSubset<tgType>& valueTypes,
                                         const tgSubset<tgType>& objectTypes, const tgSubset<tgDBType>& dbTypes);
};

class tgLayerConstraintDef : public tgConstraintDef {
public:
    static tgLayerConstraintDef* get(tgLayerConstraintType type);
    static tgLayerConstraintDef* create(const tgString& name, const tgSubset<tgType>& valueTypes,
                                        const tgSubset<tgType>& objectTypes, const tgSubset<tgDBType>& dbTypes);
};

class tgLayerPairConstraintDef : public tgConstraintDef {
public:
    static tgLayerPairConstraintDef* get(tgLayerPairConstraintType type);
    static tgLayerPairConstraintDef* create(const tgString& name, const tgSubset<tgType>& valueTypes,
                                            const tgSubset<tgType>& objectTypes, const tgSubset<tgDBType>& dbTypes,
                                            int symmetric);
    bool isSymmetric() const;
};

class tgLayerArrayConstraintDef : public tgConstraintDef {
public:
    static tgLayerArrayConstraintDef* get(tgLayerArrayConstraintType type);
    static tgLayerArrayConstraintDef* create(const tgString& name, const tgSubset<tgType>& valueTypes,
                                             const tgSubset<tgType>& objectTypes, const tgSubset<tgDBType>& dbTypes,
                                             unsigned int numLayers);
    unsigned int getNumLayers() const;
};

// Behaviour of the four definition kinds.
class tgConstraintDefV : public tgSessionObjectV {};

class tgSimpleConstraintDefV : public tgConstraintDefV {
public:
    tgType getType() const override { return tgType(tgcSimpleConstraintDefType); }
};
class tgLayerConstraintDefV : public tgConstraintDefV {
public:
    tgType getType() const override { return tgType(tgcLayerConstraintDefType); }
};
class tgLayerPairConstraintDefV : public tgConstraintDefV {
public:
    tgType getType() const override { return tgType(tgcLayerPairConstraintDefType); }
};
class tgLayerArrayConstraintDefV : public tgConstraintDefV {
public:
    tgType getType() const override { return tgType(tgcLayerArrayConstraintDefType); }
};

}  // namespace Tesselgrid_4
