#include "tgLockDScript.h"

#include "tgLockDWire.h"

namespace tgDMFileSys {

namespace {

bool parseNumber(std::string_view text, unsigned long max, unsigned long& value)
{
    if (text.empty() || text.size() > 10)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value <= max;
}

}  // namespace

bool tgLockDScript::parse(std::string_view text, std::string& error)
{
    size_t pos = 0;
    unsigned lineNumber = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        size_t blank = line.find(' ');
        std::string_view word = line.substr(0, blank);
        std::string_view arg = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
        unsigned long number = 0;
        int pid = 0;
        bool ok = true;
        if (word == "alive" || word == "notalive") {
            ok = tgLockDWire::parsePid(arg, pid);
            if (ok)
                aliveByPid[pid] = word == "alive";
        } else if (word == "reply") {
            ok = arg.size() <= 0xFFFF;
            hasReply = true;
            reply.assign(arg);
        } else if (word == "length") {
            ok = parseNumber(arg, 0xFFFFFFFFul, number);
            hasLength = ok;
            length = number;
        } else if (word == "split") {
            ok = parseNumber(arg, 60000, number);
            splitMs = static_cast<int>(number);
        } else if (word == "silent" && arg.empty()) {
            silent = true;
        } else if (word == "log" && !arg.empty()) {
            logPath.assign(arg);
        } else {
            ok = false;
        }
        if (!ok) {
            error = "line " + std::to_string(lineNumber) + ": " + std::string(line);
            return false;
        }
    }
    return true;
}

}  // namespace tgDMFileSys
