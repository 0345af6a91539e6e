// The data table in which a database stores parameter lists. A list is a
// chain of entries addressed by the index of its first entry (kept by the
// owner); each entry holds a name, the owner's index, the next link and its
// kind, and its value lives in the sub-table of that kind. Database kinds
// derive their own tables and supply the owner-class mapping and the errors.
#pragma once

#include <vector>

#include "tgDataTbl.h"
#include "tgParam.h"
#include "tgStringMemTbl.h"
#include "tgSubDataTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgParamNameMap;
class tgParamTbl;
class tgPropTbl;
class tgStringTbl;
class tgUndoData;
class tgUndoMgr;
class tgUndoStack;

// The kind of a stored parameter is also the number of its value sub-table.
typedef tgParamTypeEnum tgParamSubTypeEnum;
// Owner classes 0 to 3; their meaning belongs to the database kinds.
enum tgParamObjTypeEnum : tgUInt4 {};

// The values of one kind; undo of parameters is recorded by the parameter
// table for whole chains. Entry arguments (i, j) are parameter-table
// entries, not sub-table rows.
class tgParamSubTbl : public tgSubDataTbl {
public:
    tgParamSubTbl(tgUInt8 id, tgUInt4 numMemTbls) : tgSubDataTbl(static_cast<tgIndexBaseMemTbl*>(nullptr), numMemTbls, id) {}

    // A new entry for param (name and texts added to the string table).
    virtual tgUInt4 create(tgUInt4 owner, tgUInt4 ownerType, const tgParam& param, tgUInt4& first) = 0;
    // A new entry named name holding the value of entry j of source (of
    // this kind, possibly of another database).
    virtual tgUInt4 createFrom(tgUInt4 owner, tgUInt4 ownerType, tgUInt8 name, tgParamTbl* source, tgUInt4 j,
                               tgUInt4& first) = 0;
    // Sets param's kind and value.
    virtual void getParam(tgUInt4 i, tgParam& param) const = 0;
    virtual bool isEqual(tgUInt4 i, const tgParam& param) const = 0;
    virtual bool isEqual(tgUInt4 i, tgParamTbl* other, tgUInt4 j) const = 0;
    virtual void copyValue(tgUInt4 i, tgParamTbl* source, tgUInt4 j) = 0;
    virtual void saveParam(tgUInt4 i, tgUndoData* data) const = 0;
    // Reads a value written by saveParam into param (texts through this
    // database's string table).
    virtual void readParam(tgUndoStack* stack, tgParam& param) const = 0;

    tgParamTbl* getParamTbl() const;
    tgUInt4 getRow(tgUInt4 i) const;
};

class tgParamTbl : public tgDataTbl {
public:
    static constexpr double eps = 1e-30;
    static constexpr tgUInt8 nameID = 768;
    static constexpr tgUInt8 ownerID = 769;
    static constexpr tgUInt8 nextID = 770;
    static constexpr tgUInt8 listHeadID = 771;
    static constexpr tgUInt2 kindMask = 0x000F;
    static constexpr tgUInt2 classMask = 0x0030;
    static constexpr tgUInt4 classShift = 4;
    static constexpr tgUInt2 givenFlag = 0x0040;

    tgParamTbl(tgDatabase* db, tgUInt4 dataTblIndex, tgUInt8 tocId);
    ~tgParamTbl() override;

    // Hooks of the database kinds.
    virtual tgUInt4 createDefaults(tgUInt4 owner, const tgParamArray& params);
    virtual tgUInt4 mapOwnerType(tgUInt4 ownerType) const = 0;
    virtual tgUInt4 unmapOwnerType(tgParamObjTypeEnum ownerClass) const = 0;
    [[noreturn]] virtual void reportInvalidDataTypeForParam(const tgParam& param) = 0;
    [[noreturn]] virtual void reportParamNotFound() = 0;

    tgUInt8 getName(tgUInt4 i) const { return nameCol.get(i); }
    tgUInt4 getOwner(tgUInt4 i) const { return ownerCol.get(i); }
    tgUInt4 getNext(tgUInt4 i) const { return nextCol.get(i); }
    tgParamSubTypeEnum getKind(tgUInt4 i) const { return static_cast<tgParamSubTypeEnum>(getFlags(i) & kindMask); }
    tgUInt4 getOwnerClass(tgUInt4 i) const { return (getFlags(i) & classMask) >> classShift; }
    bool isGiven(tgUInt4 i) const { return (getFlags(i) & givenFlag) != 0; }
    void setGiven(tgUInt4 i, bool on);
    tgUInt4 getListHead() const { return listHead; }
    tgStringTbl* getStrings() const;
    tgParamSubTbl* getParamSubTbl(tgUInt4 kind);

    // Chains.
    tgUInt4 preCreate(tgUInt4 owner, tgUInt4 ownerType, tgUInt8 name, tgParamSubTypeEnum kind, tgUInt4& first);
    tgUInt4 addOne(tgUInt4 owner, tgUInt4 ownerType, const tgParam& param, tgUInt4& first);
    // Without a source chain every element; otherwise the source chain in
    // its order, each entry taking the array's value of the same name and
    // kind (given) or the source's default.
    void add(tgUInt4 owner, tgUInt4 ownerType, const tgParamArray& params, tgUInt4& first, tgParamTbl* source,
             tgUInt4 sourceFirst);
    tgUInt4 copyOne(tgUInt4 owner, tgUInt4 ownerType, tgParamTbl* source, tgUInt4 sourceIndex,
                    tgStringTbl* sourceStrings, tgUInt4& first);
    void copyParams(tgUInt4 owner, tgUInt4 ownerType, tgParamTbl* source, tgUInt4 sourceFirst,
                    tgStringTbl* sourceStrings, tgUInt4& first);

    tgUInt4 find(tgUInt4 first, tgUInt8 name) const;
    void getParam(tgUInt4 i, tgParam& param) const;
    void getParams(tgUInt4 first, tgParamArray& params, int givenOnly) const;
    void getAllParams(tgUInt4 first, tgParamArray& params) const;
    int equal(tgUInt4 first, tgParamTbl* other, tgUInt4 otherFirst) const;
    void validateDatatypes(tgUInt4 first, const tgParamArray& params);
    tgUInt4 getChainLength(tgUInt4 first) const;

    // Conversion to and from properties of an owner (owner, ownerType: the
    // owner's index and table number; flag: undo of the property changes).
    int hasMatchingType(tgUInt4 i, tgPropTbl* props, tgUInt4 p) const;
    static void getParamFromProp(tgPropTbl* props, tgUInt4 p, tgParam& param);
    // p, or 0xFFFFFFFF when the kinds differ and p was destroyed.
    tgUInt4 updateProp(tgUInt4 i, tgPropTbl* props, tgUInt4 p, int flag);
    // The chain's given parameters written onto the owner.
    void convertToProps(tgUInt4 first, tgUInt4 owner, tgUInt4 ownerType, tgDomain domain, int flag);
    // Gathers and destroys the owner's properties in db that carry the
    // chain's names; those of a corresponding kind fill params.
    void convertFromProps(tgUInt4 owner, tgUInt4 ownerType, tgDatabase* db, tgDomain domain, tgUInt4 first,
                          tgParamArray& params, int flag);
    // Gathers, without destroying, the owner's properties named in map.
    void convertFromProps(tgUInt4 owner, tgUInt4 ownerType, tgDomain domain, const tgParamNameMap& map,
                          tgParamArray& params);
    void destroyProps(tgUInt4 owner, tgUInt4 ownerType, tgDomain domain, const tgParamNameMap& map, int flag);
    // Name to entry for the chain (given entries only unless all); the first
    // of a repeated name wins.
    void buildParamMap(tgUInt4 first, int all, tgParamNameMap& map) const;
    // The chain's given entries that map does not name.
    void matchParams(tgUInt4 first, const tgParamNameMap& map, tgParamNameMap& missing) const;
    // params: the given entries map declares with the same kind; missing:
    // the other given entries; remaining: map's names the chain left.
    void matchParams(tgUInt4 first, const tgParamNameMap& map, tgParamNameMap& missing, tgParamNameMap& remaining,
                     tgParamArray& params) const;
    void getParams(const tgParamNameMap* map, tgParamArray& params) const;

    void destroy(tgUInt4 first) override;
    void destroyRaw(tgUInt4 first);

    // Undo records of whole chains in the undo manager's current record.
    void saveUndo(tgUInt4 first, tgUInt4 count, tgUndoMgr* undo, int givenOnly);
    void restoreParams(tgUndoMgr* undo, tgParamArray& params);
    // Re-creates the recorded chain in its recorded order and given flags.
    void restoreParams(tgUndoMgr* undo, tgUInt4& first);

    tgUInt4 getNumDataItems() const override { return tgDataTbl::getNumDataItems() + 1; }
    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override;
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart) override;
    bool isOwnItem(tgUInt8 id) const override { return id == listHeadID || tgDataTbl::isOwnItem(id); }
    tgUInt8 calcDiskSize() const override;
    tgUInt8 calcVMSize() const override;
    tgUInt4 getSubDataTblIndex(tgUInt4 i) const override { return getKind(i); }
    tgUInt8 getSubDataID(tgUInt4 kind) const override;
    void makeSubTbl(tgUInt4 kind) override;

private:
    // Reads one recorded chain's items after the count, owner and owner
    // type into params.
    void readItems(tgUndoStack* stack, tgUInt4 count, tgParamArray& params, std::vector<bool>* given);

    tgInternalStringMemTbl nameCol;
    tgIndexMemTbl ownerCol;
    tgIndexMemTbl nextCol;
    tgUInt4 listHead;
};

}  // namespace Tesselgrid_4
