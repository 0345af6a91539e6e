#pragma once

#include <string>

namespace tgCommon {

// A shared library by base name: the file is "lib" + name + ".so". It is
// never unloaded by destruction.
class SharedLib {
public:
    explicit SharedLib(const char* name);
    virtual ~SharedLib() {}

    // "lib" + name + ".so".
    void getName(std::string& out) const;
    // The path to load; the file name when no path was set.
    const char* getPath() const;

    // Loads the library (lazy binding, global symbols). Throws tgPlugInError
    // (cSharedLibNotFound) with the loader's text on failure.
    void open();
    // The symbol's address, null when absent. Throws tgPlugInError
    // (cNotFound) when the library is not open.
    void* getSymbol(const char* symbol) const;
    // Throws tgPlugInError: cNotFound when not open, cFail when the loader
    // refuses.
    int close();

protected:
    std::string m_name;
    mutable std::string m_path;
    void* m_handle;
};

// The plug-in library of a class identifier: follows the description files'
// "treatAs" redirections to the actual class identifier, then loads the
// library its file names. The library stays loaded for the life of the
// process.
class PlugInLib : public SharedLib {
public:
    explicit PlugInLib(const char* classId);

    // Reads the description files and sets name and path of the library.
    void getSharedLibName(std::string& path);
    const char* getActualClassId() const { return m_actualClassId.c_str(); }
    // An absolute dir as it is, otherwise dir relative to the directory that
    // holds plugInFile.
    void getFullPath(const std::string& dir, const std::string& plugInFile, std::string& out) const;

private:
    std::string m_actualClassId;
};

}  // namespace tgCommon
