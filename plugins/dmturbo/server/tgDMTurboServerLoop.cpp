#include "tgDMTurboServerLoop.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "tgDMTurboCSMsg.h"
#include "tgDMTurboLibraryServer.h"
#include "tgDMTurboServerLog.h"
#include "tgDMTurboServerXml.h"
#include "tgDMTurboStream.h"

namespace tgDMTurbo {

namespace {

volatile sig_atomic_t stopSignal = 0;

void onStopSignal(int)
{
    stopSignal = 1;
}

// The signals that end the server are blocked except while it waits, so
// that none can arrive between the test of the stop flag and the wait.
sigset_t stopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

// Descriptors the server inherited from whoever started it (a test
// harness's pipes, say) would stay open for as long as the server runs.
void closeInherited(int keep1, int keep2)
{
    std::vector<int> open;
    if (DIR* dir = opendir("/proc/self/fd")) {
        int own = dirfd(dir);
        while (struct dirent* entry = readdir(dir)) {
            int fd = atoi(entry->d_name);
            if (entry->d_name[0] != '.' && fd > 2 && fd != own && fd != keep1 && fd != keep2)
                open.push_back(fd);
        }
        closedir(dir);
    }
    for (int fd : open)
        close(fd);
}

bool parseNumber(const char* text, uint32_t& value)
{
    char* end = nullptr;
    errno = 0;
    unsigned long v = strtoul(text, &end, 10);
    if (errno != 0 || !end || *end != '\0' || end == text || v > 0xFFFFFFFFul)
        return false;
    value = static_cast<uint32_t>(v);
    return true;
}

int listenOn(const ServerConfig& config, uint32_t& port, std::string& why)
{
    struct in_addr address;
    if (inet_pton(AF_INET, config.bindAddress.c_str(), &address) != 1) {
        why = "not an IPv4 address: " + config.bindAddress;
        return -1;
    }
    // Non-blocking, so that accepting stops when no connection is pending.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        why = strerror(errno);
        return -1;
    }
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    struct sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(config.port));
    sa.sin_addr = address;
    if (config.port > 65535 || bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || listen(fd, 64) != 0) {
        why = config.port > 65535 ? "port out of range" : strerror(errno);
        close(fd);
        return -1;
    }
    socklen_t length = sizeof sa;
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &length);
    port = ntohs(sa.sin_port);
    return fd;
}

bool writePortFile(const std::string& path, uint32_t port)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::string text = std::to_string(port) + "\n";
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(fd) == 0 && ok;
}

struct Client {
    int fd;
    uint32_t id;
    std::string in;
    int64_t frameStart = -1;
};

class Loop {
public:
    Loop(const ServerConfig& config, int listenFd, uint32_t port, ServerLog& log)
        : m_config(config), m_listen(listenFd), m_log(log), m_server(self(port), log)
    {
    }

    void run()
    {
        m_lastClient = LibraryServer::nowMs();
        while (!stopSignal && !m_server.stopRequested()) {
            int64_t now = LibraryServer::nowMs();
            int64_t wait = m_server.tick(now);
            if (m_clients.empty() && m_config.waitToClose > 0) {
                int64_t idle = m_lastClient + static_cast<int64_t>(m_config.waitToClose) * 1000 - now;
                if (idle <= 0) {
                    m_log.write(1, "no client for %u seconds: stopping", m_config.waitToClose);
                    break;
                }
                wait = wait < 0 || idle < wait ? idle : wait;
            }
            std::vector<pollfd> fds;
            fds.push_back({m_listen, POLLIN, 0});
            for (auto& entry : m_clients) {
                Client& c = entry.second;
                short events = 0;
                if (!m_server.output(c.id).empty())
                    events |= POLLOUT;
                else if (!m_server.isWaiting(c.id))
                    events |= POLLIN;
                if (c.frameStart >= 0) {
                    int64_t left = c.frameStart + static_cast<int64_t>(m_config.frameSeconds) * 1000 - now;
                    wait = wait < 0 || left < wait ? (left < 0 ? 0 : left) : wait;
                }
                fds.push_back({c.fd, events, 0});
            }
            int64_t timeout = wait < 0 ? 60000 : (wait > 60000 ? 60000 : wait);
            struct timespec limit = {static_cast<time_t>(timeout / 1000), static_cast<long>(timeout % 1000) * 1000000};
            sigset_t during;
            sigemptyset(&during);
            int ready = ppoll(fds.data(), fds.size(), &limit, &during);
            if (ready < 0 && errno != EINTR) {
                m_log.write(1, "poll failed: %s", strerror(errno));
                break;
            }
            now = LibraryServer::nowMs();
            if (ready > 0 && (fds[0].revents & POLLIN))
                accept();
            for (size_t i = 1; i < fds.size(); ++i)
                if (fds[i].revents)
                    serve(fds[i].fd, fds[i].revents);
            expireFrames(now);
        }
        flushAll();
        for (auto& entry : m_clients)
            close(entry.second.fd);
        m_clients.clear();
        m_server.shutdown();
    }

private:
    static ServerInfo self(uint32_t port)
    {
        ServerInfo info;
        info.portNum = port;
        info.portNumIsDefault = 0;
        info.hostNameIsDefault = 0;
        return info;
    }

    void accept()
    {
        for (;;) {
            sockaddr_in peer = {};
            socklen_t length = sizeof peer;
            int fd = accept4(m_listen, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0)
                return;
            Client c;
            c.fd = fd;
            c.id = m_server.connect(ntohs(peer.sin_port));
            m_clients.emplace(fd, c);
            m_lastClient = LibraryServer::nowMs();
        }
    }

    void drop(int fd)
    {
        auto it = m_clients.find(fd);
        if (it == m_clients.end())
            return;
        m_server.disconnect(it->second.id);
        close(fd);
        m_clients.erase(it);
        m_lastClient = LibraryServer::nowMs();
    }

    void serve(int fd, short revents)
    {
        auto it = m_clients.find(fd);
        if (it == m_clients.end())
            return;
        Client& c = it->second;
        std::string& out = m_server.output(c.id);
        if (!out.empty() && (revents & POLLOUT)) {
            ssize_t n = send(fd, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return drop(fd);
            if (n > 0)
                out.erase(0, static_cast<size_t>(n));
        }
        if (revents & POLLIN) {
            char buffer[65536];
            ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                return drop(fd);
            if (n > 0) {
                if (c.in.empty())
                    c.frameStart = LibraryServer::nowMs();
                c.in.append(buffer, static_cast<size_t>(n));
            }
        } else if (revents & (POLLERR | POLLHUP | POLLNVAL)) {
            if (out.empty())
                return drop(fd);
        }
        takeFrames(c);
    }

    void takeFrames(Client& c)
    {
        while (c.in.size() >= 4 && m_server.output(c.id).empty() && !m_server.isWaiting(c.id)) {
            uint32_t length = getU32(c.in.data());
            if (length < CSMsg::cHeaderSize || length > CSMsg::cMaxFrameSize) {
                m_log.write(1, "client %u: frame of %u bytes refused; connection closed", c.id, length);
                return drop(c.fd);
            }
            if (c.in.size() < length)
                return;
            m_server.handleFrame(c.id, c.in.data(), length);
            c.in.erase(0, length);
            c.frameStart = c.in.empty() ? -1 : LibraryServer::nowMs();
        }
    }

    void expireFrames(int64_t now)
    {
        std::vector<int> late;
        for (auto& entry : m_clients) {
            Client& c = entry.second;
            // A frame counts only while the server waits for its bytes.
            if (c.frameStart >= 0 && (c.in.size() < 4 || c.in.size() < getU32(c.in.data())) &&
                now - c.frameStart > static_cast<int64_t>(m_config.frameSeconds) * 1000)
                late.push_back(entry.first);
        }
        for (int fd : late) {
            m_log.write(1, "client %u: frame not complete in time; connection closed", m_clients.at(fd).id);
            drop(fd);
        }
    }

    // Replies still queued (the answer to a stop request among them) go out
    // before the server ends, each client's within a second.
    void flushAll()
    {
        for (auto& entry : m_clients) {
            std::string& out = m_server.output(entry.second.id);
            int64_t deadline = LibraryServer::nowMs() + 1000;
            while (!out.empty() && LibraryServer::nowMs() < deadline) {
                pollfd p = {entry.first, POLLOUT, 0};
                if (poll(&p, 1, 100) <= 0)
                    continue;
                ssize_t n = send(entry.first, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n <= 0)
                    break;
                out.erase(0, static_cast<size_t>(n));
            }
        }
    }

    const ServerConfig& m_config;
    int m_listen;
    ServerLog& m_log;
    LibraryServer m_server;
    std::map<int, Client> m_clients;
    int64_t m_lastClient = 0;
};

}  // namespace

bool parseServerOptions(int argc, char** argv, ServerConfig& config, std::string& why)
{
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "-foreground") {
            config.foreground = true;
            continue;
        }
        if (i + 1 >= argc) {
            why = "missing value of " + option;
            return false;
        }
        const char* value = argv[++i];
        bool ok = true;
        uint32_t number = 0;
        if (option == "-portNumber")
            ok = parseNumber(value, config.port) && config.port <= 65535;
        else if (option == "-logVerbosity")
            ok = parseNumber(value, number), config.verbosity = number;
        else if (option == "-logFile")
            config.logFile = value;
        else if (option == "-waitToClose")
            ok = parseNumber(value, number), config.waitToClose = number;
        else if (option == "-bindAddress")
            config.bindAddress = value;
        else if (option == "-portFile")
            config.portFile = value;
        else if (option == "-frameSeconds")
            ok = parseNumber(value, number) && number > 0, config.frameSeconds = number;
        else {
            why = "unknown option " + option;
            return false;
        }
        if (!ok) {
            why = "bad value of " + option + ": " + value;
            return false;
        }
    }
    return true;
}

int runServer(const ServerConfig& config)
{
    ServerLog log;
    if (!log.open(config.logFile, config.verbosity)) {
        fprintf(stderr, "tgDMTurboServer: cannot open log file %s: %s\n", config.logFile.c_str(), strerror(errno));
        return 1;
    }
    std::string why;
    uint32_t port = 0;
    int listenFd = listenOn(config, port, why);
    if (listenFd < 0) {
        fprintf(stderr, "tgDMTurboServer: cannot listen on %s port %u: %s\n", config.bindAddress.c_str(),
                config.port, why.c_str());
        return 1;
    }
    if (!config.portFile.empty() && !writePortFile(config.portFile, port)) {
        fprintf(stderr, "tgDMTurboServer: cannot write %s: %s\n", config.portFile.c_str(), strerror(errno));
        return 1;
    }
    signal(SIGPIPE, SIG_IGN);
    closeInherited(listenFd, log.getDescriptor());
    if (!config.foreground) {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0)
            return 1;
        pid_t child = fork();
        if (child < 0)
            return 1;
        if (child > 0) {
            // The starter waits for this process: it ends once the server
            // runs in the background.
            close(ready[1]);
            char byte = 0;
            ssize_t n;
            do
                n = read(ready[0], &byte, 1);
            while (n < 0 && errno == EINTR);
            return n == 1 ? 0 : 1;
        }
        close(ready[0]);
        setsid();
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            if (null > 2)
                close(null);
        }
        if (chdir("/") != 0) {
            // Every path the server uses is absolute; staying is harmless.
        }
        ssize_t ignored = write(ready[1], "", 1);
        (void)ignored;
        close(ready[1]);
    }
    sigset_t blocked = stopSignals();
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    log.write(1, "serving on %s port %u (pid %d)", config.bindAddress.c_str(), port, static_cast<int>(getpid()));
    Loop(config, listenFd, port, log).run();
    close(listenFd);
    log.write(1, "server stopped");
    return 0;
}

}  // namespace tgDMTurbo
