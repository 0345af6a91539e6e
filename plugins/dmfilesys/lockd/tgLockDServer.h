// The lock daemon's service loop: single-threaded, every connection
// non-blocking and bounded in time and size. A connection carries one
// request: its reply is sent and the connection closed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tgLockDScript.h"
#include "tgLockDWire.h"

namespace tgDMFileSys {

class tgLockDServer {
public:
    // A request must arrive whole within this time.
    static constexpr int64_t requestTimeoutMs = 2000;
    // A silent connection is closed after this time.
    static constexpr int64_t silentTimeoutMs = 60000;
    static constexpr size_t maxConnections = 256;

    tgLockDServer(std::vector<int> listeners, std::string version, tgLockDScript script);

    // Serves until a Terminate from loopback or stop().
    void run();
    void stop() { m_stop = true; }

    // The reply to one request text; terminate is set for an accepted
    // Terminate. fromLoopback: the peer is this host.
    std::string answer(const std::string& request, bool fromLoopback, bool& terminate) const;
    // Whether process pid lives on this host, as the process table says.
    static const char* liveness(int pid);

private:
    struct Connection {
        int fd;
        bool loopback;
        int64_t deadline;
        tgLockDRequestReader reader;
        std::string out;
        size_t sent = 0;
        size_t holdAt = 0;
        int64_t resumeAt = 0;
        bool replying = false;
        bool terminate = false;
    };

    void acceptFrom(int listener);
    // false when the connection is finished.
    bool service(Connection& connection, short revents);
    void reply(Connection& connection);
    void logRequest(const std::string& request) const;

    std::vector<int> m_listeners;
    std::string m_version;
    tgLockDScript m_script;
    std::vector<Connection> m_connections;
    bool m_stop = false;
};

}  // namespace tgDMFileSys
