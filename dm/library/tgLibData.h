// The library database: one per open library, never written to a file of
// its own. Its tables cache what the storage plug-in reports (cells 12,
// views 13, cell views 14, library files 15); it owns the link to the
// plug-in and keeps the library's access grants, its description-file
// attributes' read-only switch and its data compression level. It is also
// the library object the storage plug-in sees (tgPlugIn::IDMLib), which
// counts no references: it lives until the library is closed.
#pragma once
#include "IDMObject.h"
#include "tgArray.h"
#include "tgDMEnums.h"
#include "tgDatabase.h"
#include "tgName.h"
#include "tgString.h"

namespace Tesselgrid_4 {

class tgBaseCollection;
class tgBaseIter;
class tgDMAttrArray;
class tgDMILink;
class tgLib;
class tgLibHashTbl;
class tgLibSessionObserverPvt;
class tgObject;

class __attribute__((visibility("default"))) tgLibData : public tgDatabase, public tgPlugIn::IDMLib {
public:
    static constexpr tgUInt4 numBuiltInSlots = 19;
    static constexpr tgUInt4 numListedApart = 2;
    static const tgUInt8 builtInIDs[20];
    static constexpr tgInt4 noAccess = -1;
    // Slots of the contents tables.
    static constexpr tgUInt4 cellSlot = 12;
    static constexpr tgUInt4 viewSlot = 13;
    static constexpr tgUInt4 cellViewSlot = 14;
    static constexpr tgUInt4 fileSlot = 15;

    static const char* const defaultPlugInName;     // "tgDMFileSys"
    static const char* const libReadOnlyAttrKeyWord;  // "libReadOnly"
    static const char* const libDataFileName;       // ".tglib"
    static const char* const libraryKeyWord;        // "Library"
    static const char* const dmSystemKeyWord;       // "DMSystem"
    static const char* const nameAttrKeyWord;       // "Name"
    static const char* const libDBFileName;         // "lib.db"
    static const char* const identString;           // what-marker and database kind

    // The library name index (null until first needed) and the session
    // observer that drops it when static memory is minimised.
    static tgLibHashTbl* hashTbl;
    static tgLibSessionObserverPvt* sessionObserver;

    // ---- create, open, find, close
    static tgLibData* create(const tgScalarName& name, const tgString& path, tgLibMode mode, const tgString& dmSystem,
                             const tgDMAttrArray* attrs);
    static tgLibData* open(const tgScalarName& name, const tgString& path, const tgString& writePath,
                           tgLibMode mode);
    static tgLibData* find(const tgScalarName& name);
    // Observers first, then every grant released, the plug-in's pre-close
    // call, and the database deleted.
    void close();
    ~tgLibData() override;

    // ---- library description file (.tglib)
    // The storage system named by the file at libPath ("tgDMFileSys" when
    // there is none).
    static void getPlugInFromFile(const tgString& libPath, tgString& dmSystem);
    // The storage system and its attributes; attrs is left as it is when
    // the file is missing or empty.
    static void getAttrsFromFile(const tgString& libPath, const tgScalarName& libName, tgString& dmSystem,
                                 tgDMAttrArray& attrs);
    static bool existsOnDisk(const tgString& path);

    // ---- start-up hooks
    static void initAppDefs();
    static void initBaseDataTbls();
    static void initObservers();

    // ---- name index
    static void initLibHashTbl();
    static void minimizeStaticVM();

    // ---- access
    tgLibAccessLevel getAccessLevel() const;
    // Asks the plug-in (3104 for write access to a read-only library);
    // false when refused.
    bool getAccess(tgLibAccess access, unsigned timeout);
    void releaseAccess();
    // Pushes a grant.
    void initAccess(tgLibAccess access);
    // Writes the kind of the most recent grant.
    void setAccessType(tgLibAccess access);
    // Whether some grant is held / the outermost grant is write.
    bool isAccessed() const { return accessTop != noAccess; }
    bool isWriteAccessed() const;
    // 3057 naming "read" or "write" unless accessed so.
    void checkAccess(tgLibAccess needed) const;
    void validateObjectPageTbls();
    void invalidateObjectPageTbls();

    // ---- attributes and plug-in
    void getAttributes(tgDMAttrArray& attrs) const;
    void setAttributes(const tgDMAttrArray& attrs);
    tgDMILink* getLink() const { return link; }
    bool isReadOnlyToAll() const { return readOnlyToAll != 0; }
    bool isOnMVFS() const { return onMVFS != 0; }
    // Decides the versioned-file-system flag from the full path.
    void checkForMVFS();

    // ---- members
    const tgScalarName& getName() const { return name; }
    // The name's text in the native name space (kept for look-ups).
    const tgString& getNativeName() const { return nativeName; }
    const tgString& getPath() const { return path; }
    const tgString& getFullPath() const { return fullPath; }
    const tgString& getWritePath() const { return writePath; }
    tgLibMode getMode() const { return mode; }
    tgLib* getLib();
    tgUInt4 getFirstFile();
    tgUInt4 getFirstFileMember() const { return firstFile; }
    void setFirstFile(tgUInt4 file) { firstFile = file; }
    int getCompressionLevel() const { return compressionLevel; }
    void setCompressionLevel(int level) { compressionLevel = level; }
    // While the switch is on, the contents tables answer look-ups from what
    // they hold and ask the storage plug-in nothing (used where the tables
    // are consulted from inside a plug-in's own report). Switched on for the
    // life of a CacheOnly object; these nest.
    bool isCacheOnly() const { return cacheOnlyDepth != 0; }
    class CacheOnly {
    public:
        explicit CacheOnly(tgLibData* db) : db(db) { db->cacheOnlyDepth++; }
        ~CacheOnly() { db->cacheOnlyDepth--; }
        CacheOnly(const CacheOnly&) = delete;
        CacheOnly& operator=(const CacheOnly&) = delete;

    private:
        tgLibData* db;
    };
    // Set by the opening of a definition list for an open library whose
    // definition moved.
    bool isMarkedForReopen() const { return markedForReopen; }
    void setMarkedForReopen(bool on) { markedForReopen = on; }
    // The open technology database that serves the library (its own, or
    // one reached through its attachment), as a database registry index;
    // 0xFFFFFFFF for none. Kept by the technology library; it counts
    // nothing and goes with the library.
    tgUInt4 getTechDataIndex() const { return techDataIndex; }
    void setTechDataIndex(tgUInt4 index) { techDataIndex = index; }

    // ---- tgDatabase
    tgUInt2 getSchemaRev() const override { return 0; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override;
    void getDataTypeName(tgUInt4 slot, tgString& name) const override;
    bool collIncludes(const tgBaseCollection& c, const tgObject* obj) const override;
    void getIterFirst(tgBaseIter& it) const override;
    tgUInt8 calcVMSize() const override;
    void getDatabaseName(tgString& name) const override;
    void initDynamicData() override;
    bool getReadCache(tgString& path) override;
    void releaseReadCache(const tgString&) override {}

    // ---- tgPlugIn::IDMLib
    tgCommon::IBase::Status queryInterface(const tgCommon::Guid& iid, void** out) override;
    uint64_t addRef() override { return 2; }
    uint64_t release() override { return 1; }
    uint64_t getRefCount() override { return 2; }
    bool isContainer() override { return false; }
    bool isLib() override { return true; }
    bool isCell() override { return false; }
    bool isView() override { return false; }
    bool isCellView() override { return false; }
    bool isDMFile() override { return false; }
    void getDMFiles(tgPlugIn::IDMFileIter*& files) override;
    tgPlugIn::StringResult getLibName() override;
    void getCells(tgPlugIn::ICellIter*& cells) override;
    void getViews(tgPlugIn::IViewIter*& views) override;
    void getCellViews(tgPlugIn::ICellViewIter*& cellViews) override;

    // The IDMLib face as the plug-in sees it.
    tgPlugIn::IDMLib* getIDMLib() { return this; }

private:
    tgLibData(const tgScalarName& name, const tgString& path, const tgString& writePath, tgLibMode mode,
              tgDMILink* link);
    void releaseAllAccess();

    tgScalarName name;
    tgString nativeName;
    tgString path;
    tgString fullPath;
    tgString writePath;
    tgUInt4 firstFile;
    tgDMILink* link;
    tgLibMode mode;
    tgInt4 accessTop;
    tgLibAccessEnum* accessKinds;
    tgUInt4 accessCapacity;
    tgInt4 readOnlyToAll;
    tgInt4 compressionLevel;
    tgInt4 onMVFS;
    bool markedForReopen;
    tgUInt4 cacheOnlyDepth;
    tgUInt4 techDataIndex = tgNullIndex;
};

typedef tgArray<tgLibData*> tgLibDataArray;

}  // namespace Tesselgrid_4
