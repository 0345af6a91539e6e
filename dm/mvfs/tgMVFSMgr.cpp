#include "tgMVFSMgr.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tgDMSettings.h"
#include "tgException.h"
#include "tgMVFSObserver.h"
#include "tgString.h"

namespace Tesselgrid_4 {

int tgMVFSMgr::s_checkMVFSUsage = 0;
std::vector<std::string> tgMVFSMgr::s_mountPaths;
std::string tgMVFSMgr::s_mntFilePath = "/proc/mounts";
int tgMVFSMgr::s_initDone = 0;

namespace {

void report(const char* format, const char* file)
{
    tgString reason;
    tgException::getOSErrorStr(reason);
    tgString message(128u);
    message.format(format, file, reason.getData());
    tgMVFSObserver::notifyOnErrorObservers(message);
}

// The mount table writes blanks, tabs, newlines and backslashes in a mount
// point as three-digit octal escapes.
std::string unescapeMountPoint(const std::string& word)
{
    std::string out;
    out.reserve(word.size());
    for (size_t i = 0; i < word.size(); i++) {
        if (word[i] == '\\' && i + 3 < word.size()) {
            const char a = word[i + 1], b = word[i + 2], c = word[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
                i += 3;
                continue;
            }
        }
        out += word[i];
    }
    return out;
}

}  // namespace

void tgMVFSMgr::readSetting()
{
    const tgString& value = tgDMSettings::getValue(tgDMSettings::usingMVFS);
    s_checkMVFSUsage = tgDMSettings::isSet(tgDMSettings::usingMVFS) && value.getData()[0] != 'F' &&
                               value.getData()[0] != 'f'
                           ? 1
                           : 0;
    if (s_checkMVFSUsage)
        buildCache(s_mntFilePath.c_str());
}

void tgMVFSMgr::init()
{
    if (s_initDone)
        return;
    s_initDone = 1;
    readSetting();
}

void tgMVFSMgr::reset()
{
    s_mountPaths.clear();
    s_checkMVFSUsage = 0;
    tgDMSettings::refresh(tgDMSettings::usingMVFS);
    readSetting();
}

bool tgMVFSMgr::matchPath(const char* path)
{
    if (!path)
        return false;
    for (const std::string& mount : s_mountPaths) {
        const size_t n = mount.size();
        if (n == 0 || std::strncmp(path, mount.c_str(), n) != 0)
            continue;
        // /vobs holds /vobs and /vobs/x, not /vobsx.
        if (mount[n - 1] == '/' || path[n] == '\0' || path[n] == '/')
            return true;
    }
    return false;
}

void tgMVFSMgr::buildCache(const char* file)
{
    errno = 0;
    std::ifstream in(file);
    if (!in) {
        report("Unable to open %s system file: %s", file);
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string device, mountPoint, type;
        if (!(words >> device >> mountPoint >> type))
            continue;
        if (type == "mvfs")
            s_mountPaths.push_back(unescapeMountPoint(mountPoint));
    }
    if (in.bad())
        report("Error while reading %s system file: %s", file);
}

}  // namespace Tesselgrid_4
