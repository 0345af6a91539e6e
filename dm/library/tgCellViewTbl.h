// Cell views: the pairing of one cell and one view of a library (object
// type 195), under which designs, technology, wafer and library-management
// data are stored; each owns a primary file named after its view type. The
// cell-view table (slot 14) caches what the storage plug-in has: a miss
// asks it, a hit is confirmed with it, creation, change of view and
// destruction go to it first.
#pragma once

#include <functional>

#include "tgDMDataTbl.h"
#include "tgDMObject.h"
#include "tgHashTbl.h"
#include "tgIndexMemTbl.h"
#include "tgListMemTbl.h"

namespace tgPlugIn {
class ICellView;
}  // namespace tgPlugIn

namespace Tesselgrid_4 {

class tgCell;
class tgCellViewTbl;
class tgDMFile;
class tgLib;
class tgScalarName;
class tgView;
class tgViewType;

class __attribute__((visibility("default"))) tgCellView : public tgDMContainer {
public:
    static tgCellView* find(const tgCell* cell, const tgView* view);
    static tgCellView* find(const tgLib* lib, const tgScalarName& cellName, const tgScalarName& viewName);
    static tgCellView* get(const tgCell* cell, const tgView* view);
    static tgCellView* get(const tgLib* lib, const tgScalarName& cellName, const tgScalarName& viewName,
                           const tgViewType* viewType);
    void destroy();

    tgCell* getCell() const;
    tgView* getView() const;
    tgDMFile* getPrimary() const;
    void setView(const tgView* view, int mustExist = 0);
};

class tgCellViewV : public tgDMContainerV {
public:
    tgType getType() const override { return tgType(tgcCellViewType); }
};

// The cell-view hash (key: cell and view) and the view-name hash (key: cell
// and the view's name reference).
class __attribute__((visibility("default"))) tgCellViewHashTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    tgCellViewHashTbl(const tgCellViewTbl& tbl, tgUInt4 size) : tgHashTbl(size), tbl(tbl) {}
    ~tgCellViewHashTbl() override;
    void hash(tgUInt4 i, tgUInt4& slot, tgUInt4& step) const override;
    bool compare(tgUInt4 i, const void* key) const override;
    tgUInt4 find(tgUInt4 cell, tgUInt4 view) const;
    static tgUInt4 keyOf(tgUInt4 cell, tgUInt4 view) { return (cell << 16) | view; }

private:
    const tgCellViewTbl& tbl;
};

class __attribute__((visibility("default"))) tgCellViewNameHashTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    tgCellViewNameHashTbl(const tgCellViewTbl& tbl, tgUInt4 size) : tgHashTbl(size), tbl(tbl) {}
    ~tgCellViewNameHashTbl() override;
    void hash(tgUInt4 i, tgUInt4& slot, tgUInt4& step) const override;
    bool compare(tgUInt4 i, const void* key) const override;
    tgUInt4 find(tgUInt4 cell, tgUInt4 viewNameRef) const;

private:
    const tgCellViewTbl& tbl;
};

// The chains of cell views of one cell and of one view, built on first use.
class __attribute__((visibility("default"))) tgNextCellTbl : public tgSListTbl {
public:
    using tgMemberTbl::initData;
    void initData(tgCellViewTbl& tbl);
};

class __attribute__((visibility("default"))) tgNextViewTbl : public tgSListTbl {
public:
    using tgMemberTbl::initData;
    void initData(tgCellViewTbl& tbl);
};

class __attribute__((visibility("default"))) tgCellViewTbl : public tgDMContainerDataTbl {
public:
    static constexpr tgUInt8 tableID = 262;
    static constexpr tgUInt8 cellID = 0x500;
    static constexpr tgUInt8 viewID = 0x501;
    static constexpr tgUInt8 primaryID = 0x502;
    static constexpr tgUInt8 nextCellID = 0x503;
    static constexpr tgUInt8 nextViewID = 0x504;

    explicit tgCellViewTbl(tgLibData* db);
    ~tgCellViewTbl() override;

    tgUInt4 find(tgUInt4 cell, tgUInt4 view);
    tgUInt4 find(const tgScalarName& cellName, const tgScalarName& viewName);
    tgUInt4 findByViewName(tgUInt4 cell, const tgScalarName& viewName);
    // Find or create by names (3013 for a view type handle that is none;
    // 3107 when the cell view exists with another view type).
    tgUInt4 get(const tgScalarName& cellName, const tgScalarName& viewName, const tgViewType* viewType);
    // The same; needWrite runs before anything is made.
    tgUInt4 getChecked(const tgScalarName& cellName, const tgScalarName& viewName, const tgViewType* viewType,
                       const std::function<void()>& needWrite);
    // A new cell view through the plug-in, with its primary file.
    tgUInt4 create(tgUInt4 cell, tgUInt4 view);
    // The primary file of a new cell view (made through the plug-in), of one
    // found in storage (entered silently).
    void createPrimary(tgUInt4 i);
    void addPrimary(tgUInt4 i);
    // The name of the view type of entry i's view.
    void getViewTypeName(tgUInt4 i, tgString& name) const;
    // 3107 for cell c and viewName, wanted with one view type, existing
    // with another.
    [[noreturn]] void throwViewTypeExists(tgUInt4 c, const tgScalarName& viewName, const tgString& wanted,
                                          const tgString& existing) const;
    // Enters a cell view the plug-in has: no notification, no plug-in call.
    tgUInt4 add(tgUInt4 cell, tgUInt4 view);
    void setView(tgUInt4 i, tgUInt4 view, tgUInt4 primary);
    // tellPlugIn: ask the plug-in (unless validated) and tell it.
    void destroy(tgUInt4 i, int tellPlugIn, int validated);
    // The generic destroy must not be used: base error 133.
    void destroy(tgUInt4 i) override;
    // Hash look-up only; no plug-in call.
    tgUInt4 rawFind(tgUInt4 cell, tgUInt4 view) const;
    tgPlugIn::ICellView* getICellView(tgUInt4 i);
    tgPlugIn::IDMObject* createDMICellView(tgUInt4 i);

    tgUInt4 getCell(tgUInt4 i) const { return cell.get(i); }
    tgUInt4 getView(tgUInt4 i) const { return view.get(i); }
    tgUInt4 getPrimary(tgUInt4 i) const { return primary.get(i); }
    void setPrimary(tgUInt4 i, tgUInt4 file) { primary.set(i, file); }
    tgNextCellTbl& getNextCellTbl() { return nextCell; }
    tgNextViewTbl& getNextViewTbl() { return nextView; }
    tgUInt4 getNextCell(tgUInt4 i) const { return nextCell.getNext(i); }
    tgUInt4 getNextView(tgUInt4 i) const { return nextView.getNext(i); }
    // Build the chains of the cell views of each cell / view when they are
    // not built.
    void initNextCell();
    void initNextView();

    tgPlugIn::IDMObject* createDMIObj(tgUInt4 i) override { return createDMICellView(i); }
    void getNameString(tgUInt4 i, tgString& out) const override;
    void getDescription(tgUInt4 i, tgString& out) const override;
    void getIterNext(tgBaseIter& it) const override;
    void initDynamicData() override;
    tgUInt8 calcVMSize() const override;

private:
    // The destruction's own steps, between its notifications.
    void destroyEntry(tgUInt4 i, int tellPlugIn);
    // A held entry confirmed with the plug-in, or dropped (0xFFFFFFFF).
    tgUInt4 confirmed(tgUInt4 i, tgUInt4 cell, tgUInt4 view);
    // Enters a cell view the plug-in has, with its primary file.
    tgUInt4 added(tgUInt4 cell, tgUInt4 view);
    tgCellViewHashTbl& cellViewHash() const;
    tgCellViewNameHashTbl& nameHash() const;

    tgIndexMemTbl cell;
    tgIndexMemTbl view;
    tgIndexMemTbl primary;
    tgNextCellTbl nextCell;
    tgNextViewTbl nextView;
    mutable tgCellViewHashTbl* cellViewHashTbl;
    mutable tgCellViewNameHashTbl* nameHashTbl;
    bool nextCellBuilt;
    bool nextViewBuilt;
};

}  // namespace Tesselgrid_4
