// Group members: one membership of one object in one group. The member
// table (tgGroupMemTbl.h) keeps each group's member list, each object's
// chain of memberships and, for set groups, an index that refuses a second
// membership of the same object.
#pragma once

#include "tgCollection.h"
#include "tgObject.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgGroup;
class tgGroupMemTbl;

// Modification kinds told to member observers; 0, 1 and 13 name undo
// records only.
enum tgGroupMemberModTypeEnum : int {
    tgcCreateGroupMemberModType = 0,
    tgcDestroyGroupMemberModType = 1,
    tgcSetLeaderGroupMemberModType = 10,
    tgcMoveAfterGroupMemberModType = 11,
    tgcMoveToFirstGroupMemberModType = 12,
    tgcMoveMemsGroupMemberModType = 13
};

class tgGroupMemV : public tgObjectV {
public:
    tgType getType() const override { return tgType(tgcGroupMemberType); }
    bool isGroupMember() const override { return true; }
};

class tgGroupMember : public tgObject {
public:
    // Adds object to group (as its leader when leader is non-zero); the
    // checks and their base errors are listed with the table's create.
    static tgGroupMember* create(tgGroup* group, tgObject* object, int leader);
    // Removes the membership and applies the group's delete-when rule.
    void destroy();
    void moveAfter(tgGroupMember* other);
    void moveToFirst();
    bool isLeader() const;
    tgGroup* getGroup() const;
    tgObject* getObject() const;

    tgGroupMemTbl* getMemTbl() const;
    // Base error 31 unless the handle is a live membership.
    void checkHandle() const;
};

}  // namespace Tesselgrid_4
