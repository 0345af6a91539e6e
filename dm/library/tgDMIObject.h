// The objects through which a storage plug-in sees the entries of a
// library's tables: tgDMICell, tgDMIView and tgDMICellView present cells,
// views and cell views (ICell, IView, ICellView, and IDMContainer and
// IDMObject), tgDMIFile a library file (IDMFile). A table makes at most one
// per entry, on first demand, and keeps it until the entry goes; the names
// are copied when it is made. tgDMIContIter and tgDMIFileIter walk a
// collection of cell views or files for the plug-in.
#pragma once
#include "DMObject.h"
#include "IDMObject.h"
#include "NString.h"
#include "PlugInBase.h"
#include "tgDMRefs.h"
#include "tgCollection.h"

namespace Tesselgrid_4 {

class tgDMContainerDataTbl;
class tgDMDataTbl;
class tgDMFileTbl;

// A wrapper that its table lets go of when the entry it presents is
// destroyed, or the table itself goes: it keeps its copied names, refuses
// everything that would read the entry (tgDMError 3009 "Invalid DM
// object."), and so never reaches an entry made later in the same place.
class __attribute__((visibility("default"))) tgDMIDetachable {
public:
    virtual void detach() = 0;

protected:
    ~tgDMIDetachable() = default;
};

// Counting and kind questions of the container wrappers over interface I
// (each wrapper answers queryInterface itself).
template <class I>
class tgDMIObject : public tgDMCountedObject<I>, public tgDMIDetachable {
public:
    void detach() override
    {
        table = nullptr;
        index = tgNullIndex;
    }
    bool isDetached() const { return table == nullptr; }
    bool isLib() override { return false; }
    bool isCell() override { return false; }
    bool isView() override { return false; }
    bool isCellView() override { return false; }
    bool isDMFile() override { return false; }

    tgDMContainerDataTbl* getTbl() const { return table; }
    tgUInt4 getIndex() const { return index; }

protected:
    tgDMIObject(tgDMContainerDataTbl* table, tgUInt4 index) : table(table), index(index) {}
    // The table of the entry; 3009 once the wrapper is detached.
    tgDMContainerDataTbl* liveTbl() const;

    tgDMContainerDataTbl* table;
    tgUInt4 index;
};

template <class I>
class tgDMIContainer : public tgDMIObject<I> {
public:
    bool isContainer() override { return true; }
    // The library files owned by the entry.
    void getDMFiles(tgPlugIn::IDMFileIter*& files) override;

protected:
    using tgDMIObject<I>::tgDMIObject;
};

class __attribute__((visibility("default"))) tgDMICell : public tgDMIContainer<tgPlugIn::ICell> {
public:
    tgDMICell(tgDMContainerDataTbl* table, tgUInt4 index);
    ~tgDMICell() override;

    tgCommon::IBase::Status queryInterface(const tgCommon::Guid& iid, void** out) override;
    bool isCell() override { return true; }
    void getLib(tgPlugIn::IDMLib*& lib) override;
    tgPlugIn::StringResult getName() override;
    void getCellViews(tgPlugIn::ICellViewIter*& cellViews) override;

private:
    tgCommon::NString name;
};

class __attribute__((visibility("default"))) tgDMIView : public tgDMIContainer<tgPlugIn::IView> {
public:
    tgDMIView(tgDMContainerDataTbl* table, tgUInt4 index);
    ~tgDMIView() override;

    tgCommon::IBase::Status queryInterface(const tgCommon::Guid& iid, void** out) override;
    bool isView() override { return true; }
    void getLib(tgPlugIn::IDMLib*& lib) override;
    tgPlugIn::StringResult getName() override;
    tgPlugIn::StringResult getViewType() override;
    void getCellViews(tgPlugIn::ICellViewIter*& cellViews) override;

private:
    tgCommon::NString name;
    tgCommon::NString viewType;
};

class __attribute__((visibility("default"))) tgDMICellView : public tgDMIContainer<tgPlugIn::ICellView> {
public:
    tgDMICellView(tgDMContainerDataTbl* table, tgUInt4 index);
    ~tgDMICellView() override;

    tgCommon::IBase::Status queryInterface(const tgCommon::Guid& iid, void** out) override;
    bool isCellView() override { return true; }
    void getCell(tgPlugIn::ICell*& cell) override;
    void getView(tgPlugIn::IView*& view) override;
    tgPlugIn::StringResult getCellName() override;
    tgPlugIn::StringResult getViewName() override;
    tgPlugIn::StringResult getViewType() override;

private:
    tgCommon::NString cellName;
    tgCommon::NString viewName;
    tgCommon::NString viewType;
};

// A library file: parent, name, leader (not counted), followers and flags,
// filled from the entry when made.
class __attribute__((visibility("default"))) tgDMIFile : public tgPlugIn::DMFile, public tgDMIDetachable {
public:
    tgDMIFile(tgDMFileTbl* table, tgUInt4 index);
    ~tgDMIFile() override;

    // Forgets the leader (which need not outlive the entry) and ends the
    // walk over the followers.
    void detach() override;

    // What the wrapper is made of, read from the entry.
    struct Parts;

private:
    explicit tgDMIFile(const Parts& parts);
};

// The plug-in's walk over a collection of library files.
class __attribute__((visibility("default"))) tgDMIFileIter : public tgDMCountedObject<tgPlugIn::IDMFileIter> {
public:
    explicit tgDMIFileIter(const tgBaseCollection& files);
    ~tgDMIFileIter() override;
    // The next file with a reference; false at the end (out unchanged).
    bool next(tgPlugIn::IDMFile*& out) override;
    void reset() override
    {
        if (!detached)
            iter.reset();
    }
    // The walk is over for good (its collection's owner is gone).
    void detach() { detached = true; }

private:
    tgBaseIter iter;
    bool detached;
};

// The plug-in's walk over a collection of cells, views or cell views
// (Iter the iterator interface, E the element interface).
template <class Iter, class E>
class tgDMIContIter : public tgCommon::PlugInBase<Iter> {
public:
    explicit tgDMIContIter(const tgBaseCollection& c) : iter(c) {}

    // The next element with a reference; false and null at the end.
    bool next(E*& out) override;
    void reset() override { iter.reset(); }

private:
    tgBaseIter iter;
};

extern template class tgDMIContainer<tgPlugIn::ICell>;
extern template class tgDMIContainer<tgPlugIn::IView>;
extern template class tgDMIContainer<tgPlugIn::ICellView>;
extern template class tgDMIContIter<tgPlugIn::ICellIter, tgPlugIn::ICell>;
extern template class tgDMIContIter<tgPlugIn::IViewIter, tgPlugIn::IView>;
extern template class tgDMIContIter<tgPlugIn::ICellViewIter, tgPlugIn::ICellView>;

typedef tgDMIContIter<tgPlugIn::ICellIter, tgPlugIn::ICell> tgDMICellIter;
typedef tgDMIContIter<tgPlugIn::IViewIter, tgPlugIn::IView> tgDMIViewIter;
typedef tgDMIContIter<tgPlugIn::ICellViewIter, tgPlugIn::ICellView> tgDMICellViewIter;

}  // namespace Tesselgrid_4
