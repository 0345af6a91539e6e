#pragma once

#include <string>

namespace tgCommon {

// The directories of the installation, found from the location of this
// library's own file, which lies three levels below the install directory:
// <install>/lib/<platform>/<variant>/libtgCommon.so. Programs are in the
// parallel tree under bin, data in <install>/data.
//
// Each directory is computed at its first request and kept; the returned
// texts stay valid for the life of the process. A path the directories cannot
// be derived from throws tgPlugInError (cNotFound).
class InstallDir {
public:
    static constexpr const char* dirSep = "/";
    static constexpr const char* prefix = "lib";
    static constexpr const char* suffix = ".so";

    // Full path of the loaded libtgCommon file; empty when the loader gives
    // no answer (and asked again next time).
    static const char* getLibPath();
    static const char* getLibDir();
    static const char* getBinDir();
    static const char* getInstallDir();
    static const char* getDataDir();
    // LD_LIBRARY_PATH, or "" when not set.
    static const char* getEnvLibPath();

protected:
    // The derivations from a library path, shared by the cached operations.
    static std::string libDirOf(const std::string& libPath);
    static std::string binDirOf(const std::string& libDir);
    static std::string installDirOf(const std::string& libPath);
};

}  // namespace tgCommon
