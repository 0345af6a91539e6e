// Library-management data: a small database of its own that each library,
// cell, view and cell view can carry, kept as the library file "DMData" of
// that container. It holds properties, groups, group definitions,
// data-model features and application extensions for the container; the
// library keeps its data compression level in it. A handle is the database
// object of its database and is valid while the database is open; opening
// an open database adds a reference, closing drops one, and the last close
// purges it.
//
// Modes: 'r' read (the file must exist and not be empty; no edit lock);
// 'a' edit (the edit lock is held; a missing file entry is made; the file
// is read when it has content); 'A' as 'a', and a reopen from 'r' checks
// first that the file was not rewritten meanwhile; 'w' as 'a' but starts
// empty, and a reopen to 'w' empties an open database.
#pragma once

#include "tgAppDefCollection.h"
#include "tgDMDataType.h"
#include "tgDMEnums.h"
#include "tgDatabase.h"
#include "tgFeatureArray.h"
#include "tgGroupCollection.h"
#include "tgObject.h"

namespace Tesselgrid_4 {

class tgAppObjectCollection;
class tgAppObjectDef;
class tgAppObjectDefCollection;
class tgDMContainer;
class tgGroupDef;
class tgLib;
class tgNameSpace;
class tgScalarName;
class tgString;
class tgViewType;

class __attribute__((visibility("default"))) tgDMData : public tgObject {
public:
    // ---- by container (a library, cell, view or cell view handle)
    // 3074 for a mode other than r, a, A, w; 3010 for another handle.
    static tgDMData* open(const tgDMContainer* container, char mode);
    // Read-only from the save-recover copy of that type (3113 when the
    // database is open, 3078 when the file itself is gone, 3112 when the
    // copy is).
    static tgDMData* recover(const tgDMContainer* container, tgSaveRecoverType type);
    static tgDMData* find(const tgDMContainer* container);
    // The file exists and has content (an open database always exists).
    static bool exists(const tgDMContainer* container);
    static bool exists(const tgDMContainer* container, tgSaveRecoverType type);
    // Removes the file with its copies (3084 while open, 3085 when there is
    // none) / only the copy of that type.
    static void destroy(const tgDMContainer* container);
    static void destroy(const tgDMContainer* container, tgSaveRecoverType type);
    static tgDatabaseCollection getOpenDMDataObjs();
    // The data-model revision of the kind, 3.
    static unsigned getRevNumber();

    // ---- the handle is checked (3077)
    void reopen(char mode);
    // 3083 in mode 'r'; 3125 when memory no longer matches the file.
    void save();
    void save(tgSaveRecoverType type);
    void close();
    // Whatever the reference count.
    void purge();
    // Reads the file again; unsaved changes are dropped.
    void revert();
    void getFeatures(unsigned& dataModelRev, tgFeatureArray& features) const;

    // ---- read without a check
    tgLib* getLib() const;
    void getLibName(tgScalarName& name) const;
    void getLibName(const tgNameSpace& ns, tgString& name) const;
    char getMode() const;
    unsigned getRefCount() const;
    bool isModified() const;
    bool isRecovered() const;
    // The database's time stamp (type -1) or that of one of its tables (0
    // for a table that holds nothing); 3089 for any other type.
    tgUInt4 getTimeStamp(tgDMDataType type) const;
    tgGroupCollection getGroups() const;
    tgGroupCollection getGroups(const tgGroupDef* def) const;
    tgGroupCollection getGroupsByName(const tgString& name) const;
    tgCollection<tgAppDef, tgObject> getAppDefsByDataType(tgDMDataType type) const;
    tgAppObjectCollection getAppObjects(const tgAppObjectDef* def) const;
    tgAppObjectDefCollection getAppObjectDefs() const;
};

// ---- the four kinds, by names of an open library (3003 when it is not)

class __attribute__((visibility("default"))) tgLibDMData : public tgDMData {
public:
    static tgLibDMData* open(const tgScalarName& lib, char mode);
    static tgLibDMData* recover(const tgScalarName& lib, tgSaveRecoverType type);
    static tgLibDMData* find(const tgScalarName& lib);
    static bool exists(const tgScalarName& lib);
    static bool exists(const tgScalarName& lib, tgSaveRecoverType type);
    static void destroy(const tgScalarName& lib);
    static void destroy(const tgScalarName& lib, tgSaveRecoverType type);
};

class __attribute__((visibility("default"))) tgCellDMData : public tgDMData {
public:
    // A missing cell is made in every mode but 'r' (3004).
    static tgCellDMData* open(const tgScalarName& lib, const tgScalarName& cell, char mode);
    static tgCellDMData* recover(const tgScalarName& lib, const tgScalarName& cell, tgSaveRecoverType type);
    static tgCellDMData* find(const tgScalarName& lib, const tgScalarName& cell);
    static bool exists(const tgScalarName& lib, const tgScalarName& cell);
    static bool exists(const tgScalarName& lib, const tgScalarName& cell, tgSaveRecoverType type);
    static void destroy(const tgScalarName& lib, const tgScalarName& cell);
    static void destroy(const tgScalarName& lib, const tgScalarName& cell, tgSaveRecoverType type);

    // 3011 for another kind.
    void getCellName(tgScalarName& name) const;
    void getCellName(const tgNameSpace& ns, tgString& name) const;
};

class __attribute__((visibility("default"))) tgViewDMData : public tgDMData {
public:
    // A missing view is made with the view type in every mode but 'r'
    // (3005); 3013 for a handle that is no view type.
    static tgViewDMData* open(const tgScalarName& lib, const tgScalarName& view, const tgViewType* viewType,
                              char mode);
    // Views keep no save-recover copies: 3115.
    static tgViewDMData* recover(const tgScalarName& lib, const tgScalarName& view, tgSaveRecoverType type);
    static tgViewDMData* find(const tgScalarName& lib, const tgScalarName& view, const tgViewType* viewType);
    static bool exists(const tgScalarName& lib, const tgScalarName& view, const tgViewType* viewType);
    // Always false.
    static bool exists(const tgScalarName& lib, const tgScalarName& view, tgSaveRecoverType type);
    static void destroy(const tgScalarName& lib, const tgScalarName& view, const tgViewType* viewType);
    // 3115.
    static void destroy(const tgScalarName& lib, const tgScalarName& view, tgSaveRecoverType type);

    // 3012 for another kind.
    void getViewName(tgScalarName& name) const;
    void getViewName(const tgNameSpace& ns, tgString& name) const;
    tgViewType* getViewType() const;
};

class __attribute__((visibility("default"))) tgCellViewDMData : public tgDMData {
public:
    // Makes a missing cell, view and cell view in every mode but 'r'
    // (3097).
    static tgCellViewDMData* open(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                                  const tgViewType* viewType, char mode);
    // Never makes anything (3097 for a missing cell view).
    static tgCellViewDMData* open(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                                  char mode);
    static tgCellViewDMData* recover(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                                     tgSaveRecoverType type);
    static tgCellViewDMData* find(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view);
    static bool exists(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view);
    static bool exists(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                       tgSaveRecoverType type);
    static void destroy(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view);
    static void destroy(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                        tgSaveRecoverType type);

    // 3016 for another kind.
    void getCellName(tgScalarName& name) const;
    void getCellName(const tgNameSpace& ns, tgString& name) const;
    void getViewName(tgScalarName& name) const;
    void getViewName(const tgNameSpace& ns, tgString& name) const;
    tgViewType* getViewType() const;
};

class tgDMDataV : public tgObjectV {
public:
    bool isDMData() const override { return true; }
};

template <tgTypeEnum T>
class tgDMDataKindV : public tgDMDataV {
public:
    tgType getType() const override { return tgType(T); }
};
typedef tgDMDataKindV<tgcLibDMDataType> tgLibDMDataV;
typedef tgDMDataKindV<tgcCellDMDataType> tgCellDMDataV;
typedef tgDMDataKindV<tgcViewDMDataType> tgViewDMDataV;
typedef tgDMDataKindV<tgcCellViewDMDataType> tgCellViewDMDataV;

}  // namespace Tesselgrid_4
