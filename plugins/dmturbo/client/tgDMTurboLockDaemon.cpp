#include "tgDMTurboLockDaemon.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <time.h>

#include "tgDaemonUtils.h"
#include "tgException.h"
#include "tgSocket.h"
#include "tgString.h"

namespace tgDMTurbo {

bool LockDaemon::s_lockDaemonStarted = false;
bool LockDaemon::s_startedByThisProcess = false;
unsigned TcpLockDaemon::s_connectSeconds = 5;
unsigned TcpLockDaemon::s_replySeconds = 6;

namespace {

LockDaemon* current = nullptr;

std::string hostOrThis(const char* host)
{
    if (host && *host)
        return host;
    Tesselgrid_4::tgString name;
    Tesselgrid_4::tgSocket::getHostName(name);
    return static_cast<const char*>(name);
}

int64_t nowMs()
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Reads exactly n bytes before the deadline.
bool readAll(int socket, char* data, uint32_t n, int64_t deadline)
{
    uint32_t got = 0;
    while (got < n) {
        int64_t left = deadline - nowMs();
        if (left <= 0)
            return false;
        pollfd p = {socket, POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        ssize_t r = ::recv(socket, data + got, n - got, 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        got += static_cast<uint32_t>(r);
    }
    return true;
}

// A connection to a host's daemon for one exchange.
class Exchange {
public:
    bool connect(const std::string& host, unsigned seconds)
    {
        try {
            return m_socket.connectWithTimeout(host.c_str(), LockDaemon::cPort, seconds) == 0;
        } catch (const Tesselgrid_4::tgException&) {
            return false;
        }
    }
    int fd() const { return m_socket.getDescriptor(); }

private:
    Tesselgrid_4::tgClientSocket m_socket;
};

}  // namespace

tgCSMsg::tgCSMsg() : m_buffer(new char[cBufferSize]())
{
}

tgCSMsg::~tgCSMsg()
{
    delete[] m_buffer;
}

uint32_t tgCSMsg::send(int socket, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = vsnprintf(m_buffer, cBufferSize, format, args);
    va_end(args);
    if (n < 0 || static_cast<uint32_t>(n) >= cBufferSize)
        return 0;
    char length[4];
    uint32_t v = static_cast<uint32_t>(n);
    length[0] = static_cast<char>(v >> 24);
    length[1] = static_cast<char>(v >> 16);
    length[2] = static_cast<char>(v >> 8);
    length[3] = static_cast<char>(v);
    try {
        Tesselgrid_4::tgSocket::sendMsg(static_cast<unsigned>(socket), 4, length);
        Tesselgrid_4::tgSocket::sendMsg(static_cast<unsigned>(socket), v, m_buffer);
    } catch (const Tesselgrid_4::tgException&) {
        return 0;
    }
    return v;
}

uint32_t tgCSMsg::recv(int socket, unsigned timeoutSeconds)
{
    int64_t deadline = nowMs() + static_cast<int64_t>(timeoutSeconds) * 1000;
    char length[4];
    if (!readAll(socket, length, 4, deadline))
        return 0;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(length);
    uint32_t n = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
    if (n >= cBufferSize)
        return 0;
    // A message may arrive in several parts: all of it counts.
    if (!readAll(socket, m_buffer, n, deadline))
        return 0;
    m_buffer[n] = '\0';
    return n;
}

LockDaemon& LockDaemon::get()
{
    static TcpLockDaemon tcp;
    return current ? *current : tcp;
}

LockDaemon* LockDaemon::set(LockDaemon* daemon)
{
    LockDaemon* previous = current;
    current = daemon;
    return previous;
}

bool TcpLockDaemon::isActive(const char* host)
{
    if (!host && s_lockDaemonStarted)
        return true;
    Exchange e;
    return e.connect(hostOrThis(host), s_connectSeconds);
}

void TcpLockDaemon::start()
{
    Tesselgrid_4::tgStartDaemon("tgDMTurbo", "tgFSLockD", nullptr, 0);
    s_startedByThisProcess = true;
    s_lockDaemonStarted = false;
    s_lockDaemonStarted = isActive(nullptr);
}

void TcpLockDaemon::terminate(const char* host)
{
    Exchange e;
    if (e.connect(hostOrThis(host), s_connectSeconds)) {
        tgCSMsg msg;
        if (msg.send(e.fd(), "%s", "Terminate"))
            msg.recv(e.fd(), s_replySeconds);
    }
    if (!host) {
        s_lockDaemonStarted = false;
        s_startedByThisProcess = false;
    }
}

int32_t TcpLockDaemon::getVersion(const char* host)
{
    Exchange e;
    if (!e.connect(hostOrThis(host), s_connectSeconds))
        return -1;
    tgCSMsg msg;
    if (!msg.send(e.fd(), "%s", "Version") || !msg.recv(e.fd(), s_replySeconds))
        return 0;
    return static_cast<int32_t>(strtol(msg.text(), nullptr, 10));
}

LockDaemon::Liveness TcpLockDaemon::isProcessAlive(const char* host, uint32_t pid)
{
    Exchange e;
    if (!e.connect(hostOrThis(host), s_connectSeconds))
        return cUnknown;
    tgCSMsg msg;
    if (!msg.send(e.fd(), "%s %d", "ProcAlive", static_cast<int>(pid)) || !msg.recv(e.fd(), s_replySeconds))
        return cUnknown;
    if (!strncmp(msg.text(), "NotAlive", 8))
        return cNotAlive;
    return !strncmp(msg.text(), "Alive", 5) ? cAlive : cUnknown;
}

}  // namespace tgDMTurbo
