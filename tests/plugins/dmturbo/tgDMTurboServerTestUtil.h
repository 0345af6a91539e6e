// Running the library server program in tests and talking to it with raw
// frames. Every test process lives in a private network namespace, so the
// servers started here are reachable from the test alone.
#ifndef TG_DMTURBO_SERVERTESTUTIL_H
#define TG_DMTURBO_SERVERTESTUTIL_H

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tgDMTurboCSMsg.h"
#include "tgDMTurboChannel.h"
#include "tgDMTurboTestUtil.h"

namespace tgDMTurboTest {

inline std::string serverProgram()
{
    return std::string(TG_STAGE_BIN_DIR) + "/tgDMTurboServer";
}

// A server in the foreground, a child of the test, listening on a port the
// system chose; stopped (by its process id, which the test knows) at the end.
class TestServer {
public:
    explicit TestServer(std::vector<std::string> extra = {}, uint32_t port = 0)
    {
        std::string portFile = m_dir / "port";
        std::vector<std::string> args = {serverProgram(), "-foreground", "-portNumber", std::to_string(port),
                                         "-portFile", portFile, "-logFile", m_dir / "server.slog",
                                         "-logVerbosity", "3"};
        args.insert(args.end(), extra.begin(), extra.end());
        m_pid = fork();
        if (m_pid == 0) {
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        for (int i = 0; i < 500 && m_port == 0; ++i) {
            std::string text = ScratchDir::read(portFile);
            if (!text.empty() && text.back() == '\n')
                m_port = static_cast<uint32_t>(std::stoul(text));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~TestServer() { stop(); }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    uint32_t port() const { return m_port; }
    pid_t pid() const { return m_pid; }
    std::string log() const { return ScratchDir::read(m_dir / "server.slog"); }

    // Ends the server with SIGTERM and returns its exit status.
    int stop()
    {
        if (m_pid <= 0)
            return m_status;
        kill(m_pid, SIGTERM);
        return wait();
    }
    // Waits for the server to end by itself.
    int wait()
    {
        if (m_pid > 0) {
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            m_pid = -1;
        }
        return m_status;
    }
    bool running()
    {
        if (m_pid <= 0)
            return false;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            m_pid = -1;
            return false;
        }
        return true;
    }

private:
    ScratchDir m_dir;
    pid_t m_pid = -1;
    uint32_t m_port = 0;
    int m_status = -1;
};

// A blocking connection with a ten-second deadline on every wait.
class SocketChannel : public tgDMTurbo::IChannel {
public:
    explicit SocketChannel(uint32_t port, const char* address = "127.0.0.1")
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa = {};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, address, &sa.sin_addr);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~SocketChannel() { close(); }
    SocketChannel(const SocketChannel&) = delete;
    SocketChannel& operator=(const SocketChannel&) = delete;

    bool connected() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // Whether the server has closed the connection (within the wait).
    bool closedByPeer(int waitMs)
    {
        pollfd p = {m_fd, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0)
            return false;
        char c;
        return ::recv(m_fd, &c, 1, MSG_DONTWAIT) == 0;
    }

    int32_t send(char* bytes, uint32_t count) override
    {
        return static_cast<int32_t>(::send(m_fd, bytes, count, MSG_NOSIGNAL));
    }
    int32_t recv(char* bytes, uint32_t count) override
    {
        pollfd p = {m_fd, POLLIN, 0};
        int ready = poll(&p, 1, 10000 + 1000 * static_cast<int>(m_extra));
        if (ready <= 0) {
            errno = ETIMEDOUT;
            return -1;
        }
        return static_cast<int32_t>(::recv(m_fd, bytes, count, 0));
    }
    void setExtraWait(uint32_t seconds) override { m_extra = seconds; }
    void abort() override { close(); }

private:
    int m_fd = -1;
    uint32_t m_extra = 0;
};

// A raw protocol client: one connection and one message buffer.
class RawClient {
public:
    explicit RawClient(uint32_t port) : channel(port), msg(&channel) {}

    tgDMTurbo::CSMsg& set(uint32_t id) { return msg.set(id); }
    // Sends the message and receives the reply (any id), which is left in
    // msg; returns the reply's id.
    uint32_t exchange(uint32_t extraWait = 0)
    {
        channel.setExtraWait(extraWait);
        msg.send();
        uint32_t length = msg.recv();
        channel.setExtraWait(0);
        return length == 0 ? 0xFFFFFFFF : msg.getId();
    }
    // The error code of an error reply now in msg.
    uint32_t errorCode()
    {
        uint32_t code = 0;
        msg >> code;
        return code;
    }
    std::string payload() { return hex(msg, 8); }

    SocketChannel channel;
    tgDMTurbo::CSMsg msg;
};

}  // namespace tgDMTurboTest

#endif
