#include "InstallDir.h"

#include <dlfcn.h>

#include <cstdlib>

#include "tgPlugInError.h"

namespace tgCommon {

namespace {

// Filled on first use; an empty value means not yet computed.
std::string libPath;
std::string libDir;
std::string binDir;
std::string instDir;
std::string dataDir;

const std::string& requireLibPath()
{
    const char* path = InstallDir::getLibPath();
    if (!*path)
        throw tgPlugInError(IBase::cNotFound,
                            "The location of the library libtgCommon is unknown, so the install "
                            "directory cannot be found.");
    return libPath;
}

}  // namespace

std::string InstallDir::libDirOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        throw tgPlugInError(IBase::cNotFound, ("The library path '" + path +
                                               "' has no directory, so the install directory "
                                               "cannot be found.")
                                                  .c_str());
    return path.substr(0, slash);
}

std::string InstallDir::binDirOf(const std::string& dir)
{
    std::string::size_type lib = dir.rfind("/lib/");
    if (lib == std::string::npos)
        throw tgPlugInError(IBase::cNotFound, ("The library directory '" + dir +
                                               "' does not contain '/lib/', so the program "
                                               "directory cannot be found.")
                                                  .c_str());
    std::string out = dir;
    out.replace(lib, 5, "/bin/");
    return out;
}

std::string InstallDir::installDirOf(const std::string& path)
{
    // Remove the last four components; a run of separators counts as one.
    // "end" is one past the last character still kept.
    std::string::size_type end = path.size();
    for (int count = 4; count > 0; --count) {
        if (end == 0)
            return path;
        std::string::size_type slash = path.rfind('/', end - 1);
        if (slash == std::string::npos)
            return path;
        while (slash > 0 && path[slash - 1] == '/')
            --slash;
        end = slash;
    }
    return path.substr(0, end);
}

const char* InstallDir::getLibPath()
{
    if (libPath.empty()) {
        Dl_info info;
        if (dladdr(reinterpret_cast<void*>(&InstallDir::getLibPath), &info) && info.dli_fname)
            libPath = info.dli_fname;
    }
    return libPath.c_str();
}

const char* InstallDir::getLibDir()
{
    if (libDir.empty())
        libDir = libDirOf(getLibPath());
    return libDir.c_str();
}

const char* InstallDir::getBinDir()
{
    if (binDir.empty())
        binDir = binDirOf(getLibDir());
    return binDir.c_str();
}

const char* InstallDir::getInstallDir()
{
    if (instDir.empty())
        instDir = installDirOf(requireLibPath());
    return instDir.c_str();
}

const char* InstallDir::getDataDir()
{
    if (dataDir.empty())
        dataDir = std::string(getInstallDir()) + dirSep + "data";
    return dataDir.c_str();
}

const char* InstallDir::getEnvLibPath()
{
    const char* value = std::getenv("LD_LIBRARY_PATH");
    return value ? value : "";
}

}  // namespace tgCommon
