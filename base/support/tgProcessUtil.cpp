#include "tgProcessUtil.h"

#include <signal.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "tgException.h"

namespace Tesselgrid_4 {

bool tgIsProcessActive(unsigned int pid)
{
    if (pid == 0 || pid > unsigned(INT_MAX))
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) == 0)
        return true;
    if (errno == ESRCH)
        return false;
    if (errno == EPERM)
        return true;
    throw tgError(171, pid, (const char*)tgOSError().getMsg());
}

void tgGetDirPath(const char* path, char* dirPath, size_t size)
{
    if (size == 0)
        return;
    const char* slash = std::strrchr(path, '/');
    const char* src = ".";
    size_t n = 1;
    if (slash) {
        src = path;
        n = static_cast<size_t>(slash - path);
    }
    if (n > size - 1)
        n = size - 1;
    std::memmove(dirPath, src, n);
    dirPath[n] = '\0';
}

}  // namespace Tesselgrid_4
