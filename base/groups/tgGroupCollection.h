// Collections and iterators of groups and memberships: the groups of a
// database (all, by name, or of one definition, filtered by domain), the
// groups an object belongs to, the members of a group, an object's
// memberships or leader memberships, and the followers of the groups an
// object leads. They read the tables at each call and hold no copies.
//
// Domain masks have bit (1 << d) for each admitted domain d (1 none,
// 2 block, 4 occurrence, 8 module), in scans and name look-ups alike;
// bit 0x100 marks a collection of one definition.
#pragma once

#include "tgCollection.h"
#include "tgDomain.h"
#include "tgGroup.h"
#include "tgGroupMember.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgGroupMemTbl;
class tgGroupTbl;

class tgGroupCollection {
public:
    static constexpr tgUInt4 byDefMask = 0x100;
    // Groups of the owner's database whose domain bit is in mask; with a
    // name (not all ones), the groups of that name in the mask's domain.
    tgGroupCollection(const tgObject* owner, unsigned mask, tgUInt8 name);
    // Groups of session definition def (callers set bit 0x100 in mask).
    tgGroupCollection(const tgObject* owner, unsigned mask, unsigned definition);
    tgUInt4 getCount() const;
    bool isEmpty() const;
    bool includes(const tgGroup* group) const;

    tgGroupTbl* getTbl() const { return tbl; }
    tgUInt4 getMask() const { return mask; }
    tgUInt8 getName() const { return name; }
    tgUInt4 getDefinition() const { return definition; }

private:
    tgGroupTbl* tbl;
    tgUInt4 mask;
    tgUInt8 name;
    tgUInt4 definition;
};

template <>
class tgCollection<tgGroup, tgObject> {
public:
    // Base error 23 for a database object.
    explicit tgCollection(const tgObject* object);
    tgUInt4 getCount() const;
    bool isEmpty() const;
    bool includes(const tgGroup* group) const;

    tgGroupTbl* getTbl() const { return tbl; }
    tgUInt4 getObjectTable() const { return objectTable; }
    tgUInt4 getObject() const { return object; }
    tgDomain getDomain() const { return domain; }

private:
    tgGroupTbl* tbl;
    tgUInt4 objectTable;
    tgUInt4 object;
    tgDomain domain;
};

template <>
class tgIter<tgGroup> {
public:
    explicit tgIter(const tgGroupCollection& c);
    explicit tgIter(const tgCollection<tgGroup, tgObject>& c);
    tgGroup* getNext();
    void reset();

private:
    tgUInt4 advance(tgUInt4 g) const;

    tgGroupTbl* tbl;
    tgGroupMemTbl* memTbl;
    tgUInt4 kind;
    tgUInt8 name;
    tgUInt4 definition;
    tgUInt4 mask;
    tgUInt4 object;
    tgUInt4 objectTable;
    tgDomain domain;
    tgUInt4 position;
};

template <>
class tgCollection<tgGroupMember, tgObject> {
public:
    // Base error 23 for a database object.
    tgCollection(const tgObject* object, unsigned leadersOnly);
    tgUInt4 getCount() const;
    bool isEmpty() const;
    bool includes(const tgGroupMember* member) const;

    tgGroupMemTbl* getTbl() const { return tbl; }
    bool isLeadersOnly() const { return leadersOnly; }
    tgUInt4 getObjectTable() const { return objectTable; }
    tgUInt4 getObject() const { return object; }
    tgDomain getDomain() const { return domain; }

private:
    tgGroupMemTbl* tbl;
    bool leadersOnly;
    tgUInt4 objectTable;
    tgUInt4 object;
    tgDomain domain;
};

template <>
class tgIter<tgGroupMember> {
public:
    explicit tgIter(const tgCollection<tgGroupMember, tgGroup>& c);
    explicit tgIter(const tgCollection<tgGroupMember, tgObject>& c);
    tgGroupMember* getNext();
    void reset();

private:
    tgGroupMemTbl* tbl;
    tgUInt4 kind;
    tgUInt4 group;
    tgUInt4 object;
    tgUInt4 objectTable;
    tgDomain domain;
    bool leadersOnly;
    tgUInt4 position;
};

// Followers of every group that an object leads, as plain indices.
class tgGroupObjFollowerIter {
public:
    tgGroupObjFollowerIter(tgDatabase* db, unsigned object, unsigned objectTable, tgDomain domain);
    void reset();
    bool getNext(unsigned& object, unsigned& objectTable);
    bool getNext(unsigned& object, unsigned& objectTable, unsigned& member);

private:
    void skipEmpty();

    tgGroupMemTbl* tbl;
    tgUInt4 object;
    tgUInt4 objectTable;
    tgDomain domain;
    tgUInt4 leader;
    tgUInt4 follower;
};

}  // namespace Tesselgrid_4
