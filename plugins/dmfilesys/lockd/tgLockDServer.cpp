#include "tgLockDServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tgProcLiveness.h"

namespace tgDMFileSys {

namespace {

bool isLoopbackPeer(int fd)
{
    sockaddr_storage peer;
    socklen_t size = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0)
        return false;
    if (peer.ss_family == AF_INET) {
        const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(&peer);
        return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    }
    if (peer.ss_family == AF_INET6) {
        const sockaddr_in6* in6 = reinterpret_cast<const sockaddr_in6*>(&peer);
        return IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
    }
    return false;
}

}  // namespace

tgLockDServer::tgLockDServer(std::vector<int> listeners, std::string version, tgLockDScript script)
    : m_listeners(std::move(listeners)), m_version(std::move(version)), m_script(std::move(script))
{
}

const char* tgLockDServer::liveness(int pid)
{
    switch (tgProcLiveness::localState(pid, false, 0)) {
    case tgProcLiveness::cAlive:
        return tgLockDWire::aliveReply;
    case tgProcLiveness::cDead:
        return tgLockDWire::notAliveReply;
    default:
        // Neither answer: the asking side keeps the lock.
        return tgLockDWire::invalidReply;
    }
}

std::string tgLockDServer::answer(const std::string& request, bool fromLoopback, bool& terminate) const
{
    terminate = false;
    tgLockDWire::ParsedRequest parsed = tgLockDWire::parseRequest(request);
    switch (parsed.kind) {
    case tgLockDWire::cTerminate:
        if (!fromLoopback)
            return "Refused";
        terminate = true;
        return "OK";
    case tgLockDWire::cVersion:
        return m_version;
    case tgLockDWire::cProcAlive: {
        auto fixed = m_script.aliveByPid.find(parsed.pid);
        if (fixed != m_script.aliveByPid.end())
            return fixed->second ? tgLockDWire::aliveReply : tgLockDWire::notAliveReply;
        if (m_script.hasReply)
            return m_script.reply;
        return liveness(parsed.pid);
    }
    default:
        return tgLockDWire::invalidReply;
    }
}

void tgLockDServer::logRequest(const std::string& request) const
{
    if (m_script.logPath.empty())
        return;
    int fd = open(m_script.logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::string line = request + "\n";
    ssize_t written = write(fd, line.data(), line.size());
    (void)written;
    close(fd);
}

void tgLockDServer::acceptFrom(int listener)
{
    for (;;) {
        int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (m_connections.size() >= maxConnections) {
            close(fd);
            continue;
        }
        Connection connection;
        connection.fd = fd;
        connection.loopback = isLoopbackPeer(fd);
        connection.deadline = tgLockDWire::nowMs() + requestTimeoutMs;
        m_connections.push_back(std::move(connection));
    }
}

void tgLockDServer::reply(Connection& connection)
{
    const std::string& request = connection.reader.getText();
    logRequest(request);
    connection.replying = true;
    if (m_script.silent) {
        connection.deadline = tgLockDWire::nowMs() + silentTimeoutMs;
        return;
    }
    std::string text = answer(request, connection.loopback, connection.terminate);
    if (text.size() > tgLockDWire::maxReplyLength)
        text.resize(tgLockDWire::maxReplyLength);
    connection.out = tgLockDWire::frame(text);
    if (m_script.hasLength)
        tgLockDWire::putLength(static_cast<uint32_t>(m_script.length),
                               reinterpret_cast<unsigned char*>(connection.out.data()));
    if (m_script.splitMs >= 0)
        connection.holdAt = connection.out.size() / 2;
    connection.deadline = tgLockDWire::nowMs() + requestTimeoutMs + (m_script.splitMs > 0 ? m_script.splitMs : 0);
}

bool tgLockDServer::service(Connection& connection, short revents)
{
    int64_t now = tgLockDWire::nowMs();
    if (!connection.replying) {
        if (revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[256];
            ssize_t got = recv(connection.fd, buffer, sizeof buffer, 0);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
                return false;
            if (got > 0) {
                size_t used = 0;
                switch (connection.reader.feed(buffer, static_cast<size_t>(got), used)) {
                case tgLockDRequestReader::cRejected:
                    return false;
                case tgLockDRequestReader::cComplete:
                    reply(connection);
                    break;
                default:
                    break;
                }
            }
        }
        if (!connection.replying)
            return now < connection.deadline;
    }
    if (m_script.silent) {
        if (revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[256];
            ssize_t got = recv(connection.fd, buffer, sizeof buffer, 0);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
                return false;
        }
        return now < connection.deadline;
    }
    while (connection.sent < connection.out.size()) {
        if (connection.holdAt > 0 && connection.sent == connection.holdAt) {
            if (connection.resumeAt == 0)
                connection.resumeAt = now + m_script.splitMs;
            if (now < connection.resumeAt)
                return now < connection.deadline;
            connection.holdAt = 0;
        }
        size_t end = connection.holdAt > connection.sent ? connection.holdAt : connection.out.size();
        ssize_t sent = send(connection.fd, connection.out.data() + connection.sent, end - connection.sent,
                            MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EINTR)
                return now < connection.deadline;
            return false;
        }
        connection.sent += static_cast<size_t>(sent);
    }
    if (connection.terminate)
        m_stop = true;
    return false;
}

void tgLockDServer::run()
{
    std::vector<pollfd> fds;
    while (!m_stop) {
        fds.clear();
        for (int listener : m_listeners)
            fds.push_back({listener, POLLIN, 0});
        int64_t now = tgLockDWire::nowMs();
        int64_t wake = now + 1000;
        for (const Connection& connection : m_connections) {
            short events = connection.replying && !m_script.silent ? POLLOUT : POLLIN;
            // A reply held back between its two parts waits for the clock.
            if (connection.holdAt > 0 && connection.sent == connection.holdAt && connection.resumeAt > now)
                events = 0;
            fds.push_back({connection.fd, events, 0});
            wake = std::min(wake, connection.deadline);
            if (connection.resumeAt > 0)
                wake = std::min(wake, connection.resumeAt);
        }
        int timeout = wake > now ? static_cast<int>(wake - now) : 0;
        int ready = poll(fds.data(), fds.size(), timeout);
        if (ready < 0 && errno != EINTR)
            break;
        for (size_t i = 0; i < m_listeners.size(); ++i)
            if (fds[i].revents & POLLIN)
                acceptFrom(m_listeners[i]);
        // Connections accepted just now are served in the next round.
        size_t served = fds.size() - m_listeners.size();
        std::vector<Connection> kept;
        kept.reserve(m_connections.size());
        for (size_t i = 0; i < m_connections.size(); ++i) {
            short revents = i < served ? fds[m_listeners.size() + i].revents : 0;
            Connection& connection = m_connections[i];
            if (service(connection, revents))
                kept.push_back(std::move(connection));
            else
                close(connection.fd);
        }
        m_connections.swap(kept);
    }
    for (Connection& connection : m_connections)
        close(connection.fd);
    m_connections.clear();
}

}  // namespace tgDMFileSys
