// Collections and iterators of constraints: all constraints of a database
// (or those of one definition), and the constraints reached from a
// constraint group, through its nested groups and through the headers that
// stand for groups of other databases, depth first in member order. A
// constraint reached through several members is reached once per member;
// a group already being walked on the current path is not entered again,
// so that groups that hold themselves (possible across databases) end.
#pragma once

#include "tgCollection.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgConstraint;
class tgConstraintDef;
class tgConstraintGroup;
class tgConstraintGroupMemTbl;
class tgConstraintGroupTbl;
class tgConstraintTbl;
class tgObject;

// The constraint table of the last member table a walk stepped in (a
// member table's database has one constraint table at most).
struct tgConstraintTblCache {
    tgConstraintTbl* of(const tgConstraintGroupMemTbl* memTbl);

    const tgConstraintGroupMemTbl* memTbl = nullptr;
    tgConstraintTbl* tbl = nullptr;
};

// The constraints of one database's constraint table.
class tgConstraintCollection {
public:
    // Every constraint of the object's database.
    explicit tgConstraintCollection(const tgObject* object);
    // Those of a definition entry of the database's definition table.
    tgConstraintCollection(const tgObject* object, tgUInt4 defIndex);

    tgConstraintTbl* getTbl() const { return tbl; }
    // Bits 0-30: all constraints; bit 31: the option of the table's hooks.
    tgUInt4 getIterAll() const { return iterAll; }
    tgUInt4 getDefIndex() const { return defIndex; }

    tgUInt4 getCount() const;
    bool isEmpty() const;
    // Base error 96 for a handle that is no constraint.
    bool includes(const tgConstraint* constraint) const;

private:
    tgConstraintTbl* tbl;
    tgUInt4 iterAll;
    tgUInt4 defIndex;
};

// The constraints reached from a group, maybe of one definition, maybe hard
// ones only.
class tgConstraintInGroupCollection {
public:
    // Base errors 110 (group), 90 (definition; may be null).
    tgConstraintInGroupCollection(const tgConstraintGroup* group, const tgConstraintDef* def, int hardOnly);
    tgConstraintInGroupCollection(const tgConstraintInGroupCollection&) = default;
    tgConstraintInGroupCollection& operator=(const tgConstraintInGroupCollection&) = default;
    virtual ~tgConstraintInGroupCollection();

    tgUInt4 getCount() const;
    bool isEmpty() const;
    bool includes(const tgConstraint* constraint) const;
    // The matching constraint members from firstMember on (recursively);
    // with stopAtFirst the walk ends at the first match.
    tgUInt4 traverse(const tgConstraintGroupMemTbl* memTbl, tgUInt4 firstMember, int stopAtFirst,
                     const tgConstraint* constraint) const;
    virtual bool isMatch(const tgConstraintGroupMemTbl* memTbl, tgUInt4 member,
                         const tgConstraint* constraint) const;

    tgConstraintGroupTbl* getGroupTbl() const { return groupTbl; }
    tgUInt4 getGroupIndex() const { return group; }
    tgUInt4 getDefFilter() const { return defFilter; }
    int getHardOnly() const { return hardOnly; }

private:
    struct PathEntry;
    tgUInt4 walk(tgConstraintGroupMemTbl* memTbl, tgUInt4 first, int stopAtFirst, const tgConstraint* constraint,
                 PathEntry* path) const;
    tgConstraintGroupMemTbl* memTblOfGroup() const;

    tgConstraintGroupTbl* groupTbl;
    tgUInt4 group;
    tgUInt4 defFilter;
    int hardOnly;
};

template <>
class tgCollection<tgConstraint, tgConstraintGroup> : public tgConstraintInGroupCollection {
public:
    tgCollection(const tgConstraintGroup* group, const tgConstraintDef* def, int hardOnly)
        : tgConstraintInGroupCollection(group, def, hardOnly)
    {
    }
};

// Walks the constraints reached from a group.
class tgConstraintInGroupIter {
public:
    tgConstraintInGroupIter();
    // Does not start the walk (reset does).
    explicit tgConstraintInGroupIter(const tgConstraintInGroupCollection& c);
    tgConstraintInGroupIter(const tgConstraintInGroupIter& other);
    tgConstraintInGroupIter& operator=(const tgConstraintInGroupIter& other);
    virtual ~tgConstraintInGroupIter();

    virtual void reset();
    // The next matching constraint, null at the end.
    tgConstraint* getNextInGroup();
    // Continues the walk with member k of the top level.
    void findNext(tgUInt4 k);
    // Both stacks take capacity entries, keeping those below the depth.
    void resize(tgUInt4 capacity);
    virtual bool isMatch(const tgConstraintGroupMemTbl* memTbl, tgUInt4 member) const;

    tgUInt4 getCapacity() const { return capacity; }
    tgUInt4 getDepth() const { return depth; }
    tgUInt4 getCurrent() const { return current; }

protected:
    tgConstraintGroupTbl* groupTbl;
    tgUInt4 group;
    tgUInt4 defFilter;
    int hardOnly;

private:
    // Whether the group (member table, group index) is walked at a level
    // below the top.
    bool onPath(const tgConstraintGroupMemTbl* memTbl, tgUInt4 g) const;
    void push(tgUInt4 k, tgConstraintGroupMemTbl* memTbl, tgUInt4 g);
    void copyFrom(const tgConstraintInGroupIter& other);

    tgConstraintGroupMemTbl** memTbls;
    tgUInt4* indexes;
    // The group walked at each level.
    tgUInt4* groups;
    tgUInt4 capacity;
    tgUInt4 depth;
    tgUInt4 current;
    mutable tgConstraintTblCache tbls;
};

template <>
class tgIter<tgConstraint> : public tgConstraintInGroupIter {
public:
    // Every constraint of a table collection, or those of its definition.
    explicit tgIter(const tgConstraintCollection& c);
    // The constraints reached from a group (reset at once).
    explicit tgIter(const tgCollection<tgConstraint, tgConstraintGroup>& c);
    tgIter(const tgIter& other) = default;
    tgIter& operator=(const tgIter& other) = default;
    ~tgIter() override;

    tgConstraint* getNext();
    void reset() override;

private:
    void start();

    tgConstraintTbl* tbl = nullptr;
    // 0 all constraints of the table, 1 those of a definition, 2 a group.
    tgUInt4 mode;
    tgUInt4 index = tgNullIndex;
    tgUInt4 defIndex = tgNullIndex;
    tgUInt4 option = 0;
    tgUInt4 state1 = 0;
    void* state2 = nullptr;
};

}  // namespace Tesselgrid_4
