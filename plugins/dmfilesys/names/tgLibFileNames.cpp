#include "tgLibFileNames.h"

#include <climits>

#include "ProcInfo.h"
#include "tgException.h"

namespace tgDMFileSys {

using Tesselgrid_4::tgError;

namespace {

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool tgLibFileNames::isComponent(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

void tgLibFileNames::checkComponent(std::string_view name)
{
    std::string text(name);
    if (name.empty())
        throw tgError(Tesselgrid_4::tgcInvalidNameLength);
    if (name.find('/') != std::string_view::npos)
        throw tgError(Tesselgrid_4::tgcInvalidNameChar, '/', text.c_str());
    if (name == "." || name == ".." || name.find('\0') != std::string_view::npos)
        throw tgError(Tesselgrid_4::tgcInvalidNameSyntax, text.c_str());
}

bool tgLibFileNames::isSaveRecoverFile(std::string_view name)
{
    return !name.empty() && (name.back() == '+' || name.back() == '-');
}

bool tgLibFileNames::isCacheFile(std::string_view name, tgCommon::ProcInfo* owner)
{
    std::string_view ext = cacheExt;
    if (name.size() <= ext.size() || !endsWith(name, ext))
        return false;
    std::string_view rest = name.substr(0, name.size() - ext.size());
    size_t pidDot = rest.rfind('.');
    if (pidDot == std::string_view::npos)
        return false;
    long long pid = 0;
    for (size_t i = pidDot + 1; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) {
        pid = pid * 10 + (rest[i] - '0');
        if (pid > INT_MAX)
            return false;
    }
    if (pid == 0)
        return false;
    if (owner) {
        std::string_view beforePid = rest.substr(0, pidDot);
        std::string host;
        size_t tg = beforePid.rfind(".tg.");
        if (tg != std::string_view::npos) {
            host = beforePid.substr(tg + 4);
        } else {
            size_t dm = beforePid.rfind("data.dm.");
            if (dm != std::string_view::npos)
                host = beforePid.substr(dm + 8);
        }
        owner->set(host, static_cast<unsigned long>(pid));
    }
    return true;
}

std::string tgLibFileNames::getCachePath(const std::string& filePath, const char* host, unsigned long pid)
{
    return filePath + "." + host + "." + std::to_string(pid) + cacheExt;
}

bool tgLibFileNames::isEditLockFile(std::string_view name)
{
    if (name.size() <= 6)
        return false;
    if (endsWith(name, editLockFileExt))
        return true;
    size_t link = name.rfind(editLockFileRhelLinkExt);
    if (link == std::string_view::npos || link < editLockFileExtLen)
        return false;
    return name.find(editLockFileExt, link - editLockFileExtLen) != std::string_view::npos;
}

bool tgLibFileNames::isNotMasterFile(std::string_view name)
{
    return isEditLockFile(name) || name == "data.dm" || name == masterTagFileName || name == "pc.db" ||
           name.substr(0, 4) == ".nfs" || isSaveRecoverFile(name) || isCacheFile(name, nullptr);
}

}  // namespace tgDMFileSys
