// A storage plug-in for tests: keeps a library in memory (per library path,
// so that a reopened library finds what an earlier one made), records every
// call it receives, and can be told to lack an interface or to fail a call.
// Registered with the plug-in manager under several class identifiers, each
// with its own options; TG_DM_STORAGE_SYSTEMS names them for the allow-list.
#ifndef TG_FAKEDMSYSTEM_H
#define TG_FAKEDMSYSTEM_H

#include <map>
#include <set>
#include <string>
#include <vector>

#include "IDMAccess.h"
#include "IDMObject.h"
#include "IVersionControl.h"
#include "SPtr.h"

namespace tgFake {

// The class identifiers: the complete system (also registered as
// "tgDMFileSys", the default of libraries without a description file), one
// without the locking interface, one with access control, one with version
// control.
constexpr const char* fullSystem = "tgFakeDMSystem";
constexpr const char* noLockingSystem = "tgFakeNoLocking";
constexpr const char* accessSystem = "tgFakeAccessSystem";
constexpr const char* vcSystem = "tgFakeVCSystem";

// What one library path holds, and what its plug-ins were asked.
struct Store {
    std::set<std::string> cells;
    std::map<std::string, std::string> views;      // "name/type" -> type
    std::map<std::string, std::string> cellViews;  // "cell/view" -> view type
    std::set<std::string> files;                   // "owner:name"
    std::vector<std::pair<std::string, std::string>> attrs;
    std::vector<std::string> calls;
    std::map<std::string, unsigned> lockStatus;  // file name -> 0, 1, 2
    // Calls whose name is in this set throw a plug-in error (9014).
    std::set<std::string> failing;
    // Access requests answered false (access-control system).
    bool refuseAccess = false;
    // What the plug-in's last init received.
    std::string initPath, initWritePath;
    unsigned initMode = 99;
    // Held by the library's plug-in while it lives.
    tgPlugIn::IDMAccess* access = nullptr;
    tgPlugIn::IVCMessageObserver* vcObserver = nullptr;
    std::string lastViewTypeBuffer;
    // Where temporary files are made (the write path when empty); each is
    // made empty, as a storage system makes them.
    std::string tempDir;
    unsigned tempCount = 0;

    bool called(const std::string& call) const;
    size_t count(const std::string& call) const;
};

// Registers the factories (once per process) and names the classes in the
// allow-list setting.
void registerSystems();
// The store of a library path (made empty on first request); forget drops
// every store.
Store& store(const std::string& path);
void forgetStores();
// Plug-in objects of the fakes alive now (ASan checks the rest).
int liveObjects();
// Whether calls are recorded (benchmarks switch it off).
extern bool recordCalls;

}  // namespace tgFake

#endif
