// The link of one open library to the storage plug-in that keeps it: made
// and deleted by the library database, it creates the plug-in by the
// storage class of the library description file, binds its interfaces
// (library, locking required; access control and version control when
// offered), hands it the access object, the attributes and the process-wide
// message sink, and forwards every library-management operation to it.
// Whatever fails inside a forwarded operation leaves it as tgDMPlugInError
// 3042 naming the storage system, the library, the failure's identifier
// and text; only getLockStatus never fails (it answers "not locked").
#pragma once
#include "SPtr.h"
#include "tgDMEnums.h"
#include "tgName.h"
#include "tgString.h"
#include "tgVCEnums.h"

namespace tgCommon {
class IException;
}  // namespace tgCommon

namespace tgPlugIn {
class IAccessControl;
class IDMFile;
class IDMObject;
class ILib;
class ILocking;
class IVersionControl;
}  // namespace tgPlugIn

namespace Tesselgrid_4 {

class tgDataTbl;
class tgDMAccess;
class tgDMAttrArray;
class tgDMObject;
class tgDMObjectIter;
class tgDMObjectStatusRefIter;
class tgDMObjectVersionRefIter;
class tgDMPlugInMessage;
class tgException;
class tgLibData;
class tgNativeNS;
class tgVCObserverProxy;
class tgVCVersion;
class tgVCVersionIter;

class __attribute__((visibility("default"))) tgDMILink {
public:
    // Keeps both; no plug-in is made yet.
    tgDMILink(const tgString& storageClass, const tgScalarName& libName);
    // Releases the access object, version control, access control, locking
    // and the library interface, in that order.
    ~tgDMILink();
    tgDMILink(const tgDMILink&) = delete;
    tgDMILink& operator=(const tgDMILink&) = delete;

    // ---- binding (every operation below may raise 3042)
    void init(const tgString& libPath, tgLibMode mode, const tgString& writePath, const tgDMAttrArray* attrs);
    void libPreCreate();
    void libPostCreate();
    void libPreOpen();
    void libPostOpen();
    void libPreClose();
    bool libExists(const tgString& path);
    void getDMSystemName(tgString& name) const;
    // The plug-in reports "libReadOnly" (case-sensitive) with the value Yes
    // in any letter case; the first such attribute counts.
    bool libReadOnlyToAll() const;
    // The library database, found by name on first use and kept.
    tgLibData* getLibData() const;
    const tgString& getStorageClass() const { return storageClass; }
    // The plug-in's library interface (no reference added).
    tgPlugIn::ILib* getILib() const { return lib.get(); }
    const tgString& getSystemName() const { return systemName; }
    const tgScalarName& getLibName() const { return libName; }

    // ---- cells, views, cell views (indexes are table entries)
    void cellCreate(const tgScalarName& cell);
    bool cellFind(const tgScalarName& cell);
    bool cellValidate(const tgScalarName& cell);
    void cellPreFind();
    void cellValidateDestroy(tgUInt4 cell);
    void cellDestroy(tgUInt4 cell);
    void viewCreate(const tgScalarName& view, const tgString& viewType);
    bool viewFind(const tgScalarName& view, const tgString& viewType);
    bool viewValidate(const tgScalarName& view, const tgString& viewType);
    void viewPreFind(const tgScalarName& view);
    void viewPreFind();
    void viewValidateDestroy(tgUInt4 view);
    void viewDestroy(tgUInt4 view);
    void cellViewCreate(const tgScalarName& cell, const tgScalarName& view, const tgString& viewType);
    bool cellViewFind(tgUInt4 cell, tgUInt4 view);
    bool cellViewValidate(tgUInt4 cell, tgUInt4 view);
    // viewType is set from what the plug-in wrote, whatever it answers.
    bool cellViewFindViewType(tgUInt4 cell, const tgScalarName& view, tgString& viewType);
    void cellViewPreFindByCell(tgUInt4 cell);
    void cellViewPreFindByView(tgUInt4 view);
    void cellViewPreFind();
    // primaryFile 0xFFFFFFFF: no primary file.
    void cellViewPreSetView(tgUInt4 cellView, tgUInt4 view, tgUInt4 primaryFile);
    void cellViewPostSetView(tgUInt4 cellView);
    void cellViewValidateDestroy(tgUInt4 cellView);
    void cellViewDestroy(tgUInt4 cellView);

    // ---- library files (an owner is an entry and its table number, or the
    // library: owner 0, table 0xFFFFFFFF)
    void fileCreate(const tgString& name, tgUInt4 owner, tgUInt4 ownerTable, int primary);
    bool fileFind(const char* name, tgUInt4 owner, tgUInt4 ownerTable);
    bool fileValidate(const char* name, tgUInt4 owner, tgUInt4 ownerTable);
    void filePreFind(tgPlugIn::IDMObject* container);
    // leader 0xFFFFFFFF: no leader.
    void filePreSetLeader(tgUInt4 file, tgUInt4 leader);
    void filePostSetLeader(tgUInt4 file);
    void filePreSetName(tgUInt4 file, const tgString& name);
    void filePostSetName(tgUInt4 file);
    void fileValidateDestroy(tgUInt4 file);
    void fileDestroy(tgUInt4 file);
    void fileValidateDestroy(tgUInt4 file, tgSaveRecoverType type);
    void fileDestroy(tgUInt4 file, tgSaveRecoverType type);
    void fileCreate(const tgString& name, tgUInt4 owner, tgUInt4 ownerTable, tgSaveRecoverType type);
    // Paths relative to the library directory; empty when the plug-in
    // gives none.
    void getPath(const tgString& name, tgUInt4 owner, tgUInt4 ownerTable, tgString& path);
    void getPath(const tgString& name, tgUInt4 owner, tgUInt4 ownerTable, tgSaveRecoverType type, tgString& path);
    bool exists(const tgString& name, tgUInt4 owner, tgUInt4 ownerTable, tgSaveRecoverType type);
    void getTempFile(tgUInt4 owner, tgUInt4 ownerTable, int flag, tgString& path);

    // ---- locks and caches
    bool getLock(tgUInt4 file);
    void releaseLock(tgUInt4 file);
    // 0 not locked, 1 locked by this process, 2 by another; 0 on any failure.
    tgUInt4 getLockStatus(tgUInt4 file);
    // path is cleared when the plug-in has no cache.
    bool getCache(tgUInt4 file, tgString& path);
    void releaseCache(tgUInt4 file, const tgString& path);

    // ---- access control and attributes
    // True without asking when the plug-in has no access control.
    bool getAccess(tgLibAccess access, unsigned timeout);
    void releaseAccess();
    // Appends the plug-in's attributes (attrs is not cleared).
    void getAttributes(tgDMAttrArray& attrs) const;
    void setAttributes(const tgDMAttrArray& attrs);

    // ---- version control (3053 inside 3042 when the plug-in has none)
    bool hasVC() const { return vc.get() != nullptr; }
    tgPlugIn::IVersionControl* getVC() const;
    unsigned getVCStatus(tgUInt4 index, tgUInt4 table, unsigned mask);
    tgDMObjectStatusRefIter getVCStatus(tgUInt4 index, tgUInt4 table, tgVCQueryDepth depth, unsigned mask);
    tgVCVersionIter getVersions(tgUInt4 index, tgUInt4 table);
    tgVCVersion getWorkingVersion(tgUInt4 index, tgUInt4 table);
    void update(tgUInt4 index, tgUInt4 table, const tgVCVersion& version, int flag, const char* text);
    void makeEditable(tgUInt4 index, tgUInt4 table, int flag1, int flag2, const char* text);
    void cancelEdit(tgUInt4 index, tgUInt4 table, int flag, const char* text);
    void commitEdits(tgUInt4 index, tgUInt4 table, const char* text1, int flag1, int flag2, const char* text2);
    void setControlled(tgUInt4 index, tgUInt4 table, int flag, const char* text);
    void unsetControlled(tgUInt4 index, tgUInt4 table, int flag1, int flag2, const char* text);
    tgDMObjectVersionRefIter getWorkingVersions(tgVCQueryDepth depth);
    tgDMObjectIter getControlledObjects(tgVCQueryDepth depth, tgDMObject* obj, int flag);

    // ---- mapping between plug-in objects and table entries
    // The plug-in object of an owner, with one reference for the caller;
    // table 0xFFFFFFFF is the library; null while the library is not open.
    tgPlugIn::IDMObject* getDMIObject(tgUInt4 owner, tgUInt4 ownerTable) const;
    // The entry a plug-in object stands for; false when there is none.
    bool getDMObject(tgPlugIn::IDMObject* obj, tgUInt4& index, tgDataTbl*& table) const;
    tgDMObject* getDMObject(tgPlugIn::IDMObject* obj) const;

    // ---- failure conversion: raise tgDMPlugInError 3042
    [[noreturn]] void iException(tgUInt4 msgId, const tgString& msg) const;
    [[noreturn]] void iException(const tgCommon::IException& e) const;
    [[noreturn]] void iException(const tgException& e) const;

    // The process-wide name space of names handed to plug-ins, and message
    // sink (made by the first init).
    static const tgNativeNS& nativeNS();
    static tgDMPlugInMessage* getPlugInMessage();

private:
    template <class F>
    auto guard(F body) const -> decltype(body());
    // The plug-in object of a table entry as interface I (null when the
    // table yields none); tgPlugInError status 2 when it refuses I.
    template <class I>
    tgCommon::SPtr<I> entryObject(tgUInt4 table, tgUInt4 index) const;
    tgCommon::SPtr<tgPlugIn::IDMFile> fileObject(tgUInt4 file) const;
    // A description of a file (existing or not) of an owner, for one call.
    tgCommon::SPtr<tgPlugIn::IDMFile> transientFile(const tgString& name, tgUInt4 owner, tgUInt4 ownerTable) const;
    // The library database; tgDMError 3003 when the library is not open.
    tgLibData* openLibData() const;
    tgString nativeLibName() const;

    tgScalarName libName;
    mutable tgLibData* libData;
    tgString storageClass;
    tgString systemName;
    tgCommon::SPtr<tgPlugIn::ILib> lib;
    tgCommon::SPtr<tgPlugIn::ILocking> locking;
    tgCommon::SPtr<tgPlugIn::IAccessControl> accessControl;
    tgCommon::SPtr<tgPlugIn::IVersionControl> vc;
    // The observer handed to the version control; detached and removed
    // when the link ends, so that it never reaches a link that is gone.
    tgCommon::SPtr<tgVCObserverProxy> vcProxy;
    tgCommon::SPtr<tgDMAccess> access;
};

}  // namespace Tesselgrid_4

// Releases the read caches of databases still partly read; registered with
// the C library's exit handlers by the first link, callable by programs.
extern "C" __attribute__((visibility("default"))) void CleanUpOnExit();
