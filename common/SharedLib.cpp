#include "SharedLib.h"

#include <dlfcn.h>

#include <set>

#include "InstallDir.h"
#include "PlugInDef.h"
#include "tgPlugInError.h"

namespace tgCommon {

namespace {

[[noreturn]] void throwNotOpen()
{
    throw tgPlugInError(IBase::cNotFound, "The shared library is not open\n");
}

[[noreturn]] void throwFileError(const PlugInDef& def, const std::string& what)
{
    std::string msg = "The plug-in file \"" + def.getPlugInFile() + "\" " + what;
    throw tgPlugInError(IBase::cPlugInFileError, msg.c_str());
}

}  // namespace

// ---------------------------------------------------------------- SharedLib

SharedLib::SharedLib(const char* name) : m_name(name ? name : ""), m_handle(nullptr) {}

void SharedLib::getName(std::string& out) const
{
    out = std::string(InstallDir::prefix) + m_name + InstallDir::suffix;
}

const char* SharedLib::getPath() const
{
    if (m_path.empty())
        getName(m_path);
    return m_path.c_str();
}

void SharedLib::open()
{
    const char* path = getPath();
    void* handle = dlopen(path, RTLD_LAZY | RTLD_GLOBAL);
    if (!handle) {
        const char* why = dlerror();
        std::string msg = std::string("Error loading library '") + path + "'. " + (why ? why : "");
        throw tgPlugInError(IBase::cSharedLibNotFound, msg.c_str());
    }
    m_handle = handle;
}

void* SharedLib::getSymbol(const char* symbol) const
{
    if (!m_handle)
        throwNotOpen();
    return dlsym(m_handle, symbol);
}

int SharedLib::close()
{
    if (!m_handle)
        throwNotOpen();
    if (dlclose(m_handle) != 0) {
        const char* why = dlerror();
        throw tgPlugInError(IBase::cFail, why ? why : "");
    }
    m_handle = nullptr;
    return 0;
}

// ---------------------------------------------------------------- PlugInLib

PlugInLib::PlugInLib(const char* classId) : SharedLib(""), m_actualClassId(classId ? classId : "")
{
    getSharedLibName(m_path);
    open();
}

void PlugInLib::getSharedLibName(std::string& path)
{
    // Class identifiers already visited, to stop a treatAs cycle.
    std::set<std::string> visited;
    for (;;) {
        visited.insert(m_actualClassId);
        PlugInDef def(m_actualClassId);
        def.load();

        std::string value;
        if (def.getTreatAs(value)) {
            // The redirection names a class, never a path: a "/" would let the
            // file choose a description file outside the search directories.
            if (value.empty() || value.find('/') != std::string::npos)
                throwFileError(def, "specifies the 'treatAs' attribute '" + value +
                                        "', which is not a class ID.");
            if (visited.count(value))
                throwFileError(def, "redirects with the 'treatAs' attribute to class ID '" + value +
                                        "', which has already been visited.");
            m_actualClassId = value;
            continue;
        }

        def.getLibBaseName(value);
        // The library's location is named by "directory" only; a base name
        // holding a "/" would let it load a file from anywhere.
        if (value.find('/') != std::string::npos)
            throwFileError(def, "specifies the 'lib' attribute '" + value +
                                    "', which is not a library base name.");
        m_name = value;
        getName(path);
        std::string dir;
        if (def.getLibDir(dir)) {
            std::string full;
            getFullPath(dir, def.getPlugInFile(), full);
            path = full + InstallDir::dirSep + path;
        }
        return;
    }
}

void PlugInLib::getFullPath(const std::string& dir, const std::string& plugInFile, std::string& out) const
{
    if (!dir.empty() && dir[0] == '/') {
        out = dir;
        return;
    }
    std::string::size_type slash = plugInFile.rfind('/');
    out = (slash == std::string::npos ? std::string() : plugInFile.substr(0, slash + 1)) + dir;
}

}  // namespace tgCommon
