// What the technology fuzz target and its seed writer share: a scratch
// directory that is also the working directory, and one library "lib"
// served by the in-memory storage plug-in of the library-management tests,
// whose library files lie in the library's directory by their names (the
// technology file is "lib/techDB").
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>

#include "tgFakeDMSystem.h"
#include "tgLib.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgString.h"
#include "tgTechInit.h"

namespace tgTechFuzz {

using namespace Tesselgrid_4;

inline tgScalarName name(const char* text) { return tgScalarName(tgNativeNS(), text); }

// The technology file of the library, relative to the scratch directory.
constexpr const char* techFile = "lib/techDB";

inline std::string& scratch()
{
    static std::string dir;
    return dir;
}

// Starts the libraries in a new scratch directory (removed at exit) and
// makes the library.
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
    tgTechInit(5, 520);
    const std::string libDir = std::string(dir) + "/lib";
    std::filesystem::create_directory(libDir);
    return tgLib::create(name("lib"), tgString(libDir.c_str()), tgcSharedLibMode, tgString(tgFake::fullSystem));
}

}  // namespace tgTechFuzz
