// tgFSLockD, the lock daemon of the file-system library back end: tells
// other hosts whether a process of this host is alive, so that they can
// take over the edit locks of processes that have died.
//
//   tgFSLockD [--foreground] [--port N] [--bind ADDRESS]... [--pidfile FILE]
//             [--version TEXT] [--script FILE]
//
// It listens on 127.0.0.1 unless addresses are given with --bind (or, when
// there is none, in TG_FSLOCKD_BIND, comma-separated); the port is 16725
// unless --port or TG_FSLOCKD_PORT names another. The listening sockets are
// bound before the started process ends, so that whoever started the
// daemon can ask it at once; the service goes on in a detached process.
// Terminate is accepted only from this host. --script (for test set-ups)
// fixes answers; see tgLockDScript.h.
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "tgLockDScript.h"
#include "tgLockDServer.h"
#include "tgLockDWire.h"

using namespace tgDMFileSys;

namespace {

constexpr const char* usage =
    "usage: tgFSLockD [--foreground] [--port N] [--bind ADDRESS]... [--pidfile FILE] [--version TEXT] "
    "[--script FILE]\n";

tgLockDServer* s_server = nullptr;

void onSignal(int)
{
    if (s_server)
        s_server->stop();
}

bool parsePort(const char* text, unsigned& port)
{
    char* end = nullptr;
    errno = 0;
    long value = strtol(text, &end, 10);
    if (errno || !end || *end || value < 1 || value > 65535)
        return false;
    port = static_cast<unsigned>(value);
    return true;
}

int listenOn(const std::string& address, unsigned port)
{
    sockaddr_in at;
    memset(&at, 0, sizeof at);
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, address.c_str(), &at.sin_addr) != 1) {
        fprintf(stderr, "tgFSLockD: not an IPv4 address: %s\n", address.c_str());
        return -1;
    }
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        fprintf(stderr, "tgFSLockD: socket: %s\n", strerror(errno));
        return -1;
    }
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(fd, 64) != 0) {
        fprintf(stderr, "tgFSLockD: cannot listen on %s:%u: %s\n", address.c_str(), port, strerror(errno));
        close(fd);
        return -1;
    }
    return fd;
}

bool readWhole(const std::string& path, std::string& text)
{
    FILE* in = fopen(path.c_str(), "re");
    if (!in)
        return false;
    char buffer[4096];
    size_t got;
    text.clear();
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0 && text.size() < (1u << 20))
        text.append(buffer, got);
    fclose(in);
    return true;
}

void writePidFile(const std::string& path)
{
    if (path.empty())
        return;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::string text = std::to_string(getpid()) + "\n";
    ssize_t written = write(fd, text.data(), text.size());
    (void)written;
    close(fd);
}

// Descriptors inherited from the starting process are not the daemon's.
void closeInherited(const std::vector<int>& keep)
{
    long max = sysconf(_SC_OPEN_MAX);
    if (max < 0 || max > 65536)
        max = 65536;
    for (int fd = 3; fd < max; ++fd) {
        bool kept = false;
        for (int k : keep)
            kept = kept || k == fd;
        if (!kept)
            close(fd);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    bool foreground = false;
    unsigned port = tgLockDWire::defaultPort;
    bool portGiven = false;
    std::vector<std::string> binds;
    std::string pidFile;
    std::string version = "1";
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--foreground") {
            foreground = true;
        } else if (arg == "--port" && hasValue) {
            if (!parsePort(argv[++i], port)) {
                fprintf(stderr, "tgFSLockD: invalid port: %s\n", argv[i]);
                return 2;
            }
            portGiven = true;
        } else if (arg == "--bind" && hasValue) {
            binds.push_back(argv[++i]);
        } else if (arg == "--pidfile" && hasValue) {
            pidFile = argv[++i];
        } else if (arg == "--version" && hasValue) {
            version = argv[++i];
        } else if (arg == "--script" && hasValue) {
            scriptPath = argv[++i];
        } else {
            fputs(usage, stderr);
            return 2;
        }
    }
    if (!portGiven) {
        const char* text = getenv("TG_FSLOCKD_PORT");
        if (text && *text && !parsePort(text, port)) {
            fprintf(stderr, "tgFSLockD: invalid TG_FSLOCKD_PORT: %s\n", text);
            return 2;
        }
    }
    if (binds.empty()) {
        const char* text = getenv("TG_FSLOCKD_BIND");
        std::string list = text ? text : "";
        size_t start = 0;
        while (start < list.size()) {
            size_t comma = list.find(',', start);
            if (comma == std::string::npos)
                comma = list.size();
            if (comma > start)
                binds.push_back(list.substr(start, comma - start));
            start = comma + 1;
        }
    }
    if (binds.empty())
        binds.push_back("127.0.0.1");

    tgLockDScript script;
    if (!scriptPath.empty()) {
        std::string text;
        std::string error;
        if (!readWhole(scriptPath, text)) {
            fprintf(stderr, "tgFSLockD: cannot read script %s\n", scriptPath.c_str());
            return 2;
        }
        if (!script.parse(text, error)) {
            fprintf(stderr, "tgFSLockD: script %s, %s\n", scriptPath.c_str(), error.c_str());
            return 2;
        }
    }

    std::vector<int> listeners;
    for (const std::string& address : binds) {
        int fd = listenOn(address, port);
        if (fd < 0)
            return 1;
        listeners.push_back(fd);
    }

    signal(SIGPIPE, SIG_IGN);
    if (!foreground) {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0) {
            fprintf(stderr, "tgFSLockD: pipe: %s\n", strerror(errno));
            return 1;
        }
        pid_t child = fork();
        if (child < 0) {
            fprintf(stderr, "tgFSLockD: fork: %s\n", strerror(errno));
            return 1;
        }
        if (child > 0) {
            // The sockets listen already; the starter may go once the
            // service runs.
            close(ready[1]);
            char byte = 0;
            ssize_t got;
            do
                got = read(ready[0], &byte, 1);
            while (got < 0 && errno == EINTR);
            return got == 1 ? 0 : 1;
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
        std::vector<int> keep = listeners;
        keep.push_back(ready[1]);
        closeInherited(keep);
        if (chdir("/") != 0) {
            // The working directory only matters for relative paths, and
            // none is used from here on.
        }
        writePidFile(pidFile);
        char byte = 1;
        ssize_t written = write(ready[1], &byte, 1);
        (void)written;
        close(ready[1]);
    } else {
        writePidFile(pidFile);
    }

    tgLockDServer server(listeners, version, script);
    s_server = &server;
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = onSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    server.run();
    s_server = nullptr;
    for (int fd : listeners)
        close(fd);
    return 0;
}
