// Simple constraints: constraints whose definition is a simple constraint
// definition, a rule with a value that applies to no particular layer.
// Everything they carry is held by the constraint table; their sub-table
// holds one row per simple constraint and nothing else.
#pragma once

#include "tgConstraint.h"
#include "tgConstraintColl.h"

namespace Tesselgrid_4 {

class tgConstraintGroup;
class tgSimpleConstraintDef;

class tgSimpleConstraint : public tgConstraint {
public:
    // An unnamed / named simple constraint in the value's database (base
    // errors 102, 100, 90, 93, 94, 85, 86, 89 and, named, 97); params may
    // be null.
    static tgSimpleConstraint* create(const tgSimpleConstraintDef* def, tgValue* value, int isHard,
                                      const tgConstraintParamArray* params);
    static tgSimpleConstraint* create(const tgSimpleConstraintDef* def, const tgString& name, tgValue* value,
                                      int isHard, const tgConstraintParamArray* params);
    // The first constraint of def in the group and the groups it holds (base
    // errors 110, 90); null when none.
    static tgSimpleConstraint* find(const tgConstraintGroup* group, const tgSimpleConstraintDef* def, int hardOnly);
    static tgCollection<tgSimpleConstraint, tgConstraintGroup> getConstraints(const tgConstraintGroup* group,
                                                                               const tgSimpleConstraintDef* def);
};

class tgSimpleConstraintV : public tgConstraintKindV<tgcSimpleConstraintType> {};

class tgSimpleConstraintTbl : public tgConstraintSubTbl {
public:
    static constexpr tgUInt8 subTblID = 517;

    tgSimpleConstraintTbl() : tgConstraintSubTbl(subTblID, nullptr, 0) {}
    ~tgSimpleConstraintTbl() override;

    tgConstraintTbl* getConstraintTbl() const { return static_cast<tgConstraintTbl*>(getOwner()); }

    // Base error 85 for an element that is no constraint parameter.
    tgUInt4 create(tgUInt4 valueIndex, tgUInt4 defIndex, tgStringNameRef name, int isHard,
                   const tgConstraintParamArray* params);
    tgUInt4 create(tgUInt4 valueIndex, tgUInt4 defIndex, tgStringNameRef name, int isHard, tgUInt4 numParams,
                   const tgUInt4* paramIndexes);

    // The constraint table records everything a simple constraint has.
    void saveUndo(tgUInt4, tgUInt4, tgUndoData*) override {}
    void restoreUndo(tgUInt4 index, tgUInt4 kind, tgUndoMgr* mgr) override;
};

template <>
class tgCollection<tgSimpleConstraint, tgConstraintGroup> : public tgConstraintInGroupCollection {
public:
    tgCollection(const tgConstraintGroup* group, const tgConstraintDef* def, int hardOnly)
        : tgConstraintInGroupCollection(group, def, hardOnly)
    {
    }
};

template <>
class tgIter<tgSimpleConstraint> : public tgConstraintInGroupIter {
public:
    explicit tgIter(const tgCollection<tgSimpleConstraint, tgConstraintGroup>& c) : tgConstraintInGroupIter(c)
    {
        reset();
    }
    tgSimpleConstraint* getNext() { return static_cast<tgSimpleConstraint*>(getNextInGroup()); }
};

}  // namespace Tesselgrid_4
