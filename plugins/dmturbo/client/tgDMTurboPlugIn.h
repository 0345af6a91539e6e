// The storage plug-in "tgDMTurbo": one object serves one open library whose
// management data a library server keeps. Cell, view, cell-view and file
// operations only record actions in the operation log; taking library access
// brings this process's copy of the library up to date from the server, and
// giving the last grant back sends the log. The data of the library's files
// lies in numbered data files of the library directory, which every client
// reads and writes itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "IAccessControl.h"
#include "IDMSystemCaps.h"
#include "ILib.h"
#include "ILocking.h"
#include "ProcInfo.h"
#include "SPtr.h"
#include "tgDMTurboCSMsg.h"
#include "tgDMTurboDataFiles.h"
#include "tgDMTurboLibAttrs.h"
#include "tgDMTurboLog.h"
#include "tgDMTurboStringTbl.h"

namespace tgPlugIn {
class IDMAccess;
class IPlugInMessage;
}

namespace tgDMTurbo {

class LibServer;

class PlugIn : public tgPlugIn::ILib,
               public tgPlugIn::IAccessControl,
               public VLogRun,
               public tgPlugIn::ILocking,
               public tgPlugIn::IDMSystemCaps {
public:
    // Seconds a lock request waits for the library access it needs when it
    // has names or changes to send first and holds no access.
    static unsigned s_implicitAccessSeconds;

    static const char* getPlugInName();

    PlugIn();
    ~PlugIn() override;
    PlugIn(const PlugIn&) = delete;
    PlugIn& operator=(const PlugIn&) = delete;

    Status queryInterface(const tgCommon::Guid& iid, void** out) override;
    // The count before the increment.
    uint64_t addRef() override;
    // The count after the decrement; the object ends at 0.
    uint64_t release() override;
    uint64_t getRefCount() override { return 1; }

    // ILib
    void init(const char* libName, const char* libPath, tgPlugIn::tgLibModeEnum mode, const char* writePath,
              tgPlugIn::IDMAccess* access, tgPlugIn::IAttrIter* attrs) override;
    bool libExists(const char* path) override;
    void libPreCreate() override;
    void libPostCreate() override;
    void libPreOpen() override;
    void libPostOpen() override;
    void libPreClose() override;
    void cellCreate(const char* cellName) override;
    bool cellFind(const char*) override { return false; }
    bool cellValidate(const char*) override { return true; }
    void cellPreFind() override {}
    void cellValidateDestroy(tgPlugIn::ICell* cell) override;
    void cellDestroy(tgPlugIn::ICell* cell) override;
    void viewCreate(const char* viewName, const char* viewType) override;
    bool viewFind(const char*, const char*) override { return false; }
    bool viewValidate(const char*, const char*) override { return true; }
    void viewPreFind(const char*) override {}
    void viewPreFind() override {}
    void viewValidateDestroy(tgPlugIn::IView* view) override;
    void viewDestroy(tgPlugIn::IView* view) override;
    void cellViewCreate(const char* cellName, const char* viewName, const char* viewType) override;
    bool cellViewFind(const char*, const char*, const char*) override { return false; }
    // The buffer is not written.
    bool cellViewFindViewType(const char*, const char*, char*) override { return false; }
    bool cellViewValidate(const char*, const char*, const char*) override { return true; }
    void cellViewPreFind(tgPlugIn::ICell*) override {}
    void cellViewPreFind(tgPlugIn::IView*) override {}
    void cellViewPreFind() override {}
    void cellViewPreSetView(tgPlugIn::ICellView* cellView, tgPlugIn::IView* newView,
                            tgPlugIn::IDMFile* primaryFile) override;
    void cellViewPostSetView(tgPlugIn::ICellView*) override {}
    void cellViewValidateDestroy(tgPlugIn::ICellView* cellView) override;
    void cellViewDestroy(tgPlugIn::ICellView* cellView) override;
    void fileCreate(const char* name, tgPlugIn::IDMObject* owner, bool primary) override;
    bool fileFind(const char*, tgPlugIn::IDMObject*) override { return false; }
    bool fileValidate(const char*, tgPlugIn::IDMObject*) override { return true; }
    void filePreFind(tgPlugIn::IDMObject*) override {}
    void filePreSetLeader(tgPlugIn::IDMFile*, tgPlugIn::IDMFile*) override {}
    void filePostSetLeader(tgPlugIn::IDMFile* file) override;
    void filePreSetName(tgPlugIn::IDMFile* file, const char* newName) override;
    void filePostSetName(tgPlugIn::IDMFile* file) override;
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
    void fileValidateDestroy(tgPlugIn::IDMFile* file, tgPlugIn::tgSaveRecoverTypeEnum type) override;
    void fileDestroy(tgPlugIn::IDMFile* file, tgPlugIn::tgSaveRecoverTypeEnum type) override;
    bool exists(tgPlugIn::IDMFile* file, tgPlugIn::tgSaveRecoverTypeEnum type) override;

    // IAccessControl
    bool getAccess(tgPlugIn::tgLibAccessEnum level, uint32_t timeout) override;
    void releaseAccess() override;

    // VLogRun: applies an action that another client sent.
    void execute(char operation, char layout, uint32_t* words) override;

    // ILocking
    bool lock(tgPlugIn::IDMFile* file) override;
    void unlock(tgPlugIn::IDMFile* file) override;
    tgPlugIn::tgLockStatusEnum getLockStatus(tgPlugIn::IDMFile* file) override;
    // Keeps the sink and gives it the notes gathered so far.
    void setPlugInMessage(tgPlugIn::IPlugInMessage* sink) override;

    // IDMSystemCaps
    bool queryCapability(const char* name) override;
    bool getMetric(const char* name, uint32_t& value) override;
    bool getMetric(const char* name, double& value) override;

    // Not in an interface.
    void getAttributes(tgPlugIn::IAttrIter*& attrs, int onlySet);
    // Sends the pending log (and the names it uses) when there is one.
    void updateServer();
    // Whether the process a cache file names may still run.
    bool alive(const tgCommon::ProcInfo& process);
    // The words naming an object at the server, names interned locally.
    void encode(tgPlugIn::IDMObject* object, std::vector<uint32_t>& words);
    // A description built from names (kind 1 cell, 2 view, 3 cell view), or
    // null; the caller takes the first reference.
    tgPlugIn::IDMObject* getDMObj(unsigned kind, const uint32_t* names);
    bool hasCacheFiles(tgPlugIn::IDMObject* object, bool othersOnly);
    bool hasLockedFiles(tgPlugIn::IDMObject* object, bool othersOnly);

    // State, for tests and the access object's users.
    uint32_t getLibKey() const { return m_libKey; }
    int32_t getAccessCount() const { return m_accessCount; }
    bool isExclusive() const { return m_exclusive != 0; }
    DMLog& getLog() { return m_log; }
    StringTbl& getStrings() { return m_strings; }
    StringTbl& getMasterStrings() { return m_masterStrings; }
    DataFiles& getDataFiles() { return m_files; }
    LibAttrs& getLibAttrs() { return m_attrs; }
    CSMsg& getMsg() { return m_msg; }
    // Binds the object to a server proxy (one reference taken).
    void setServer(LibServer* server);

private:
    void logAction(const class Action& action);
    // An add or remove of a cell (kind 1), view (2) or cell view (3) by its
    // names, or of a described object.
    void logNames(char operation, unsigned kind, const char* first, const char* second = nullptr,
                  const char* third = nullptr);
    void logObject(char operation, tgPlugIn::IDMObject* object);
    void validateDestroy(tgPlugIn::IDMObject* object);
    void takeServer();
    // Sends the open or create request in the message and keeps the key.
    void takeLibKey();
    // Asks for the library's exclusive hold: 8011 when refused.
    void takeExclusiveHold();
    // The reply of a granted access request.
    void applyAccessReply(char status);
    // Pending records in texts, to be written again with the identifiers of
    // the table that a grant brings.
    void rebasePendingLog(const std::vector<std::vector<std::string>>& texts,
                          const std::vector<std::pair<char, uint8_t>>& heads);
    // A lock request with its object; sends what it needs first.
    bool lockRequest(uint32_t id, tgPlugIn::IDMFile* file, uint32_t& code);
    uint32_t fileLockStatus(tgPlugIn::IDMFile* file);
    std::string wirePath() const;
    void notify(const std::string& note);

    tgCommon::ProcInfo m_procInfo;
    std::string m_libName;
    std::string m_libPath;
    std::string m_writePath;
    LibAttrs m_attrs;
    int64_t m_refCount;
    tgCommon::SPtr<tgPlugIn::IDMAccess> m_dmAccess;
    LibServer* m_server;
    CSMsg m_msg;
    uint32_t m_libKey;
    DMLog m_log;
    StringTbl m_masterStrings;
    StringTbl m_strings;
    int32_t m_accessCount;
    tgPlugIn::tgLibModeEnum m_libMode;
    int32_t m_exclusive;
    tgPlugIn::tgLibAccessEnum m_accessLevel;
    DataFiles m_files;
    tgPlugIn::IPlugInMessage* m_sink;
    std::vector<std::string> m_notes;
    // The file being renamed and its old name, between the two rename hooks.
    tgPlugIn::IDMFile* m_renaming;
    std::string m_oldName;
};

}  // namespace tgDMTurbo
