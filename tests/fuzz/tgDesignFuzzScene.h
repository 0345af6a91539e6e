// What the design fuzz target and its seed writer share: a scratch
// directory that is also the working directory, one library "lib" served by
// the in-memory storage plug-in of the library-management tests, and the
// path of the file of the layout design lib/c/layout in it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tgDesign.h"
#include "tgDesignData.h"
#include "tgDesignInit.h"
#include "tgFakeDMSystem.h"
#include "tgLib.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgString.h"
#include "tgViewTypeTbl.h"

namespace tgDesignFuzz {

using namespace Tesselgrid_4;

inline tgScalarName name(const char* text) { return tgScalarName(tgNativeNS(), text); }

inline std::string& scratch()
{
    static std::string dir;
    return dir;
}

// The path of the design's file, known once the scene is set up.
inline std::string& designFile()
{
    static std::string path;
    return path;
}

inline tgDesign* openDesign(char mode)
{
    return tgDesign::open(name("lib"), name("c"), name("layout"), tgViewType::find(tgString("maskLayout")), mode);
}

// Starts the libraries in a new scratch directory (removed at exit), makes
// the library and the design's cell view and file.
inline tgLib* setUpScene(const char* prefix)
{
    std::string templ = std::string("/tmp/") + prefix + "XXXXXX";
    const char* dir = mkdtemp(templ.data());
    if (!dir || chdir(dir) != 0) {
        std::perror("scratch directory");
        std::abort();
    }
    scratch() = dir;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(scratch(), ec);
    });
    tgFake::registerSystems();
    tgDesignInit(5, 520);
    const std::string libDir = std::string(dir) + "/lib";
    std::filesystem::create_directory(libDir);
    tgLib* lib =
        tgLib::create(name("lib"), tgString(libDir.c_str()), tgcSharedLibMode, tgString(tgFake::fullSystem));
    tgDesign* d = openDesign('w');
    d->save();
    designFile() = static_cast<tgDesignData*>(d->getPageDatabase())->getPath().getData();
    d->purge();
    return lib;
}

}  // namespace tgDesignFuzz
