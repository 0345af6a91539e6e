// The file-system storage plug-in: one component per open library, keeping
// the library as a directory tree. The library directory holds the library
// description file ".tglib", library files and one directory per cell; a
// cell directory holds the cell's files and one directory per cell view; a
// cell-view directory holds "master.tag", the master file named after the
// view type and further files. Views are names only. The component keeps no
// tables: it answers from the disk each time and reports what it finds
// through the library's access object. Files owned by views are not
// supported.
#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "FactoryBase.h"
#include "IDMAccess.h"
#include "IDMSystemCaps.h"
#include "ILib.h"
#include "Locking.h"
#include "ProcInfo.h"

namespace tgDMFileSys {

class tgDMFileSysComp : public tgPlugIn::ILib, public tgPlugIn::IDMSystemCaps, public Locking {
public:
    static constexpr const char* dmSystemName = "tgDMFileSys";
    static constexpr const char* genericClassId = "tgDMSystem";
    static constexpr const char* libReadOnlyAttrName = "libReadOnly";
    static constexpr const char* vcSystemAttrName = "VCSystem";
    static constexpr const char* fileSystemAttrName = "origFileSystem";
    static constexpr const char* unixFileSystemName = "Unix";
    static constexpr const char* windowsFileSystemName = "Windows";
    static constexpr const char* plugInFileName = ".tglib";
    static constexpr const char* libraryKeyWord = "Library";
    static constexpr const char* dmSystemKeyWord = "DMSystem";
    static constexpr const char* verilogFileName = "verilog.v";
    static constexpr const char* vhdlFileName = "vhdl.vhd";
    // Remote liveness checks of read caches: at most this many seconds per
    // question, in total per period, and the period.
    static constexpr unsigned s_maxCleanUpTimePerHost = 5;
    static constexpr unsigned s_maxTimeToConnectHosts = 25;
    static constexpr unsigned s_periodOfTimeouts = 86400;

    static tgCommon::Factory<tgDMFileSysComp> factory;
    static bool exitHandlerSetUp;

    tgDMFileSysComp();

    // IBase, shared by all facets.
    Status queryInterface(const tgCommon::Guid& iid, void** out) override;
    uint64_t addRef() override;
    uint64_t release() override;
    uint64_t getRefCount() override { return 1; }

    // ILib
    void init(const char* libName, const char* libPath, tgPlugIn::tgLibModeEnum mode, const char* writePath,
              tgPlugIn::IDMAccess* access, tgPlugIn::IAttrIter* attrs) override;
    bool libExists(const char* path) override;
    void libPreCreate() override;
    void libPostCreate() override;
    void libPreOpen() override;
    void libPostOpen() override {}
    void libPreClose() override;
    void cellCreate(const char* cellName) override;
    bool cellFind(const char* cellName) override;
    bool cellValidate(const char* cellName) override;
    void cellPreFind() override;
    void cellValidateDestroy(tgPlugIn::ICell* cell) override;
    void cellDestroy(tgPlugIn::ICell* cell) override;
    void viewCreate(const char*, const char*) override {}
    bool viewFind(const char*, const char*) override { return true; }
    bool viewValidate(const char*, const char*) override { return true; }
    void viewPreFind(const char* viewName) override;
    void viewPreFind() override;
    void viewValidateDestroy(tgPlugIn::IView*) override {}
    void viewDestroy(tgPlugIn::IView*) override {}
    void cellViewCreate(const char* cellName, const char* viewName, const char* viewType) override;
    bool cellViewFind(const char* cellName, const char* viewName, const char* viewType) override;
    bool cellViewFindViewType(const char* cellName, const char* viewName, char* buffer) override;
    bool cellViewValidate(const char* cellName, const char* viewName, const char* viewType) override;
    void cellViewPreFind(tgPlugIn::ICell* cell) override;
    void cellViewPreFind(tgPlugIn::IView* view) override;
    void cellViewPreFind() override;
    void cellViewPreSetView(tgPlugIn::ICellView* cellView, tgPlugIn::IView* view,
                            tgPlugIn::IDMFile* primaryFile) override;
    void cellViewPostSetView(tgPlugIn::ICellView*) override {}
    void cellViewValidateDestroy(tgPlugIn::ICellView* cellView) override;
    void cellViewDestroy(tgPlugIn::ICellView* cellView) override;
    void fileCreate(const char* name, tgPlugIn::IDMObject* owner, bool primary) override;
    bool fileFind(const char* name, tgPlugIn::IDMObject* owner) override;
    bool fileValidate(const char* name, tgPlugIn::IDMObject* owner) override;
    void filePreFind(tgPlugIn::IDMObject* owner) override;
    void filePreSetLeader(tgPlugIn::IDMFile*, tgPlugIn::IDMFile*) override {}
    void filePostSetLeader(tgPlugIn::IDMFile* file) override;
    void filePreSetName(tgPlugIn::IDMFile* file, const char* newName) override;
    void filePostSetName(tgPlugIn::IDMFile*) override {}
    void fileValidateDestroy(tgPlugIn::IDMFile* file) override;
    void fileDestroy(tgPlugIn::IDMFile* file) override;
    bool fileGetCache(tgPlugIn::IDMFile* file, tgCommon::IString*& cachePath) override;
    void fileReleaseCache(tgPlugIn::IDMFile* file, const char* cachePath) override;
    void getPath(tgPlugIn::IDMFile* file, tgCommon::IString*& path) override;
    void getTempFile(tgPlugIn::IDMObject* owner, bool strict, tgCommon::IString*& path) override;
    void getDMSystemName(tgCommon::IString*& name) override;
    void getAttributes(tgPlugIn::IAttrIter*& attrs) override;
    void setAttributes(tgPlugIn::IAttrIter* attrs) override;
    void getPath(tgPlugIn::IDMFile* file, tgPlugIn::tgSaveRecoverTypeEnum type, tgCommon::IString*& path) override;
    void fileCreate(tgPlugIn::IDMFile* file, tgPlugIn::tgSaveRecoverTypeEnum type) override;
    void fileValidateDestroy(tgPlugIn::IDMFile*, tgPlugIn::tgSaveRecoverTypeEnum) override {}
    void fileDestroy(tgPlugIn::IDMFile* file, tgPlugIn::tgSaveRecoverTypeEnum type) override;
    bool exists(tgPlugIn::IDMFile* file, tgPlugIn::tgSaveRecoverTypeEnum type) override;

    // IDMSystemCaps: no capabilities; the metrics "MaxCellViews" and
    // "MaxNameLength".
    bool queryCapability(const char* name) override;
    bool getMetric(const char* name, uint32_t& value) override;
    bool getMetric(const char* name, double& value) override;

    // Locking: scans and paths.
    void collect(tgCellViewTable& found) const override;
    void collect(const std::string& cellName, tgCellViewTable& found) const override;
    void collect(tgPlugIn::IView* view, tgCellViewTable& found) const override;
    void collect(tgCellTable& found) const override;
    void collect(const char* viewName, tgViewTable& found) const override;
    void collect(tgViewTable& found) const override;
    void collect(tgPlugIn::IDMObject* owner, tgFileTable& found) const override;
    std::string getFullPath(tgPlugIn::IDMObject* object) const override;

    // A regular file, or a directory that exists and is not empty.
    bool exists(const std::string& path) const;
    void setLibReadOnly(bool flag) { m_readOnly = flag; }
    bool isLibReadOnly() const { return m_readOnly; }
    // Writes ".tglib", with the component's attributes when asked.
    void createPlugInFile(bool withAttributes);

    // Names and paths.
    std::string getFileName(const std::string& name) const;
    std::string getContainerName(const std::string& entry) const;
    bool isLegalContainerName(const std::string& entry) const;
    std::string getPath(tgPlugIn::ICell* cell) const;
    std::string getPath(tgPlugIn::ICellView* cellView) const;
    std::string getPath(tgPlugIn::IDMObject* object) const;
    std::string getCellPath(const std::string& cellName) const;
    std::string getCellViewPath(const std::string& cellName, const std::string& viewName) const;
    bool cellDirExists(const std::string& cellName) const;
    std::string getPhysicalName(tgPlugIn::IDMObject* owner, const std::string& logicalName) const;
    bool getLogicalName(std::string& name, bool inCellView) const;
    const std::string& getLibPath() const { return m_libPath; }
    const std::string& getWritePath() const { return m_writePath; }
    uint32_t getLibNameSpace() const { return m_nameSpace; }

    // Master files and view types.
    bool readMasterTagFile(const std::string& dir, std::string& name) const;
    void writeMasterTagFile(tgPlugIn::ICellView* cellView, const std::string& masterName) const;
    bool findMasterName(const std::string& dir, std::string& name) const;
    static bool isNotMasterFile(const std::string& entry);
    bool getViewType(const std::string& dir, std::string& viewType) const;
    bool isPrimary(tgPlugIn::IDMObject* owner, const std::string& logicalName) const;

    // The destroy check of cells, cell views and files: returns when the
    // object may go, with its files locked by this process.
    void validateDestroy(tgPlugIn::IDMObject* object);

    // Library files.
    std::string getFilePath(const std::string& name, tgPlugIn::IDMObject* owner) const;
    bool fileExists(const std::string& name, tgPlugIn::IDMObject* owner) const;
    static std::string getSaveRecoverFilePath(tgPlugIn::tgSaveRecoverTypeEnum type, const std::string& path);
    static bool isSaveRecoverFile(const std::string& name);

    // Temporary files.
    void getAlternateWritePath(tgPlugIn::IDMObject* object, bool strict, std::string& directory) const;
    static void getTimeStr(std::string& out);

    // Read caches and the liveness of their owners.
    std::string getCachePath(const std::string& filePath, const tgCommon::ProcInfo& owner) const;
    unsigned getCacheStatusPvt(tgPlugIn::IDMFile* file) const;
    bool hasCacheFiles(tgPlugIn::IDMObject* object, bool othersOnly) const;
    static bool isCacheFile(const std::string& name, tgCommon::ProcInfo* owner);
    void cleanUpCaches(tgPlugIn::IDMObject* object);
    void checkCache(const std::string& path, tgPlugIn::IDMObject* object);
    bool alive(const tgCommon::ProcInfo& owner, tgPlugIn::IDMObject* object);
    bool allowConnectingHost(const std::string& host);
    void updateHostConnectionTime(const std::string& host, unsigned seconds, bool failed);
    const std::set<std::string>& getHostSet() const { return m_hostSet; }
    unsigned getTotal() const { return m_total; }

private:
    friend class tgCommon::Factory<tgDMFileSysComp>;
    ~tgDMFileSysComp() override;

    void loadVCPlugIn(const std::string& name, tgPlugIn::IAttrIter* attrs);
    // The known objects of a kind synchronised with the found ones.
    template <class I, class Iter>
    void sync(Iter* known, tgScanTable<I>& found, bool destroyMissing);
    // Collects what is on disk, takes what the library side knows and syncs.
    template <class I, class Iter, class Collect, class Known>
    void preFind(Collect collectFound, Known takeKnown, bool destroyMissing);

    std::string m_libName;
    std::string m_libPath;
    std::string m_writePath;
    bool m_readOnly;
    uint32_t m_nameSpace;
    tgCommon::SPtr<tgPlugIn::IDMAccess> m_access;
    tgCommon::SPtr<tgCommon::IBase> m_vcPlugIn;
    uint64_t m_refCount;
    tgCommon::ProcInfo m_proc;
    std::string m_hostName;
    std::set<std::string> m_hostSet;
    unsigned m_total;
};

}  // namespace tgDMFileSys

// The C entries of the plug-in library.
extern "C" {
// Registers the factory under "tgDMFileSys" and then "tgDMSystem".
__attribute__((visibility("default"))) void tgDMFileSysInit();
// Releases the process's edit locks; registered as an exit handler.
__attribute__((visibility("default"))) void FileSysExit();
}
