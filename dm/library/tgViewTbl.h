// Views: named representation kinds of a library (object type 194), each
// of a view type. One library may hold several views of one name with
// different view types: they form a chain per name, whose head alone is
// findable by name. The view table is slot 13 of the library database and,
// like the cell table, a cache of what the storage plug-in has.
#pragma once
#include "tgDMDataTbl.h"
#include "tgDMObject.h"
#include "tgNameMemTbl.h"
#include "tgNameRef.h"

namespace tgPlugIn {
class IView;
}  // namespace tgPlugIn

namespace Tesselgrid_4 {

class tgCellView;
class tgLib;
class tgNameSpace;
class tgScalarName;
class tgViewType;

class __attribute__((visibility("default"))) tgView : public tgDMContainer {
public:
    static tgView* find(const tgLib* lib, const tgScalarName& name, const tgViewType* viewType);
    static tgView* get(const tgLib* lib, const tgScalarName& name, const tgViewType* viewType);
    void destroy();

    void getName(tgScalarName& name) const;
    void getName(const tgNameSpace& ns, tgString& name) const;
    tgViewType* getViewType() const;
    tgCollection<tgCellView, tgView> getCellViews() const;
};

class tgViewV : public tgDMContainerV {
public:
    tgType getType() const override { return tgType(tgcViewType); }
};

// The view name column: only chain heads (flag bit 0) are in its hash.
class __attribute__((visibility("default"))) tgViewNameMemTbl : public tgNameMemTbl {
public:
    tgViewNameMemTbl(const tgString& prefix, tgDatabase* db, const tgDataTbl& owner)
        : tgNameMemTbl(prefix, db), owner(owner)
    {
    }
    bool isFindable(tgUInt4 i) const override;

private:
    const tgDataTbl& owner;
};

class __attribute__((visibility("default"))) tgViewTbl : public tgDMContainerDataTbl {
public:
    static constexpr tgUInt8 tableID = 261;
    static constexpr tgUInt8 nameID = 1280;
    static constexpr tgUInt8 viewTypeID = 1281;
    static constexpr tgUInt8 nextSameNameID = 1282;
    static constexpr tgUInt8 firstCellViewID = 1283;
    static constexpr tgUInt2 findableFlag = 0x0001;

    explicit tgViewTbl(tgLibData* db);
    ~tgViewTbl() override;

    // The head of the name's chain, or 0xFFFFFFFF; no plug-in call.
    tgUInt4 rawFind(const tgScalarName& name) const;
    // The head of the chain of the name at that index of the library's
    // name table, or 0xFFFFFFFF.
    tgUInt4 rawFindByNameIndex(tgUInt4 nameIndex) const;
    // The plug-in brings the views of the name up to date, then rawFind.
    tgUInt4 find(const tgScalarName& name);
    // The view of that name and view type, or 0xFFFFFFFF; no plug-in call.
    tgUInt4 rawFind(const tgScalarName& name, const tgString& viewTypeName) const;
    // rawFind, then the plug-in, as for cells.
    tgUInt4 find(const tgScalarName& name, const tgString& viewTypeName);
    // Enters a view the plug-in has: no notification, no plug-in call.
    tgUInt4 add(const tgScalarName& name, tgUInt4 viewTypeIndex);
    tgUInt4 create(const tgScalarName& name, const tgString& viewTypeName, tgUInt4 viewTypeIndex);
    void destroy(tgUInt4 i, int validate);
    // The generic destroy must not be used: base error 133.
    void destroy(tgUInt4 i) override;
    void preFindCellViews(tgUInt4 i);
    tgUInt4 getFirstCellView(tgUInt4 i) const override;
    tgIndexMemTbl& getFirstCellViewMemTbl() { return firstCellView; }
    tgPlugIn::IView* getIView(tgUInt4 i);
    tgPlugIn::IDMObject* createDMIView(tgUInt4 i);

    void getName(tgUInt4 i, tgScalarName& name) const { names.getName(i, name); }
    // The view's name reference (the key of the cell views' view-name hash).
    tgUInt4 getNameRef(tgUInt4 i) const { return names.get(i); }
    tgUInt4 getViewTypeIndex(tgUInt4 i) const { return viewType.get(i); }
    // The name of the view's view type.
    void getViewTypeName(tgUInt4 i, tgString& name) const;
    tgUInt4 getNextSameName(tgUInt4 i) const { return nextSameName.get(i); }

    tgPlugIn::IDMObject* createDMIObj(tgUInt4 i) override { return createDMIView(i); }
    void getNameString(tgUInt4 i, tgString& out) const override;
    void getDescription(tgUInt4 i, tgString& out) const override;
    void getIterNext(tgBaseIter& it) const override;

private:
    // The destruction's own steps, between its notifications.
    void destroyEntry(tgUInt4 i, int validate);

    tgViewNameMemTbl names;
    tgIndexMemTbl viewType;
    tgIndexMemTbl nextSameName;
    tgIndexMemTbl firstCellView;
};

}  // namespace Tesselgrid_4
