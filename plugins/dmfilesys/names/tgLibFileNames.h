// How the back end tells its own files apart from library files by name:
// save-recover copies, read caches, edit-lock stakes and their link files,
// and the names that are never a cell view's master file. Also the check
// that keeps every name the back end builds a path from a single path
// component.
#pragma once
#include <string>
#include <string_view>

namespace tgCommon {
class ProcInfo;
}

namespace tgDMFileSys {

class tgLibFileNames {
public:
    static constexpr const char* autoSaveExt = "+";
    static constexpr const char* criticalSaveExt = "-";
    static constexpr const char* cacheExt = ".tgcache";
    static constexpr const char* editLockFileExt = ".zellck";
    static constexpr unsigned editLockFileExtLen = 7;
    static constexpr const char* editLockFileRhelLinkExt = ".RIZA30";
    static constexpr const char* masterTagFileName = "master.tag";
    static constexpr const char* plugInFileName = ".tglib";

    // Base error 41 (empty), 43 ('/') or 42 ("." and "..") for a name that
    // is not exactly one path component.
    static void checkComponent(std::string_view name);
    static bool isComponent(std::string_view name);

    // Ends in "+" or "-".
    static bool isSaveRecoverFile(std::string_view name);
    // A read cache: "<file>.<host>.<pid>.tgcache" with a non-zero decimal
    // process identifier. With owner, the identifier and (when the file
    // part ends in ".tg" or is "data.dm") the host are read back.
    static bool isCacheFile(std::string_view name, tgCommon::ProcInfo* owner);
    // "<path>.<host>.<pid>.tgcache".
    static std::string getCachePath(const std::string& filePath, const char* host, unsigned long pid);
    // A stake file or a stake's unique link file.
    static bool isEditLockFile(std::string_view name);
    // Names that can never be a cell view's master file.
    static bool isNotMasterFile(std::string_view name);
};

}  // namespace tgDMFileSys
