#include "tgProcLiveness.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace tgDMFileSys {

namespace {

bool readSmall(const char* path, char* buffer, size_t size)
{
    FILE* in = fopen(path, "re");
    if (!in)
        return false;
    size_t got = fread(buffer, 1, size - 1, in);
    fclose(in);
    buffer[got] = '\0';
    return got > 0;
}

// Boot time of the host in seconds since the epoch; -1 when unknown.
int64_t bootTime()
{
    static const int64_t boot = [] {
        FILE* in = fopen("/proc/stat", "re");
        if (!in)
            return int64_t(-1);
        char line[256];
        int64_t found = -1;
        while (fgets(line, sizeof line, in)) {
            long long value;
            if (sscanf(line, "btime %lld", &value) == 1) {
                found = value;
                break;
            }
        }
        fclose(in);
        return found;
    }();
    return boot;
}

}  // namespace

int64_t tgProcLiveness::getPidMax()
{
    static const int64_t pidMax = [] {
        char text[32];
        if (readSmall("/proc/sys/kernel/pid_max", text, sizeof text)) {
            long long value = strtoll(text, nullptr, 10);
            if (value > 0 && value <= 0x7FFFFFFF)
                return static_cast<int64_t>(value);
        }
        return int64_t(4194304);
    }();
    return pidMax;
}

bool tgProcLiveness::isValidPid(int64_t pid)
{
    return pid >= 1 && pid <= getPidMax();
}

bool tgProcLiveness::startTime(int64_t pid, int64_t& seconds, char& state)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%lld/stat", static_cast<long long>(pid));
    char text[1024];
    if (!readSmall(path, text, sizeof text))
        return false;
    // The command name may hold blanks and parentheses: fields follow the
    // last ')'.
    const char* p = strrchr(text, ')');
    if (!p || p[1] != ' ')
        return false;
    p += 2;
    state = *p;
    // Field 3 is the state; field 22 the start in clock ticks after boot.
    for (int field = 3; field < 22; ++field) {
        p = strchr(p, ' ');
        if (!p)
            return false;
        ++p;
    }
    unsigned long long ticks = strtoull(p, nullptr, 10);
    long hz = sysconf(_SC_CLK_TCK);
    int64_t boot = bootTime();
    if (hz <= 0 || boot < 0)
        return false;
    seconds = boot + static_cast<int64_t>(ticks / static_cast<unsigned long long>(hz));
    return true;
}

tgProcLiveness::State tgProcLiveness::localState(int64_t pid, bool hasRecordTime, int64_t recordTime)
{
    if (!isValidPid(pid))
        return cUnknown;
    if (kill(static_cast<pid_t>(pid), 0) != 0) {
        if (errno == ESRCH)
            return cDead;
        if (errno != EPERM)
            return cUnknown;
    }
    int64_t started = 0;
    char state = '?';
    if (!startTime(pid, started, state)) {
        // Gone between the two questions, or no process table to read.
        return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH ? cDead : cAlive;
    }
    if (state == 'Z' || state == 'X')
        return cDead;
    if (hasRecordTime && started > recordTime + startSlackSeconds)
        return cDead;
    return cAlive;
}

}  // namespace tgDMFileSys
