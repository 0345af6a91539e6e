// Constraint group headers: a database never stores a reference into
// another database's tables, so a member that nests a group of another
// database refers to a header naming that group. A header is bound on use:
// the database kind's header table looks the name up in the databases it
// takes groups from and remembers the group's table and index until it is
// unbound. Headers live as long as members refer to them.
#pragma once

#include "tgCollection.h"
#include "tgDataTbl.h"
#include "tgFileItems.h"
#include "tgIndexMemTbl.h"
#include "tgNameRef.h"
#include "tgObject.h"
#include "tgStringMemTbl.h"
#include "tgTypes.h"
#include "tgVarMemTbl.h"

namespace Tesselgrid_4 {

class tgConstraintGroup;
class tgConstraintGroupMem;
class tgConstraintGroupMemTbl;
class tgConstraintGroupHeaderTbl;
class tgConstraintGroupTbl;
class tgString;

// The handle of a header (object type 217).
class tgConstraintGroupHeader : public tgObject {
public:
    // The header of that name in the database, or null (base errors 137
    // and 12 for a handle that is not a live database).
    static tgConstraintGroupHeader* find(const tgObject* database, const tgString& name);

    // The group the header stands for, bound first when unbound; null when
    // it cannot be bound.
    tgConstraintGroup* getConstraintGroup() const;
    void getName(tgString& name) const;
    bool isBound() const;
    // The members that refer to the header, in member-table index order.
    tgCollection<tgConstraintGroupMem, tgConstraintGroupHeader> getConstraintGroupMems() const;

    tgConstraintGroupHeaderTbl* getHeaderTbl() const;
};

class tgConstraintGroupHeaderV : public tgObjectV {
public:
    tgType getType() const override { return tgType(tgcConstraintGroupHeaderType); }
    bool isConstraintGroupHeader() const override { return true; }
};

class tgConstraintGroupHeaderTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 headerDataType = 11;
    static constexpr tgUInt8 tocID = tgTableItem::constraintGroupHeaderTbl;
    // Set and read only by the technology kind: the header stands for a
    // built-in group of a referenced technology database.
    static constexpr tgUInt2 builtInRefFlag = 0x0001;

    explicit tgConstraintGroupHeaderTbl(tgDatabase* db);
    ~tgConstraintGroupHeaderTbl() override;

    // The table of a database: made when missing (get), or only when it is
    // loaded or in the file (find).
    static tgConstraintGroupHeaderTbl* get(tgDatabase* db);
    static tgConstraintGroupHeaderTbl* find(tgDatabase* db);

    // ---- columns
    tgUInt4 getBoundGroup(tgUInt4 h) const { return boundGroup.get(h); }
    tgConstraintGroupTbl* getBoundTbl(tgUInt4 h) const { return h < boundTbl.getValues().getSize() ? boundTbl[h] : nullptr; }
    tgUInt4 getMemberCount(tgUInt4 h) const { return memberCount.get(h); }
    tgUInt8 getNameRef(tgUInt4 h) const { return nameCol.get(h); }
    void getName(tgUInt4 h, tgString& name) const;
    bool isBound(tgUInt4 h) const { return getBoundGroup(h) != tgNullIndex && getBoundTbl(h) != nullptr; }

    // A new header named by a reference of this database's string table,
    // bound at once when the kind can bind it.
    tgUInt4 create(tgStringRef name);
    // The live header of that name, or none.
    virtual tgUInt4 find(const tgString& name) const;

    void bindRaw(tgUInt4 h, tgUInt4 group, tgConstraintGroupTbl* groups);
    void unbind(tgUInt4 h);
    void bindAll();
    void unbindAll();
    // Unbinds a header whose group went away (its database was closed, the
    // group was destroyed or renamed), so that the next use binds again.
    void dropStaleBinding(tgUInt4 h);

    void addConstraintGroupMem(tgUInt4 h, tgUInt4 member);
    // Destroys the header when its last member goes.
    void removeConstraintGroupMem(tgUInt4 h, tgUInt4 member);
    tgUInt4 getFirstConstraintGroupMem(tgUInt4 h) const;

    // What each database kind supplies. bind: find the group by the
    // header's name in the databases the kind takes groups from and
    // bindRaw it (the generic table knows no such databases). getMemTbl:
    // the member table of the bound group's database (bound first), null
    // when unbound. getConstraintGroupFirstMem: the bound group's first
    // member, none when unbound.
    virtual void bind(tgUInt4 h);
    virtual tgConstraintGroupMemTbl* getMemTbl(tgUInt4 h);
    virtual tgUInt4 getConstraintGroupFirstMem(tgUInt4 h);

    // ---- collections of a header's members
    tgUInt4 getCollCount(const tgBaseCollection& c) const override;
    bool isCollEmpty(const tgBaseCollection& c) const override;
    bool collIncludes(const tgBaseCollection& c, const tgObject* obj) const override;
    void getIterFirst(tgBaseIter& it) const override;

    void destroy(tgUInt4 h) override;
    void postRead() override;
    // Headers are made again by the members' undo replay.
    void restoreUndo(tgUInt4, tgUInt4, tgUndoMgr*) override {}
    tgUInt8 calcVMSize() const override;

protected:
    tgIndexMemTbl boundGroup;
    tgStringMemTbl nameCol;
    tgIndexMemTbl memberCount;
    tgVarMemTbl<tgConstraintGroupTbl*> boundTbl;
};

}  // namespace Tesselgrid_4
