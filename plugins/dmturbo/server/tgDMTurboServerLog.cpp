#include "tgDMTurboServerLog.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace tgDMTurbo {

ServerLog::~ServerLog()
{
    close();
}

bool ServerLog::open(const std::string& name, unsigned verbosity)
{
    close();
    m_name = name;
    m_verbosity = verbosity;
    if (name.empty())
        return true;
    m_fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    return m_fd >= 0;
}

void ServerLog::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void ServerLog::write(unsigned level, const char* format, ...)
{
    if (!wants(level))
        return;
    char line[2048];
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    size_t n = strftime(line, sizeof line, "%Y-%m-%d %H:%M:%S ", &local);
    va_list args;
    va_start(args, format);
    int m = vsnprintf(line + n, sizeof line - n - 1, format, args);
    va_end(args);
    if (m < 0)
        return;
    n += static_cast<size_t>(m) < sizeof line - n - 1 ? static_cast<size_t>(m) : sizeof line - n - 2;
    line[n++] = '\n';
    ssize_t ignored = ::write(m_fd, line, n);
    (void)ignored;
}

}  // namespace tgDMTurbo
