// Ready base implementations of the library-management object interfaces.
// A storage plug-in fills them with names and with the iterators it builds;
// they are plain holders: every getter hands out what was stored, with a
// reference for the caller. They start with count 0 and delete themselves at
// the last release, giving back every interface pointer they hold (a file's
// leader excepted, which is not counted).
#pragma once

#include <cstdint>

#include "IDMObject.h"
#include "IVersion.h"
#include "NString.h"
#include "PlugInBase.h"
#include "SPtr.h"

namespace tgPlugIn {

// Stores a held pointer in an out parameter with one reference for the
// receiver (null, and no reference, when nothing is held).
template <class I>
void handOut(const tgCommon::SPtr<I>& held, I*& out)
{
    out = held.get();
    if (out)
        out->addRef();
}

// A new string component sharing the text of name.
StringResult shareName(const tgCommon::NString& name);

// Answers false to every kind question its class does not override.
template <class I>
class DMObject : public tgCommon::PlugInBase<I> {
public:
    bool isContainer() override { return false; }
    bool isLib() override { return false; }
    bool isCell() override { return false; }
    bool isView() override { return false; }
    bool isCellView() override { return false; }
    bool isDMFile() override { return false; }
};

template <class I>
class DMContainer : public DMObject<I> {
public:
    explicit DMContainer(IDMFileIter* files) : m_files(files) {}

    bool isContainer() override { return true; }
    void getDMFiles(IDMFileIter*& files) override { handOut(m_files, files); }

protected:
    tgCommon::SPtr<IDMFileIter> m_files;
};

class DMLib : public DMContainer<IDMLib> {
public:
    explicit DMLib(const char* libName, ICellIter* cells = nullptr, IViewIter* views = nullptr,
                   ICellViewIter* cellViews = nullptr, IDMFileIter* files = nullptr);

    bool isLib() override { return true; }
    StringResult getLibName() override { return shareName(m_libName); }
    void getCells(ICellIter*& cells) override { handOut(m_cells, cells); }
    void getViews(IViewIter*& views) override { handOut(m_views, views); }
    void getCellViews(ICellViewIter*& cellViews) override { handOut(m_cellViews, cellViews); }

protected:
    tgCommon::NString m_libName;
    tgCommon::SPtr<ICellIter> m_cells;
    tgCommon::SPtr<IViewIter> m_views;
    tgCommon::SPtr<ICellViewIter> m_cellViews;
};

class Cell : public DMContainer<ICell> {
public:
    Cell(const char* name, IDMLib* lib, ICellViewIter* cellViews = nullptr,
         IDMFileIter* files = nullptr);

    bool isCell() override { return true; }
    void getLib(IDMLib*& lib) override { handOut(m_lib, lib); }
    StringResult getName() override { return shareName(m_name); }
    void getCellViews(ICellViewIter*& cellViews) override { handOut(m_cellViews, cellViews); }

protected:
    tgCommon::NString m_name;
    tgCommon::SPtr<IDMLib> m_lib;
    tgCommon::SPtr<ICellViewIter> m_cellViews;
};

class View : public DMContainer<IView> {
public:
    View(const char* name, const char* viewType, IDMLib* lib, ICellViewIter* cellViews = nullptr,
         IDMFileIter* files = nullptr);

    bool isView() override { return true; }
    void getLib(IDMLib*& lib) override { handOut(m_lib, lib); }
    StringResult getName() override { return shareName(m_name); }
    StringResult getViewType() override { return shareName(m_viewType); }
    void getCellViews(ICellViewIter*& cellViews) override { handOut(m_cellViews, cellViews); }

protected:
    tgCommon::NString m_name;
    tgCommon::NString m_viewType;
    tgCommon::SPtr<IDMLib> m_lib;
    tgCommon::SPtr<ICellViewIter> m_cellViews;
};

class CellView : public DMContainer<ICellView> {
public:
    CellView(ICell* cell, IView* view, IDMFileIter* files = nullptr);

    bool isCellView() override { return true; }
    void getCell(ICell*& cell) override { handOut(m_cell, cell); }
    void getView(IView*& view) override { handOut(m_view, view); }
    // These ask the held cell and view; an empty holder when none is held.
    StringResult getCellName() override;
    StringResult getViewName() override;
    StringResult getViewType() override;

protected:
    tgCommon::SPtr<ICell> m_cell;
    tgCommon::SPtr<IView> m_view;
};

class DMFile : public DMObject<IDMFile> {
public:
    // Takes a reference on the parent; keeps the leader without one and sets
    // the leader's own leader flag (the leader must itself be a DMFile, else
    // tgPlugInError status 8). Followers must offer IID_IDMFileIter, else
    // tgPlugInError status 2.
    DMFile(IDMObject* parent, const char* name, IDMFile* leader, bool primary, bool isLeader,
           tgCommon::IBase* followers, bool dmData, bool tech);

    bool isDMFile() override { return true; }
    void getParent(IDMObject*& parent) override { handOut(m_parent, parent); }
    StringResult getName() override { return shareName(m_name); }
    void getLeader(IDMFile*& leader) override;
    bool isPrimary() override { return m_primary; }
    bool isLeader() override { return m_isLeader; }
    void getFollowers(IDMFileIter*& followers) override { handOut(m_followers, followers); }
    bool isDMData() override { return m_dmData; }
    bool isTech() override { return m_tech; }

protected:
    tgCommon::SPtr<IDMObject> m_parent;
    tgCommon::NString m_name;
    IDMFile* m_leader;
    tgCommon::SPtr<IDMFileIter> m_followers;
    bool m_primary;
    bool m_isLeader;
    bool m_dmData;
    bool m_tech;
};

class DMAttr : public tgCommon::PlugInBase<IAttr> {
public:
    DMAttr(const char* name, const char* value) : m_name(name), m_value(value) {}

    StringResult getName() override { return shareName(m_name); }
    StringResult getValue() override { return shareName(m_value); }

protected:
    tgCommon::NString m_name;
    tgCommon::NString m_value;
};

class DMObjectStatus : public tgCommon::PlugInBase<IDMObjectStatus> {
public:
    DMObjectStatus(IDMObject* object, uint32_t status) : m_object(object), m_status(status) {}

    void getDMObject(IDMObject*& object) override { handOut(m_object, object); }
    uint32_t getStatus() override { return m_status; }
    void setStatus(uint32_t status) override { m_status = status; }

protected:
    tgCommon::SPtr<IDMObject> m_object;
    uint32_t m_status;
};

class DMObjectVersion : public tgCommon::PlugInBase<IDMObjectVersion> {
public:
    DMObjectVersion(IDMObject* object, IVersion* version) : m_object(object), m_version(version) {}

    void getDMObject(IDMObject*& object) override { handOut(m_object, object); }
    void getVersion(IVersion*& version) override { handOut(m_version, version); }

protected:
    tgCommon::SPtr<IDMObject> m_object;
    tgCommon::SPtr<IVersion> m_version;
};

}  // namespace tgPlugIn
