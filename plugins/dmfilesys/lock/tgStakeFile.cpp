#include "tgStakeFile.h"

#include <cstdio>

namespace tgDMFileSys {

namespace {

const char* const keyTexts[] = {
#define TG_STAKE_KEY_TEXT(e, text) text,
    TG_STAKE_KEY_TABLE(TG_STAKE_KEY_TEXT)
#undef TG_STAKE_KEY_TEXT
};

const char* const commentLines =
    "#\n"
    "# Edit Lock-Stake file. CAUTION: Please do not change.\n"
    "#\n"
    "# Information about current Edit Lock Owner.\n"
    "#\n";

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

bool parseUnsigned(std::string_view text, uint64_t max, uint64_t& value)
{
    if (text.empty() || text.size() > 20)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        uint64_t digit = static_cast<uint64_t>(c - '0');
        if (value > (max - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

}  // namespace

bool tgStakeOwner::sameAs(const tgStakeOwner& other) const
{
    if (host != other.host || hasPid != other.hasPid || (hasPid && pid != other.pid))
        return false;
    return !hasCreationTime || !other.hasCreationTime || creationTime == other.creationTime;
}

const char* tgStakeFile::keyText(Key key)
{
    return key < cKeyCount ? keyTexts[key] : "";
}

std::string tgStakeFile::readableTime(time_t when)
{
    struct tm local;
    char text[64];
    if (!localtime_r(&when, &local) || strftime(text, sizeof text, "%c %Z", &local) == 0)
        return std::string();
    return text;
}

std::string tgStakeFile::compose(const std::string& login, const std::string& host, uint32_t pid,
                                 int64_t creationTime, const std::string& stakePath, time_t lockTime)
{
    std::string values[cKeyCount];
    values[cVersionKey] = version;
    values[cLoginKey] = login;
    values[cHostKey] = host;
    values[cPidKey] = std::to_string(pid);
    values[cCreationTimeKey] = std::to_string(static_cast<uint32_t>(creationTime));
    values[cCreationTimeReadableKey] = readableTime(static_cast<time_t>(creationTime));
    values[cAppKey] = appName;
    values[cOSKey] = platform;
    values[cReasonKey] = reason;
    values[cPathKey] = stakePath;
    values[cLockTimeKey] = readableTime(lockTime);

    std::string text = commentLines;
    for (unsigned key = 0; key < cKeyCount; ++key) {
        std::string name = keyTexts[key];
        name.resize(name.size() < keyWidth ? keyWidth : name.size() + 1, ' ');
        text += name;
        text += values[key];
        text += '\n';
    }
    return text;
}

bool tgStakeFile::parse(std::string_view text, tgStakeOwner& owner)
{
    owner = tgStakeOwner();
    bool seen[cKeyCount] = {};
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;

        size_t keyEnd = 0;
        while (keyEnd < line.size() && !isBlank(line[keyEnd]))
            ++keyEnd;
        std::string_view key = line.substr(0, keyEnd);
        size_t valueStart = keyEnd;
        while (valueStart < line.size() && isBlank(line[valueStart]))
            ++valueStart;
        size_t valueEnd = line.size();
        while (valueEnd > valueStart && isBlank(line[valueEnd - 1]))
            --valueEnd;
        std::string_view value = line.substr(valueStart, valueEnd - valueStart);

        // The first line of each key counts.
        if (key == keyTexts[cHostKey] && !seen[cHostKey]) {
            seen[cHostKey] = true;
            bool printable = true;
            for (char c : value)
                printable = printable && static_cast<unsigned char>(c) > ' ' && c != 0x7f;
            if (!value.empty() && value.size() <= maxHostLength && printable)
                owner.host.assign(value);
        } else if (key == keyTexts[cPidKey] && !seen[cPidKey]) {
            seen[cPidKey] = true;
            uint64_t pid;
            if (parseUnsigned(value, 0xFFFFFFFFu, pid) && pid != 0) {
                owner.hasPid = true;
                owner.pid = static_cast<uint32_t>(pid);
            }
        } else if (key == keyTexts[cCreationTimeKey] && !seen[cCreationTimeKey]) {
            seen[cCreationTimeKey] = true;
            uint64_t seconds;
            if (parseUnsigned(value, 0xFFFFFFFFu, seconds)) {
                owner.hasCreationTime = true;
                owner.creationTime = static_cast<int64_t>(seconds);
            }
        }
    }
    return owner.hasHost();
}

}  // namespace tgDMFileSys
