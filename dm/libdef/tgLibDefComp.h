// The library-definition plug-in: reads library definition files into
// library-side definition lists, keeps a mirror of each file it read so
// that a list is written back with its comments and its paths as written,
// finds the default definition file, and writes lists to files. Made by
// the plug-in manager under "tgLibDef" (and the generic "tgLibDefSystem").
#pragma once

#include "FactoryBase.h"
#include "ILibDef.h"
#include "tgNativeLibDefListTbl.h"
#include "tgNativeLibDefObservers.h"

namespace tgNativeLibDefPI {

class __attribute__((visibility("default"))) tgLibDefComp : public tgPlugIn::ILibDef,
                                                            public tgCommon::ICompatibility {
public:
    // "tgLibDef".
    static const char* const s_componentName;
    static tgCommon::Factory<tgLibDefComp> s_factory;
    // The default definition file name, "lib.defs".
    static const char* const defaultFileName;

    tgLibDefComp();
    ~tgLibDefComp() override;
    tgLibDefComp(const tgLibDefComp&) = delete;
    tgLibDefComp& operator=(const tgLibDefComp&) = delete;

    // ---- tgCommon::IBase, through both bases
    Status queryInterface(const tgCommon::Guid& iid, void** out) override;
    uint64_t addRef() override;
    uint64_t release() override;
    uint64_t getRefCount() override { return 1; }

    // ---- tgPlugIn::ILibDef
    tgLibDefList* open() override;
    // Reads with both observers held off, so that what the read creates is
    // not mirrored twice.
    tgLibDefList* open(const tgString& path, int followIncludes) override;
    void save(tgLibDefList* list) override;
    // Written through a temporary file and a rename; 3514 when it cannot
    // be written, and the earlier file stays.
    void saveAs(tgLibDefList* list, const tgString& path) override;
    // lib.defs in the working directory (the bare name), else in HOME, else
    // in the directory "libraries" of the install data directory; empty
    // when none is a regular file.
    void getDefaultPath(tgString& path) override;
    void getDefaultFileName(tgString& name) override;
    bool hasPath() override { return false; }
    bool hasWritePath() override { return false; }
    void getLibPath(const Tesselgrid_4::tgLibDef*, tgString& path) override { path = ""; }
    void getLibWritePath(const Tesselgrid_4::tgLibDef*, tgString& path) override { path = ""; }
    // Starts library management, keeps access, enables the observers.
    int init(tgPlugIn::ILibDefAccess* access) override;

    // ---- tgCommon::ICompatibility
    bool validate() override { return true; }

    tgNativeLibDefListTbl& getTable() { return table; }

private:
    tgNativeLibDefListTbl table;
    tgNativeLibDefListMemObserver memObserver;
    tgNativeLibDefListObserver listObserver;
    tgPlugIn::ILibDefAccess* access;
    uint64_t refCount;
};

}  // namespace tgNativeLibDefPI

// Registers the plug-in's factory under "tgLibDef" and "tgLibDefSystem";
// failures (a class registered already) are ignored.
extern "C" __attribute__((visibility("default"))) void tgNativeLibDefInit();
