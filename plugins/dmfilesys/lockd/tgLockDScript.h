// Fixed behaviour for test set-ups (--script FILE): answers per process
// identifier, a raw reply text, a false length header, a reply split in two
// sends, a daemon that never answers, and a log of the requests received.
// One directive per line; "#" starts a comment line:
//   alive PID | notalive PID | reply TEXT | length N | split MS | silent |
//   log FILE
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace tgDMFileSys {

struct tgLockDScript {
    std::map<int, bool> aliveByPid;
    bool hasReply = false;
    std::string reply;
    bool hasLength = false;
    unsigned long length = 0;
    int splitMs = -1;
    bool silent = false;
    std::string logPath;

    // false and error set for a line it does not understand.
    bool parse(std::string_view text, std::string& error);
};

}  // namespace tgDMFileSys
