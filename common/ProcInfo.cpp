#include "ProcInfo.h"

#include <netdb.h>
#include <strings.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "ISecureStringCopy.h"

namespace tgCommon {

ProcInfo::ProcInfo() : m_id(UINT64_MAX), m_creationTime(static_cast<int64_t>(std::time(nullptr)))
{
    m_hostName[0] = '\0';
}

ProcInfo::ProcInfo(const ProcInfo& other) : m_id(other.m_id), m_creationTime(other.m_creationTime)
{
    ISecureStringCopy::copy(m_hostName, other.m_hostName, cHostNameSize);
}

ProcInfo& ProcInfo::operator=(const ProcInfo& other)
{
    if (this != &other) {
        ISecureStringCopy::copy(m_hostName, other.m_hostName, cHostNameSize);
        m_id = other.m_id;
        m_creationTime = other.m_creationTime;
    }
    return *this;
}

bool ProcInfo::operator==(const ProcInfo& other) const
{
    return m_id == other.m_id && std::strcmp(m_hostName, other.m_hostName) == 0;
}

void ProcInfo::setThisProcess()
{
    m_id = static_cast<uint64_t>(getpid());

    char name[cHostNameSize];
    if (gethostname(name, sizeof name) != 0)
        name[0] = '\0';
    name[sizeof name - 1] = '\0';
    if (name[0] == '\0')
        return;
    if (std::strchr(name, '.')) {
        setHostName(name);
        return;
    }
    // The canonical name through the reentrant resolver interface.
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) == 0 && found) {
        const char* canon = found->ai_canonname;
        if (canon && strncasecmp(canon, "localhost", 9) != 0)
            setHostName(canon);
        else
            setHostName(name);
        freeaddrinfo(found);
        return;
    }
    setHostName(name);
}

void ProcInfo::setHostName(const char* name)
{
    ISecureStringCopy::copy(m_hostName, name, cHostNameSize);
}

void ProcInfo::set(const std::string& host, unsigned long id)
{
    setHostName(host.c_str());
    m_id = id;
}

void ProcInfo::set(const std::string& text, const char* delimiters)
{
    char work[512];
    ISecureStringCopy::copy(work, text.c_str(), sizeof work);
    char* save = nullptr;
    char* host = strtok_r(work, delimiters, &save);
    if (!host)
        return;
    setHostName(host);
    char* id = strtok_r(nullptr, delimiters, &save);
    unsigned long value;
    if (id && std::sscanf(id, "%lu", &value) == 1)
        m_id = value;
}

}  // namespace tgCommon
