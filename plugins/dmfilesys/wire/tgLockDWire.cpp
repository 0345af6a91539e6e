#include "tgLockDWire.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tgDMFileSys {

namespace {

struct RequestRow {
    const char* text;
    bool hasPid;
};

const RequestRow requestRows[] = {
#define TG_LOCKD_REQUEST_ROW(e, text, hasPid) {text, hasPid},
    TG_LOCKD_REQUEST_TABLE(TG_LOCKD_REQUEST_ROW)
#undef TG_LOCKD_REQUEST_ROW
};

constexpr size_t requestCount = sizeof(requestRows) / sizeof(requestRows[0]);

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Waits until fd is ready for events or the deadline passes.
bool waitUntil(int fd, short events, int64_t deadlineMs)
{
    for (;;) {
        int64_t left = deadlineMs - tgLockDWire::nowMs();
        if (left <= 0)
            return false;
        pollfd p = {fd, events, 0};
        int ready = poll(&p, 1, left > INT_MAX ? INT_MAX : static_cast<int>(left));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

}  // namespace

const char* tgLockDWire::requestText(Request request)
{
    return static_cast<size_t>(request) < requestCount ? requestRows[request].text : "";
}

std::string tgLockDWire::formatRequest(Request request, int pid)
{
    std::string text = requestText(request);
    if (static_cast<size_t>(request) < requestCount && requestRows[request].hasPid) {
        text += ' ';
        text += std::to_string(pid);
    }
    return text;
}

bool tgLockDWire::parsePid(std::string_view text, int& pid)
{
    if (text.empty() || text.size() > 10)
        return false;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > INT_MAX)
        return false;
    pid = static_cast<int>(value);
    return true;
}

tgLockDWire::ParsedRequest tgLockDWire::parseRequest(std::string_view text)
{
    for (size_t i = 0; i < requestCount; ++i) {
        std::string_view name = requestRows[i].text;
        if (!requestRows[i].hasPid) {
            if (text == name)
                return {static_cast<Request>(i), 0};
            continue;
        }
        if (text.size() > name.size() && startsWith(text, name) && text[name.size()] == ' ') {
            int pid = 0;
            if (parsePid(text.substr(name.size() + 1), pid))
                return {static_cast<Request>(i), pid};
        }
    }
    return {cInvalidRequest, 0};
}

tgLockDWire::Liveness tgLockDWire::classifyReply(std::string_view text)
{
    if (startsWith(text, aliveReply))
        return cAlive;
    if (startsWith(text, notAliveReply))
        return cNotAlive;
    return cMalformed;
}

unsigned tgLockDWire::parseVersion(std::string_view text)
{
    unsigned long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > UINT_MAX)
            return UINT_MAX;
    }
    return static_cast<unsigned>(value);
}

void tgLockDWire::putLength(uint32_t n, unsigned char out[headerSize])
{
    out[0] = static_cast<unsigned char>(n >> 24);
    out[1] = static_cast<unsigned char>(n >> 16);
    out[2] = static_cast<unsigned char>(n >> 8);
    out[3] = static_cast<unsigned char>(n);
}

uint32_t tgLockDWire::getLength(const unsigned char in[headerSize])
{
    return (uint32_t(in[0]) << 24) | (uint32_t(in[1]) << 16) | (uint32_t(in[2]) << 8) | uint32_t(in[3]);
}

std::string tgLockDWire::frame(std::string_view text)
{
    unsigned char header[headerSize];
    putLength(static_cast<uint32_t>(text.size()), header);
    std::string out(reinterpret_cast<const char*>(header), headerSize);
    out.append(text);
    return out;
}

int64_t tgLockDWire::nowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool tgLockDWire::writeAll(int fd, const void* data, size_t n, int64_t deadlineMs)
{
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t sent = send(fd, p, n, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            p += sent;
            n -= static_cast<size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitUntil(fd, POLLOUT, deadlineMs))
            continue;
        return false;
    }
    return true;
}

bool tgLockDWire::readExact(int fd, void* data, size_t n, int64_t deadlineMs)
{
    char* p = static_cast<char*>(data);
    while (n > 0) {
        ssize_t got = recv(fd, p, n, MSG_DONTWAIT);
        if (got > 0) {
            p += got;
            n -= static_cast<size_t>(got);
            continue;
        }
        if (got == 0)
            return false;
        if (errno == EINTR)
            continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitUntil(fd, POLLIN, deadlineMs))
            continue;
        return false;
    }
    return true;
}

tgLockDWire::RecvStatus tgLockDWire::recvMessage(int fd, std::string& text, uint32_t maxLength, int timeoutMs)
{
    int64_t deadline = nowMs() + timeoutMs;
    unsigned char header[headerSize];
    if (!readExact(fd, header, headerSize, deadline))
        return cFailed;
    uint32_t n = getLength(header);
    if (n > maxLength)
        return cTooLong;
    std::string body(n, '\0');
    if (n > 0 && !readExact(fd, body.data(), n, deadline))
        return cFailed;
    text.swap(body);
    return cReceived;
}

tgLockDRequestReader::State tgLockDRequestReader::feed(const char* data, size_t n, size_t& used)
{
    used = 0;
    while (m_state == cNeedMore && used < n) {
        if (m_headerHave < tgLockDWire::headerSize) {
            m_header[m_headerHave++] = static_cast<unsigned char>(data[used++]);
            if (m_headerHave == tgLockDWire::headerSize) {
                m_length = tgLockDWire::getLength(m_header);
                if (m_length > tgLockDWire::maxRequestLength)
                    m_state = cRejected;
                else if (m_length == 0)
                    m_state = cComplete;
            }
            continue;
        }
        size_t take = m_length - m_text.size();
        if (take > n - used)
            take = n - used;
        m_text.append(data + used, take);
        used += take;
        if (m_text.size() == m_length)
            m_state = cComplete;
    }
    return m_state;
}

}  // namespace tgDMFileSys
