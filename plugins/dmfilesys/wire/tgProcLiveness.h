// Whether a process of this host lives, asked of the process table. A
// process identifier outside 1..pid_max names no process that can be asked
// about; a zombie has ended; a process that started after the owner record
// it is asked for was made cannot be that owner (its identifier was reused).
#pragma once
#include <cstdint>

namespace tgDMFileSys {

class tgProcLiveness {
public:
    enum State { cUnknown = -1, cDead = 0, cAlive = 1 };

    // Records made within this many seconds before the process's start
    // still count as the process's own (clock granularity of the table).
    static constexpr int64_t startSlackSeconds = 2;

    // 1 to pid_max of this host.
    static bool isValidPid(int64_t pid);
    static int64_t getPidMax();
    // The state of process pid; with hasRecordTime, a process that started
    // more than startSlackSeconds after recordTime is dead.
    static State localState(int64_t pid, bool hasRecordTime, int64_t recordTime);
    // Seconds since the epoch at which the process started; false when the
    // process table cannot tell.
    static bool startTime(int64_t pid, int64_t& seconds, char& state);
};

}  // namespace tgDMFileSys
