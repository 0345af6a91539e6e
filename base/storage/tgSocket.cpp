#include "tgSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tgException.h"
#include "tgString.h"

namespace Tesselgrid_4 {

tgUInt4 tgSocket::s_messageTimeout = 6;
tgUInt4 tgClientSocket::s_connectionTimeout = 20;

namespace {

[[noreturn]] void throwSocketError(int error)
{
    errno = error;
    throw tgSocketError();
}

// Waits until fd is ready for events or the seconds have passed, going on
// with the time left after an interrupted wait. poll has no descriptor limit,
// unlike a descriptor set. >0 ready, 0 timed out, -1 failed (errno set).
int waitFor(int fd, short events, unsigned seconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0)
            left = 0;
        struct pollfd entry;
        entry.fd = fd;
        entry.events = events;
        entry.revents = 0;
        int result = poll(&entry, 1, left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left));
        if (result == -1 && (errno == EINTR || errno == EINPROGRESS))
            continue;
        return result;
    }
}

}  // namespace

// ------------------------------------------------------------------ tgSocket

tgSocket::tgSocket() : sock(-1)
{
    memset(&address, 0, sizeof(address));
    address.sin_family = AF_INET;
    sock = ::socket(AF_INET, SOCK_STREAM, 0);
    if (sock == -1)
        throw tgSocketError();
}

tgSocket::~tgSocket()
{
    close();
}

void tgSocket::close()
{
    if (sock != -1)
        close(static_cast<unsigned>(sock));
    sock = -1;
}

void tgSocket::close(unsigned fd)
{
    ::close(static_cast<int>(fd));
}

void tgSocket::getHostName(tgString& name)
{
    char host[64];
    if (gethostname(host, sizeof(host)) != 0)
        memset(host, 0, sizeof(host));
    // A name that fills the buffer is not terminated by the system.
    host[sizeof(host) - 1] = '\0';
    if (strchr(host, '.')) {
        name = host;
        return;
    }
    if (!host[0])
        return;
    struct addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_flags = AI_CANONNAME;
    struct addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) == 0 && found && found->ai_canonname &&
        strncasecmp(found->ai_canonname, "localhost", 9) != 0)
        name = found->ai_canonname;
    else
        name = host;
    if (found)
        freeaddrinfo(found);
}

unsigned tgSocket::getPort() const
{
    return ntohs(address.sin_port);
}

void tgSocket::setAddress(unsigned hostAddress)
{
    address.sin_addr.s_addr = htonl(hostAddress);
}

void tgSocket::setAddress(const char* host)
{
    if (!host)
        throwSocketError(EINVAL);
    if (inet_pton(AF_INET, host, &address.sin_addr) == 1)
        return;
    struct addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    struct addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) {
        if (found)
            freeaddrinfo(found);
        throwSocketError(EADDRNOTAVAIL);
    }
    address.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
}

void tgSocket::setPort(unsigned port)
{
    address.sin_port = htons(static_cast<uint16_t>(port));
}

void tgSocket::sendMsg(unsigned fd, unsigned size, const char* data)
{
    unsigned sent = 0;
    do {
        ssize_t result = send(static_cast<int>(fd), data + sent, size - sent, MSG_NOSIGNAL);
        if (result == -1) {
            if (errno == EINTR)
                continue;
            throw tgSocketError();
        }
        sent += static_cast<unsigned>(result);
    } while (sent < size);
}

int tgSocket::recvMsg(unsigned fd, unsigned size, char* buffer)
{
    ssize_t result = recv(static_cast<int>(fd), buffer, size, MSG_NOSIGNAL);
    if (result == -1)
        throw tgSocketError();
    return static_cast<int>(result);
}

int tgSocket::recvMsgWithTimeout(unsigned fd, unsigned size, char* buffer)
{
    int result = waitFor(static_cast<int>(fd), POLLIN, s_messageTimeout);
    if (result == 0)
        throwSocketError(ETIMEDOUT);
    if (result < 0)
        throw tgSocketError();
    return recvMsg(fd, size, buffer);
}

// ------------------------------------------------------------ tgClientSocket

int tgClientSocket::connect(const char* host, unsigned port)
{
    return connectWithTimeout(host, port, s_connectionTimeout) == 0 ? 1 : 0;
}

unsigned tgClientSocket::connectWithTimeout(const char* host, unsigned port, unsigned seconds)
{
    try {
        socket.setAddress(host);
        socket.setPort(port);
    } catch (const tgException&) {
        return 0xFFFFFFFF;
    }
    unsigned result = connectWithTimeout(seconds);
    if (result == 0) {
        int on = 1;
        setsockopt(socket.getDescriptor(), SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on));
    }
    return result;
}

unsigned tgClientSocket::connectWithTimeout(unsigned seconds)
{
    const int fd = socket.getDescriptor();
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) == -1)
        return 0xFFFFFFFF;
    // Whatever happens from here on, the descriptor flags are put back.
    struct FlagsBack {
        int fd, flags;
        ~FlagsBack() { fcntl(fd, F_SETFL, flags); }
    } flagsBack{fd, flags};

    const sockaddr_in& to = socket.getAddress();
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == 0)
        return 0;
    if (errno != EAGAIN && errno != EINPROGRESS)
        return 0xFFFFFFFF;
    if (waitFor(fd, POLLOUT, seconds) <= 0)
        return 0xFFFFFFFE;
    // Writable: an empty send reports a refused connection.
    try {
        tgSocket::sendMsg(static_cast<unsigned>(fd), 0, nullptr);
    } catch (const tgException&) {
        return 0xFFFFFFFF;
    }
    return 0;
}

int tgClientSocket::isPortNumAvailable(const char* host, unsigned port)
{
    try {
        socket.setAddress(host);
        socket.setPort(port);
    } catch (const tgException&) {
        return 0;
    }
    const sockaddr_in& to = socket.getAddress();
    if (::connect(socket.getDescriptor(), reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == 0)
        return 0;
    return errno == ECONNREFUSED ? 1 : 0;
}

// ------------------------------------------------------------ tgServerSocket

tgServerSocket::tgServerSocket(unsigned port, const char* bindAddress)
{
    int on = 1;
    setsockopt(socket.getDescriptor(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    socket.setAddress(bindAddress);
    socket.setPort(port);
    // On failure the member socket closes its descriptor as the exception
    // leaves the constructor.
    bind();
    listen();
}

void tgServerSocket::bind()
{
    sockaddr_in& at = socket.getAddress();
    if (::bind(socket.getDescriptor(), reinterpret_cast<const sockaddr*>(&at), sizeof(at)) == -1)
        throw tgSocketError();
    // Learn the port the system chose when port 0 was asked for.
    socklen_t length = sizeof(at);
    getsockname(socket.getDescriptor(), reinterpret_cast<sockaddr*>(&at), &length);
}

void tgServerSocket::listen()
{
    if (::listen(socket.getDescriptor(), 1024) == -1)
        throw tgSocketError();
}

unsigned tgServerSocket::accept()
{
    int fd;
    do
        fd = ::accept(socket.getDescriptor(), nullptr, nullptr);
    while (fd == -1 && errno == EINTR);
    if (fd == -1)
        throw tgSocketError();
    return static_cast<unsigned>(fd);
}

// ------------------------------------------------------------------- tgFDSet

tgFDSet::tgFDSet() : maxFd(0), minFd(FD_SETSIZE)
{
    FD_ZERO(&bits);
}

void tgFDSet::add(unsigned fd)
{
    if (fd >= FD_SETSIZE)
        throwSocketError(EBADF);
    FD_SET(static_cast<int>(fd), &bits);
    if (fd > maxFd)
        maxFd = fd;
    if (fd < minFd)
        minFd = fd;
}

bool tgFDSet::isMember(unsigned fd) const
{
    return fd < FD_SETSIZE && FD_ISSET(static_cast<int>(fd), &bits);
}

void tgFDSet::remove(unsigned fd)
{
    if (fd >= FD_SETSIZE)
        return;
    FD_CLR(static_cast<int>(fd), &bits);
    if (maxFd == minFd) {
        maxFd = 0;
        minFd = FD_SETSIZE;
    } else if (fd == maxFd) {
        unsigned next = fd;
        while (next > minFd && !isMember(--next)) {
        }
        maxFd = next;
    } else if (fd == minFd) {
        unsigned next = fd;
        while (next < maxFd && !isMember(++next)) {
        }
        minFd = next;
    }
}

int tgFDSet::select(unsigned seconds)
{
    struct timeval timeout;
    timeout.tv_sec = seconds;
    timeout.tv_usec = 0;
    fd_set before = bits;
    int result = ::select(static_cast<int>(maxFd) + 1, &bits, nullptr, nullptr,
                          seconds == 0xFFFFFFFF ? nullptr : &timeout);
    if (result == -1)
        bits = before;
    return result;
}

unsigned tgFDSet::getNextReady()
{
    for (unsigned fd = minFd; fd <= maxFd && fd < FD_SETSIZE; ++fd) {
        if (isMember(fd)) {
            minFd = fd;
            remove(fd);
            return fd;
        }
    }
    maxFd = 0;
    minFd = FD_SETSIZE;
    return 0xFFFFFFFF;
}

}  // namespace Tesselgrid_4
