// The property table of a database (its data table 0): what every property
// has in common (name, owner, owner table, domain, kind, the chain of an
// owner's properties) and one value sub-table per kind, made on first use.
//
// The properties of one (owner, owner table, domain) form a chain through the
// next column: the head first (head flag set), then the others from the most
// recently added to the oldest. Only heads are in the look-up index; the
// last-head cache remembers the head found last (single-thread model only).
#pragma once

#include "tgDataTbl.h"
#include "tgHashTbl.h"
#include "tgIndexMemTbl.h"
#include "tgProp.h"
#include "tgStringMemTbl.h"
#include "tgSubDataTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgByteArrayTbl;
class tgDatabase;
class tgParam;
class tgParamArray;
class tgPropTbl;
class tgUndoData;
class tgUndoMgr;

// Look-up index of the chain heads, keyed by owner, owner table and domain.
// The key is mixed over all its bits, owners next to each other staying
// next to each other (tgKeyMix::mixRow); the index is sized for the heads
// it is built with.
class __attribute__((visibility("default"))) tgPropHashTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    tgPropHashTbl(const tgPropTbl& tbl, tgUInt4 n) : tgHashTbl(n), tbl(tbl) {}
    ~tgPropHashTbl() override;
    void hash(tgUInt4 prop, tgUInt4& slot, tgUInt4& step) const override;
    bool compare(tgUInt4 prop, const void* key) const override;
    tgUInt4 find(tgUInt4 owner, tgUInt4 ownerTbl, tgUInt4 domain) const;
    // Whether head p has this key.
    bool hasKey(tgUInt4 p, tgUInt4 owner, tgUInt4 ownerTbl, tgUInt4 domain) const;
    // Removes prop; the index shrinks back to 32 slots when it empties.
    void removeHead(tgUInt4 prop);

    // Adds prop, a head not in the index, with its key: the build of the
    // index from the table, which sized the index to hold every head.
    void addNew(tgUInt4 prop, tgUInt4 owner, tgUInt4 ownerTbl, tgUInt4 domain)
    {
        tgUInt4 slot, step;
        hashKey(owner, ownerTbl, domain, size, slot, step);
        Probe pr(slot, step, size);
        while (slots[pr.slot] != tgHashMarks<tgUInt4>::empty())
            pr.next();
        slots[pr.slot] = prop;
        count++;
    }

    // Start slot and probe step of a key in an index of size slots.
    static void hashKey(tgUInt4 owner, tgUInt4 ownerTbl, tgUInt4 domain, tgUInt4 size, tgUInt4& slot, tgUInt4& step)
    {
        tgUInt4 h1, h2;
        tgKeyMix::mixRow(owner, (tgUInt8(ownerTbl) << 2) | domain, h1, h2);
        tgSTPHashPolicy::endHash(h1, h2, size, slot, step);
    }

private:
    const tgPropTbl& tbl;
};

// Base of the thirteen value sub-tables.
class __attribute__((visibility("default"))) tgPropSubTbl : public tgSubDataTbl {
public:
    tgPropSubTbl(tgUInt8 id, tgIndexBaseMemTbl* freeList, tgUInt4 numMemTbls)
        : tgSubDataTbl(freeList, numMemTbls, id)
    {
    }
    tgPropSubTbl(tgUInt8 id, tgLongIndexBaseMemTbl* freeList, tgUInt4 numMemTbls)
        : tgSubDataTbl(freeList, numMemTbls, id)
    {
    }

    // The value as text.
    virtual void getValue(tgUInt4 prop, tgString& text) const = 0;
    // A property of the same kind and value in target, with the given owner,
    // domain and name reference (of target's database); its index.
    virtual tgUInt4 copyTo(tgUInt4 prop, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt8 name,
                           tgPropTbl* target) = 0;
    // Appends the kind's part of an undo record / replays it.
    virtual void saveUndo(tgUInt4 prop, tgUInt4 modType, tgUndoData* data) = 0;
    virtual void restoreUndo(tgUInt4 prop, tgUInt4 modType, tgUndoMgr* mgr) = 0;
    // Kinds with a parameter form: a new property holding the parameter's
    // name and value, and the parameter's value stored into prop when it
    // differs. The other kinds refuse (base error 133) and change nothing.
    virtual tgUInt4 createFromParam(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, const tgParam& param,
                                    int undo);
    virtual void updateFromParam(tgUInt4 prop, const tgParam& param, int undo);
    // Sets param's kind and value from prop; the other kinds leave it.
    virtual void getParam(tgUInt4 prop, tgParam& param) const;

    tgPropTbl* getPropTbl() const;
    // The value row of a property.
    tgUInt4 getRow(tgUInt4 prop) const;

protected:
    // compress() of a kind whose values sit in a column of variable-size
    // runs (bytes): compacts that column too, keeping only the rows of live
    // properties of subtype; 1 when anything moved.
    int compressWithBytes(tgUInt4 subtype, tgByteArrayTbl& bytes);
};

// The common part of a destroy record after the kind: owner, owner table,
// domain and name reference.
struct tgPropUndoCommon {
    tgUInt4 owner;
    tgUInt4 ownerTbl;
    tgDomain domain;
    tgUInt8 name;
    static tgPropUndoCommon read(tgUndoMgr* mgr);
};

// Makes the value sub-table of a kind (null for an unknown subtype).
tgPropSubTbl* tgMakePropSubTbl(tgUInt4 subtype, tgDatabase* db);

class __attribute__((visibility("default"))) tgPropTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 propDataType = 0;
    static constexpr tgUInt8 tocID = 12;
    // Flag fields of the flags word.
    static constexpr tgUInt2 subTypeMask = 0x000F;
    static constexpr tgUInt2 headFlag = 0x0010;
    static constexpr tgUInt4 domainShift = 5;
    static constexpr tgUInt2 domainMask = 0x0060;
    // Item of the database object's has-properties flag; item that marks an
    // enumerated sub-table with storage.
    static constexpr tgUInt8 dbHasPropID = 772;
    static constexpr tgUInt8 enumMarkID = 787;

    explicit tgPropTbl(tgDatabase* db);
    ~tgPropTbl() override;

    // The property table of db, made (or loaded) when missing; null for a
    // database kind whose data table 0 holds something else.
    static tgPropTbl* get(tgDatabase* db);
    // The same when it is in memory or in the file; null otherwise.
    static tgPropTbl* findTbl(tgDatabase* db);

    // ---- columns
    tgUInt8 getName(tgUInt4 p) const { return nameCol.get(p); }
    tgUInt4 getOwner(tgUInt4 p) const { return ownerCol.get(p); }
    tgUInt4 getOwnerTbl(tgUInt4 p) const { return ownerTblCol.get(p); }
    tgUInt4 getNext(tgUInt4 p) const { return nextCol.get(p); }
    tgUInt4 getSubType(tgUInt4 p) const { return getFlags(p) & subTypeMask; }
    bool isHead(tgUInt4 p) const { return (getFlags(p) & headFlag) != 0; }
    tgDomain getPropDomain(tgUInt4 p) const
    {
        return tgDomain(static_cast<tgDomainEnum>((getFlags(p) & domainMask) >> domainShift));
    }
    tgUInt4 getRow(tgUInt4 p) const { return getSubIndexMemTbl().get(p); }
    void setRow(tgUInt4 p, tgUInt4 row) { getSubIndexMemTbl().set(p, row); }
    tgStringTbl* getStrings() const;
    // The sub-table of a kind, made when missing.
    tgPropSubTbl* getPropSubTbl(tgUInt4 subtype);

    // ---- chains and look-up
    tgUInt4 findFirst(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain);
    tgUInt4 find(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt8 name, int searchOtherDomains);
    tgUInt4 find(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, const tgString& name, int searchOtherDomains);
    // Enters name into the string table; base error 17 when the owner has a
    // property of that name in domain.
    tgUInt8 validate(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, const tgString& name);
    void initHashTbl();
    const tgPropHashTbl* getHashTbl() const { return hashTbl; }
    tgUInt4 getLastHead() const { return lastHead; }
    // Drops the look-up index (rebuilt from the head flags by the next
    // look-up, at once under the threaded models) and empties the cache;
    // after anything that renumbers owners, owner tables or properties.
    void resetLookup();

    // ---- the create, modify and destroy protocol
    // Begin-create for the owner; returns the time stamp the end-create uses.
    tgUInt4 beginCreate(tgUInt4 owner, tgUInt4 ownerTbl);
    void endCreate(tgUInt4 prop, tgUInt4 timeStamp);
    tgUInt4 preCreate(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt8 name, tgPropSubTypeEnum subtype);
    void postCreate(tgUInt4 prop, int undo);
    void preModify(tgUInt4 prop, tgPropModTypeEnum modType, int undo);
    void postModify(tgUInt4 prop, tgPropModTypeEnum modType);
    void setName(tgUInt4 prop, tgUInt8 name);
    void addToOwner(tgUInt4 prop, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain);
    void removeFromOwner(tgUInt4 prop);
    void destroy(tgUInt4 prop, int undo);
    void destroy(tgUInt4 prop) override { destroy(prop, 1); }
    // Every property of an owner in a domain.
    void destroy(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain);
    void setOwners(tgUInt4 ownerTbl, tgUInt4 owner);

    void saveUndo(tgUInt4 prop, tgUInt4 modType);

    // Copy and move. A copy takes the value and, below it, copies of the
    // properties the source holds; into another database names and texts
    // are translated. Copying or moving a property onto itself or below
    // itself is base error 232.
    tgUInt4 copyTo(tgUInt4 prop, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgPropTbl* target);
    // Every property of an owner (no name check).
    void copyTo(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt4 newOwner, tgUInt4 newOwnerTbl,
                tgDomain newDomain, tgPropTbl* target);
    // Within one table the property itself moves (its members follow into
    // the new domain); into another table it is copied and destroyed.
    tgUInt4 moveTo(tgUInt4 prop, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgPropTbl* target);
    // Moves the module-domain properties of fromOwner to toOwner, without
    // notifications; a property whose name toOwner already has stays.
    void moveAll(tgUInt4 fromOwner, tgUInt4 toOwner, tgUInt4 ownerTbl, tgDomain domain);
    // Each parameter updates the owner's property of its name or, when
    // there is none or its kind differs, becomes a new property.
    void createFromParams(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, const tgParamArray& params, int undo);
    // prop, or 0xFFFFFFFF when its kind differs from the parameter's and it
    // was destroyed (recorded for undo whatever undo is).
    tgUInt4 updateFromParam(tgUInt4 prop, const tgParam& param, int undo);
    static tgUInt4 getSubType(const tgParam& param);
    // The property kind of a parameter kind (tgParamTypeEnum); base error
    // 213 for a value that names no parameter kind.
    static tgUInt4 getParamSubType(tgUInt4 paramKind);
    void restoreUndo(tgUInt4 prop, tgUInt4 modType, tgUndoMgr* mgr) override;

    // ---- data table overrides
    tgUInt4 getNumDataItems() const override { return tgDataTbl::getNumDataItems() + 2; }
    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override;
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart) override;
    bool isOwnItem(tgUInt8 id) const override
    {
        return id == dbHasPropID || id == enumMarkID || tgDataTbl::isOwnItem(id);
    }
    tgUInt8 calcDiskSize() const override;
    tgUInt8 calcVMSize() const override;
    void initDynamicData() override;
    tgUInt4 getSubDataTblIndex(tgUInt4 prop) const override { return getSubType(prop); }
    tgUInt8 getSubDataID(tgUInt4 subtype) const override;
    void makeSubTbl(tgUInt4 subtype) override;
    using tgDataTbl::initObjectPageTbl;
    void initObjectPageTbl(tgObjectPageTbl* pageTbl) override;
    void validateObjectPageTbl(tgUInt4 k) override;
    int compress() override;
    // Owners of the database's own table get owner 0.
    void upgrade();
    // After data table dataType was compacted: owners in it (and, for this
    // table, the next column) are renumbered and the look-up rebuilt.
    void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map) override;
    void remapObjectDataTypes(const tgUInt4* map);

    // The data table index (slot) of table t in its database (its data type
    // when no slot holds it); tables that name owners by slot share it.
    static tgUInt4 slotOf(const tgDataTbl* t);
    // Destroys the properties of entry i of table t in domain d (the generic
    // pre-destroy of every data table calls it for entries with properties).
    static void destroyOwned(tgDataTbl* t, tgUInt4 i, tgDomain d);

    // The owner's table (loaded when only in the file); null when none.
    tgDataTbl* getOwnerDataTbl(tgUInt4 ownerTbl) const;
    // The owner's handle in domain.
    tgObject* getOwnerObject(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain) const;
    bool isConflicted() const;

private:
    void setHasProp(tgUInt4 owner, tgUInt4 ownerTbl, bool on);
    void setSlotType(tgUInt4 prop);

    tgInternalStringMemTbl nameCol;
    tgIndexMemTbl ownerCol;
    tgObjTypeMemTbl ownerTblCol;
    tgIndexMemTbl nextCol;
    tgPropHashTbl* hashTbl;
    tgUInt4 lastHead;
};

}  // namespace Tesselgrid_4
