#pragma once

#include <string>

#include "HashTable.h"
#include "IBase.h"

namespace tgCommon {

// Class factories by class identifier. Keys are the manager's own copies;
// values are factory pointers on which the table holds no reference.
typedef HashTable<const char*, IBase*> PlugInTable;

// The process-wide plug-in manager: creates components by class identifier.
// A factory comes from the table (registered by a plug-in's init entry or
// cached by an earlier lookup), else from the library named by the class's
// description file (see PlugInDef and PlugInLib); the factory is then cached
// under the requested class identifier. Every failure throws tgPlugInError.
// Not locked: used by one thread at a time.
class tgPlugInMgr {
public:
    static tgPlugInMgr* getPlugInMgr();

    // A new component of the class as interface iid, with one reference for
    // the caller. Throws the factory's status when it cannot make one, and
    // cIncompatible when the component refuses the running libraries.
    void createInstance(const char* classId, IBase* outer, const Guid& iid, void** out);
    // The class's factory as interface iid, with one reference for the caller.
    void getClassFactory(const char* classId, const Guid& iid, void** out);
    // Throws cFail when the class identifier already has a factory. No
    // reference is taken.
    static void registerFactory(const char* classId, IFactory* factory);
    // Throws cFail when the class identifier has no factory. The factory gets
    // no release.
    static void revokeFactory(const char* classId);
    // Asks a component offering ICompatibility to validate(); throws
    // cIncompatible when it refuses or throws an IException.
    void checkCompatibility(IBase* component, const char* classId) const;

    // TG_PLUGIN_PATH as read at the first call; "" when not set.
    const char* getPlugInSearchPath() const;
    // <data directory>/plugins, computed once.
    static const char* getPlugInDir();
    static const char* getPlugInExt() { return plugInExt; }

    static constexpr const char* plugInExt = ".plg";

    tgPlugInMgr(const tgPlugInMgr&) = delete;
    tgPlugInMgr& operator=(const tgPlugInMgr&) = delete;

private:
    tgPlugInMgr();
    ~tgPlugInMgr();

    PlugInTable m_table;
};

}  // namespace tgCommon
