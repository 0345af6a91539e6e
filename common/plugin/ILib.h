// The library interface of a storage plug-in (a DM system): one plug-in
// object keeps one open library on its storage. The library-management
// library creates it by the library's storage class, calls init once and
// then forwards every library, cell, view, cell-view and library-file
// operation to it. Names and paths come in as native-name-space text valid
// during the call; strings go out as IString objects carrying one reference
// for the receiver. A plug-in refuses or fails only by throwing an exception
// that implements tgCommon::IException, never through a result.
//
// Locking (required), access control, version control and capabilities
// (optional) are reached from this interface with queryInterface.
#pragma once
#include "DMEnums.h"
#include "IBase.h"
#include "IDMObject.h"
#include "IString.h"

namespace tgPlugIn {

class IDMAccess;

inline constexpr tgCommon::Guid IID_ILib = {
    {0xc0, 0xbc, 0x82, 0xc5, 0x03, 0xdf, 0x4f, 0x47, 0x94, 0x7a, 0x36, 0x9b, 0x6b, 0x8a, 0xfe, 0x25}};

class ILib : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid) { return iid == IID_ILib || tgCommon::IBase::hasIid(iid); }
    static const tgCommon::Guid& getId() { return IID_ILib; }

    // The size of the buffer cellViewFindViewType writes into, its
    // terminating NUL included.
    static constexpr unsigned viewTypeBufferSize = 1000;

    // Once, right after creation. access is kept (with a reference of the
    // plug-in's own) for the library's lifetime; attrs (may be null) lives
    // only during the call. writePath is the library path when no write
    // path was given.
    virtual void init(const char* libName, const char* libPath, tgLibModeEnum mode, const char* writePath,
                      IDMAccess* access, IAttrIter* attrs) = 0;
    virtual bool libExists(const char* path) = 0;
    // The pre operations may throw to refuse; the post operations follow
    // the building of the library database.
    virtual void libPreCreate() = 0;
    virtual void libPostCreate() = 0;
    virtual void libPreOpen() = 0;
    virtual void libPostOpen() = 0;
    virtual void libPreClose() = 0;

    virtual void cellCreate(const char* cellName) = 0;
    // A name the cell table does not hold; true: the table adds it.
    virtual bool cellFind(const char* cellName) = 0;
    // A held name not confirmed since it was entered; false: the entry goes.
    virtual bool cellValidate(const char* cellName) = 0;
    // Brings the cell table up to date before the cells are listed.
    virtual void cellPreFind() = 0;
    virtual void cellValidateDestroy(ICell* cell) = 0;
    virtual void cellDestroy(ICell* cell) = 0;

    virtual void viewCreate(const char* viewName, const char* viewType) = 0;
    virtual bool viewFind(const char* viewName, const char* viewType) = 0;
    virtual bool viewValidate(const char* viewName, const char* viewType) = 0;
    // Before the views of one name are looked up or listed.
    virtual void viewPreFind(const char* viewName) = 0;
    // Before all views are listed.
    virtual void viewPreFind() = 0;
    virtual void viewValidateDestroy(IView* view) = 0;
    virtual void viewDestroy(IView* view) = 0;

    virtual void cellViewCreate(const char* cellName, const char* viewName, const char* viewType) = 0;
    virtual bool cellViewFind(const char* cellName, const char* viewName, const char* viewType) = 0;
    // Writes the view type, NUL-terminated, into buffer (viewTypeBufferSize
    // bytes, zero-filled by the caller), never past its end.
    virtual bool cellViewFindViewType(const char* cellName, const char* viewName, char* buffer) = 0;
    virtual bool cellViewValidate(const char* cellName, const char* viewName, const char* viewType) = 0;
    virtual void cellViewPreFind(ICell* cell) = 0;
    virtual void cellViewPreFind(IView* view) = 0;
    virtual void cellViewPreFind() = 0;
    // primaryFile is null when the cell view has no primary file.
    virtual void cellViewPreSetView(ICellView* cellView, IView* newView, IDMFile* primaryFile) = 0;
    virtual void cellViewPostSetView(ICellView* cellView) = 0;
    virtual void cellViewValidateDestroy(ICellView* cellView) = 0;
    virtual void cellViewDestroy(ICellView* cellView) = 0;

    // primary: the primary file of a cell view.
    virtual void fileCreate(const char* name, IDMObject* owner, bool primary) = 0;
    virtual bool fileFind(const char* name, IDMObject* owner) = 0;
    virtual bool fileValidate(const char* name, IDMObject* owner) = 0;
    virtual void filePreFind(IDMObject* container) = 0;
    // leader is null when the file loses its leader.
    virtual void filePreSetLeader(IDMFile* file, IDMFile* leader) = 0;
    virtual void filePostSetLeader(IDMFile* file) = 0;
    virtual void filePreSetName(IDMFile* file, const char* newName) = 0;
    virtual void filePostSetName(IDMFile* file) = 0;
    virtual void fileValidateDestroy(IDMFile* file) = 0;
    virtual void fileDestroy(IDMFile* file) = 0;
    // true: a read cache exists and cachePath (then always set) names it.
    virtual bool fileGetCache(IDMFile* file, tgCommon::IString*& cachePath) = 0;
    virtual void fileReleaseCache(IDMFile* file, const char* cachePath) = 0;
    // The path of a file, existing or to be made; null means the empty path.
    virtual void getPath(IDMFile* file, tgCommon::IString*& path) = 0;
    // A new temporary file next to owner; strict: never in the system's
    // temporary directory. path is always set.
    virtual void getTempFile(IDMObject* owner, bool strict, tgCommon::IString*& path) = 0;
    // name is always set.
    virtual void getDMSystemName(tgCommon::IString*& name) = 0;
    // A null iterator means no attributes.
    virtual void getAttributes(IAttrIter*& attrs) = 0;
    virtual void setAttributes(IAttrIter* attrs) = 0;

    // Save-recover copies of a file.
    virtual void getPath(IDMFile* file, tgSaveRecoverTypeEnum type, tgCommon::IString*& path) = 0;
    virtual void fileCreate(IDMFile* file, tgSaveRecoverTypeEnum type) = 0;
    virtual void fileValidateDestroy(IDMFile* file, tgSaveRecoverTypeEnum type) = 0;
    virtual void fileDestroy(IDMFile* file, tgSaveRecoverTypeEnum type) = 0;
    virtual bool exists(IDMFile* file, tgSaveRecoverTypeEnum type) = 0;
};

}  // namespace tgPlugIn
