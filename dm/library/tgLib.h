// The library: a named directory of cells, views, cell views and library
// files that one storage plug-in serves. tgLib is the handle of the
// library database's own object (object type 2). Reading a library's
// contents needs access to it; creating and destroying need write access
// as the outermost grant; grants nest and are released in reverse order.
#pragma once
#include "tgDMEnums.h"
#include "tgDMObject.h"
#include "tgGroupCollection.h"

namespace Tesselgrid_4 {

class tgCell;
class tgCellView;
class tgDMAttrArray;
class tgDatabaseCollection;
class tgGroupDef;
class tgNameSpace;
class tgScalarName;
class tgString;
class tgView;

class __attribute__((visibility("default"))) tgLib : public tgDMContainer {
public:
    // A new library at path (nothing there, or an empty writable
    // directory) served by the storage system dmSystem.
    static tgLib* create(const tgScalarName& name, const tgString& path, tgLibMode mode, const tgString& dmSystem,
                         const tgDMAttrArray* attrs = nullptr);
    // Opens the library at path; its description file names the storage
    // system. An empty write path means the library path.
    static tgLib* open(const tgScalarName& name, const tgString& path, const tgString& writePath, tgLibMode mode);
    // The open library of that name, or null.
    static tgLib* find(const tgScalarName& name);
    // A directory is at path and its description file does not name an
    // empty storage system.
    static bool exists(const tgString& path);
    static tgDatabaseCollection getOpenLibs();

    // ---- queries without handle check or access
    void getName(tgScalarName& name) const;
    void getName(const tgNameSpace& ns, tgString& name) const;
    void getPath(tgString& path) const;
    void getFullPath(tgString& path) const;
    void getWritePath(tgString& path) const;
    tgLibMode getMode() const;
    tgLibAccessLevel getAccessLevel() const;
    bool isReadable() const;
    bool isWritable() const;
    bool isMarkedToBeClosed() const;
    void getDMSystemName(tgString& name) const;
    bool hasVC() const;
    tgUInt8 calcVMSize() const;
    bool isDataCompressed() const;
    int getDataCompressionLevel() const;

    // ---- need access (3057 "read" without)
    // Empties attrs, then fills it with the storage plug-in's attributes.
    void getAttributes(tgDMAttrArray& attrs) const;
    tgCollection<tgCell, tgLib> getCells() const;
    tgCollection<tgView, tgLib> getViews() const;
    tgCollection<tgView, tgLib> getViewsByName(const tgScalarName& name) const;
    tgCollection<tgCellView, tgLib> getCellViews() const;
    tgGroupCollection getGroups() const;
    tgGroupCollection getGroups(const tgGroupDef* def) const;
    tgGroupCollection getGroupsByName(const tgString& name) const;
    // A null object means the library itself.
    tgDMObjectIter getControlledObjects(tgVCQueryDepth depth, tgDMObject* obj, int flag) const;
    tgDMObjectVersionRefIter getWorkingVersions(tgVCQueryDepth depth) const;

    // ---- check the handle (3000)
    // False when the storage plug-in refuses the grant.
    bool getAccess(tgLibAccess access, unsigned timeout = 0);
    void releaseAccess();
    // Needs write access as the outermost grant.
    void setAttributes(const tgDMAttrArray& attrs);
    void close();
    void setDataCompressionLevel(int level);
    void unsetDataCompression();
    void refreshDataCompressionLevel();
};

class tgLibV : public tgDMContainerV {
public:
    tgType getType() const override { return tgType(tgcLibType); }
};

}  // namespace Tesselgrid_4

namespace tgCommon {

class IBase;

// The component behind an object of the interface, for applications that
// ask it for optional interfaces.
template <class T>
struct InterfaceAccess;

template <>
struct __attribute__((visibility("default"))) InterfaceAccess<Tesselgrid_4::tgLib> {
    // The library's storage plug-in (its ILib) with one reference for the
    // caller; tgDMError 3000 for a handle that is no library.
    static void getInterface(Tesselgrid_4::tgLib* lib, IBase*& out);
};

}  // namespace tgCommon
