// Groups: named sets of objects of one database. A group has a type
// (collection or set), a rule that decides when member removal destroys it,
// an ordered flag, a unique-name flag, a definition and an ordered list of
// members (tgGroupMember.h); a set group may have a leader, its first
// member. Everything lives in the database's group table (tgGroupTbl.h).
#pragma once

#include "tgCollection.h"
#include "tgDomain.h"
#include "tgObject.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgGroup;
class tgGroupDef;
class tgGroupMember;
class tgGroupTbl;

template <>
class tgIter<tgGroupMember>;

enum tgGroupTypeEnum { tgcCollectionGroupType = 0, tgcSetGroupType = 1 };

enum tgGroupDeleteWhenEnum { tgcNeverGroupDeleteWhen = 0, tgcOnFirstGroupDeleteWhen = 1, tgcOnLastGroupDeleteWhen = 2 };

// Modification kinds told to group observers; 0 and 1 name undo records.
enum tgGroupModTypeEnum : int {
    tgcCreateGroupModType = 0,
    tgcDestroyGroupModType = 1,
    tgcSetNameGroupModType = 2,
    tgcSetGroupTypeGroupModType = 3,
    tgcSetDeleteWhenGroupModType = 4,
    tgcSetUniqueNameGroupModType = 5,
    tgcSetOrderedGroupModType = 6
};

class tgGroupType {
public:
    tgGroupType(tgGroupTypeEnum v = tgcCollectionGroupType) : value(v) {}
    // Base error 19 for a name not in the table (case matters).
    explicit tgGroupType(const tgString& name);
    operator tgGroupTypeEnum() const { return value; }
    const tgString& getName() const;

private:
    tgGroupTypeEnum value;
};

class tgGroupDeleteWhen {
public:
    tgGroupDeleteWhen(tgGroupDeleteWhenEnum v = tgcNeverGroupDeleteWhen) : value(v) {}
    // Base error 20 for a name not in the table (case matters).
    explicit tgGroupDeleteWhen(const tgString& name);
    operator tgGroupDeleteWhenEnum() const { return value; }
    const tgString& getName() const;

private:
    tgGroupDeleteWhenEnum value;
};

class tgGroupV : public tgObjectV {
public:
    tgType getType() const override { return tgType(tgcGroupType); }
    tgDomain getDomain(const tgObject* obj) const override;
    bool isGroup() const override { return true; }
};

class tgGroup : public tgObject {
public:
    // Base errors 137 (owner not a database object), 12, 26, 194, 228.
    static tgGroup* create(tgObject* owner, const tgString& name, tgDomain domain, tgGroupDef* def, tgGroupType type,
                           int uniqueName, int ordered, tgGroupDeleteWhen deleteWhen);
    static tgGroup* create(tgObject* owner, const tgString& name, tgDomain domain, tgGroupType type, int uniqueName,
                           int ordered, tgGroupDeleteWhen deleteWhen);
    static tgGroup* create(tgObject* owner, const tgString& name, tgGroupType type, int uniqueName, int ordered,
                           tgGroupDeleteWhen deleteWhen);
    static tgGroup* create(tgObject* owner, const tgString& name, tgGroupDef* def, tgGroupType type, int uniqueName,
                           int ordered, tgGroupDeleteWhen deleteWhen);

    void destroy();
    void getName(tgString& name) const;
    void setName(const tgString& name);
    tgDomain getGroupDomain() const;
    tgGroupType getGroupType() const;
    tgGroupDeleteWhen getDeleteWhen() const;
    bool isOrdered() const;
    bool isUniqueName() const;
    void setGroupType(tgGroupType type);
    void setDeleteWhen(tgGroupDeleteWhen deleteWhen);
    void setOrdered(int ordered);
    void setUniqueName(int uniqueName);
    tgGroupMember* getLeader();
    void setLeader(tgGroupMember* member);
    bool isEmpty() const;
    tgGroupDef* getDef() const;
    tgObject* getOwner();
    // The members in member order.
    tgCollection<tgGroupMember, tgGroup> getMembers() const;

    tgGroupTbl* getGroupTbl() const;
    // Base error 21 unless the handle is a live group.
    void checkHandle() const;
};

}  // namespace Tesselgrid_4
