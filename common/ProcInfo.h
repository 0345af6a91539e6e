#pragma once

#include <cstdint>
#include <string>

namespace tgCommon {

// Identity of a process: host name and process identifier, plus the time the
// recording party associates with the process.
class ProcInfo {
public:
    enum { cHostNameSize = 4096 };

    // Empty host name, identifier all ones, creation time now.
    ProcInfo();
    ProcInfo(const ProcInfo& other);
    ProcInfo& operator=(const ProcInfo& other);

    // Equal when identifier and host name are equal.
    bool operator==(const ProcInfo& other) const;
    bool operator!=(const ProcInfo& other) const { return !(*this == other); }

    // This process's identifier and the host's name: the system's name when
    // it holds a ".", else the resolver's canonical name unless that is
    // missing or begins with "localhost". An empty system name leaves the
    // host name as it was. The creation time is not touched.
    void setThisProcess();
    void setHostName(const char* name);
    void set(const std::string& host, unsigned long id);
    // Splits text (at most its first 511 bytes) at the delimiter characters:
    // the first field is the host name, the second, when present, the
    // decimal identifier. Without a first field nothing changes.
    void set(const std::string& text, const char* delimiters);

    uint64_t getId() const { return m_id; }
    const char* getHostName() const { return m_hostName; }
    bool isHostNameEmpty() const { return m_hostName[0] == '\0'; }
    int64_t getCreationTime() const { return m_creationTime; }
    void setCreationTime(int64_t seconds) { m_creationTime = seconds; }

private:
    char m_hostName[cHostNameSize];
    uint64_t m_id;
    int64_t m_creationTime;
};

}  // namespace tgCommon
