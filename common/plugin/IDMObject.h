// The component interfaces through which a library-management storage
// plug-in and the libraries talk about libraries, cells, views, cell views,
// library files and their attributes. Getters of interface pointers fill an
// out parameter holding one reference for the caller (null when nothing is
// held); getters of names return a string component in a holder that owns
// the one reference.
#pragma once

#include <cstdint>

#include "IBase.h"
#include "IString.h"
#include "SPtr.h"

namespace tgPlugIn {

inline constexpr tgCommon::Guid IID_IDMObject = {
    {0x03, 0x84, 0x15, 0x1d, 0x76, 0x36, 0x68, 0x49, 0x83, 0x8e, 0x9b, 0xc6, 0xbf, 0x71, 0x17, 0xe0}};
inline constexpr tgCommon::Guid IID_IDMContainer = {
    {0x8d, 0x25, 0xa0, 0x74, 0xa4, 0x8b, 0x25, 0x48, 0xad, 0xbe, 0xb0, 0x61, 0xee, 0x51, 0x22, 0xfa}};
inline constexpr tgCommon::Guid IID_IDMLib = {
    {0x00, 0xc9, 0x60, 0x03, 0xf3, 0x57, 0x76, 0x4f, 0xb1, 0xb9, 0xff, 0x81, 0x12, 0x1f, 0x7a, 0xb2}};
inline constexpr tgCommon::Guid IID_ICell = {
    {0x01, 0xd7, 0x4f, 0x4a, 0x80, 0x53, 0x6d, 0x41, 0xba, 0x62, 0xd0, 0x7e, 0xe7, 0x53, 0xea, 0x17}};
inline constexpr tgCommon::Guid IID_IView = {
    {0x72, 0x60, 0xdc, 0x03, 0x20, 0x90, 0x2e, 0x4b, 0xa9, 0xd7, 0xf1, 0xe0, 0x3c, 0x46, 0xe4, 0x51}};
inline constexpr tgCommon::Guid IID_ICellView = {
    {0x30, 0x7f, 0xdf, 0xd6, 0xab, 0x96, 0xfa, 0x49, 0xa2, 0xe0, 0x07, 0xbf, 0x8a, 0xe3, 0xb4, 0x9a}};
inline constexpr tgCommon::Guid IID_IDMFile = {
    {0x29, 0xd9, 0xd2, 0xcb, 0x49, 0x67, 0xa0, 0x48, 0x94, 0x69, 0x11, 0x09, 0x9a, 0x7f, 0x75, 0x0b}};
inline constexpr tgCommon::Guid IID_IAttr = {
    {0x47, 0x28, 0xaf, 0x2e, 0x7d, 0x66, 0xe9, 0x47, 0xbd, 0xef, 0xe6, 0x37, 0xfa, 0x3d, 0x02, 0xb9}};
inline constexpr tgCommon::Guid IID_IDMObjectStatus = {
    {0x8d, 0xeb, 0xb9, 0x6a, 0xb3, 0x5b, 0xe2, 0x45, 0xb9, 0x40, 0x25, 0x94, 0x68, 0x1e, 0x01, 0x80}};
inline constexpr tgCommon::Guid IID_IDMObjectVersion = {
    {0xb1, 0x87, 0x88, 0xc6, 0x76, 0xa3, 0xe1, 0x47, 0x8c, 0xdc, 0x21, 0xf8, 0x31, 0x11, 0x91, 0x12}};
inline constexpr tgCommon::Guid IID_IDMFileIter = {
    {0x98, 0x7e, 0x66, 0xe6, 0x61, 0xa6, 0x88, 0x49, 0x85, 0xac, 0x9c, 0xf6, 0x7c, 0x2c, 0x4f, 0x99}};
inline constexpr tgCommon::Guid IID_ICellIter = {
    {0x7a, 0x5d, 0xfc, 0xde, 0x95, 0xb8, 0xc2, 0x40, 0x9f, 0x46, 0x21, 0x80, 0x4d, 0x73, 0xed, 0x48}};
inline constexpr tgCommon::Guid IID_IViewIter = {
    {0x8f, 0x9a, 0x55, 0x8b, 0x4d, 0xb9, 0x6d, 0x42, 0xbd, 0x02, 0x0e, 0x86, 0x11, 0xc0, 0x8d, 0x00}};
inline constexpr tgCommon::Guid IID_ICellViewIter = {
    {0x9d, 0xdd, 0x7e, 0xdd, 0x94, 0x11, 0x15, 0x46, 0xb2, 0x3f, 0x8f, 0x8b, 0x38, 0xb3, 0x1b, 0x0b}};
inline constexpr tgCommon::Guid IID_IDMLibIter = {
    {0x35, 0xdb, 0x4f, 0x39, 0xf8, 0xda, 0x46, 0x04, 0x89, 0xcc, 0xcd, 0x69, 0xcc, 0x0e, 0xd4, 0xde}};
inline constexpr tgCommon::Guid IID_IDMObjectIter = {
    {0x79, 0xbc, 0x84, 0x22, 0x01, 0xce, 0x46, 0xc6, 0xbb, 0xc5, 0x70, 0xdc, 0x2f, 0x8f, 0xf0, 0x3e}};
inline constexpr tgCommon::Guid IID_IDMObjectStatusIter = {
    {0x29, 0xa6, 0x11, 0x2d, 0x06, 0x9d, 0x48, 0xcb, 0x83, 0x1c, 0x2c, 0xfb, 0x55, 0x28, 0x14, 0xed}};
inline constexpr tgCommon::Guid IID_IDMObjectVersionIter = {
    {0x5e, 0x01, 0x79, 0xf9, 0x8e, 0xce, 0x48, 0xe0, 0x8e, 0x73, 0xd8, 0x0b, 0x9d, 0x35, 0x0a, 0xdf}};

class IDMFile;
class ICell;
class IView;
class ICellView;
class IVersion;
class IDMObject;
class IDMLib;
class IAttr;
class IDMObjectStatus;
class IDMObjectVersion;

typedef tgCommon::IIter<IDMFile*, IID_IDMFileIter> IDMFileIter;
typedef tgCommon::IIter<ICell*, IID_ICellIter> ICellIter;
typedef tgCommon::IIter<IView*, IID_IViewIter> IViewIter;
typedef tgCommon::IIter<ICellView*, IID_ICellViewIter> ICellViewIter;
typedef tgCommon::IIter<IDMLib*, IID_IDMLibIter> IDMLibIter;
typedef tgCommon::IIter<IDMObject*, IID_IDMObjectIter> IDMObjectIter;
typedef tgCommon::IIter<IDMObjectStatus*, IID_IDMObjectStatusIter> IDMObjectStatusIter;
typedef tgCommon::IIter<IDMObjectVersion*, IID_IDMObjectVersionIter> IDMObjectVersionIter;
// The attributes of a library travel in an iterator that carries the
// attribute's own identifier.
typedef tgCommon::IIter<IAttr*, IID_IAttr> IAttrIter;

typedef tgCommon::SPtr<tgCommon::IString> StringResult;

// Any library-management object; the specific interfaces are reached with
// queryInterface.
class IDMObject : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IDMObject || tgCommon::IBase::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IDMObject; }

    virtual bool isContainer() = 0;
    virtual bool isLib() = 0;
    virtual bool isCell() = 0;
    virtual bool isView() = 0;
    virtual bool isCellView() = 0;
    virtual bool isDMFile() = 0;
};

// An object that holds library files.
class IDMContainer : public IDMObject {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IDMContainer || IDMObject::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IDMContainer; }

    virtual void getDMFiles(IDMFileIter*& files) = 0;
};

class IDMLib : public IDMContainer {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IDMLib || IDMContainer::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IDMLib; }

    virtual StringResult getLibName() = 0;
    virtual void getCells(ICellIter*& cells) = 0;
    virtual void getViews(IViewIter*& views) = 0;
    virtual void getCellViews(ICellViewIter*& cellViews) = 0;
};

class ICell : public IDMContainer {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_ICell || IDMContainer::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_ICell; }

    virtual void getLib(IDMLib*& lib) = 0;
    virtual StringResult getName() = 0;
    virtual void getCellViews(ICellViewIter*& cellViews) = 0;
};

class IView : public IDMContainer {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IView || IDMContainer::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IView; }

    virtual void getLib(IDMLib*& lib) = 0;
    virtual StringResult getName() = 0;
    // The name of the view type.
    virtual StringResult getViewType() = 0;
    virtual void getCellViews(ICellViewIter*& cellViews) = 0;
};

class ICellView : public IDMContainer {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_ICellView || IDMContainer::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_ICellView; }

    virtual void getCell(ICell*& cell) = 0;
    virtual void getView(IView*& view) = 0;
    virtual StringResult getCellName() = 0;
    virtual StringResult getViewName() = 0;
    virtual StringResult getViewType() = 0;
};

// A library file. A file may lead a group of follower files.
class IDMFile : public IDMObject {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IDMFile || IDMObject::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IDMFile; }

    virtual void getParent(IDMObject*& parent) = 0;
    // The file's path or name as the plug-in gives it.
    virtual StringResult getName() = 0;
    virtual void getLeader(IDMFile*& leader) = 0;
    virtual bool isPrimary() = 0;
    virtual bool isLeader() = 0;
    virtual void getFollowers(IDMFileIter*& followers) = 0;
    // Holds the library-management data of its container.
    virtual bool isDMData() = 0;
    // Holds a technology database.
    virtual bool isTech() = 0;
};

// A named attribute with a text value.
class IAttr : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IAttr || tgCommon::IBase::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IAttr; }

    virtual StringResult getName() = 0;
    virtual StringResult getValue() = 0;
};

// An object with its version-control status.
class IDMObjectStatus : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IDMObjectStatus || tgCommon::IBase::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IDMObjectStatus; }

    virtual void getDMObject(IDMObject*& object) = 0;
    virtual uint32_t getStatus() = 0;
    virtual void setStatus(uint32_t status) = 0;
};

// An object with one of its versions.
class IDMObjectVersion : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IDMObjectVersion || tgCommon::IBase::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IDMObjectVersion; }

    virtual void getDMObject(IDMObject*& object) = 0;
    virtual void getVersion(IVersion*& version) = 0;
};

}  // namespace tgPlugIn
