// The back end's side of the lock daemon of each host (TCP port 16725):
// making sure the daemon of this host runs, and asking the daemon of another
// host whether a process there still lives. Messages in both directions are a
// 4-byte big-endian length and that many bytes of text; one connection
// carries one request and its reply.
#pragma once
#include <cstdint>

namespace tgDMTurbo {

// One message of a lock-daemon exchange in a buffer of 256 bytes. Receiving
// reads until the whole message has arrived or the deadline has passed.
class tgCSMsg {
public:
    static constexpr uint32_t cBufferSize = 256;

    tgCSMsg();
    ~tgCSMsg();
    tgCSMsg(const tgCSMsg&) = delete;
    tgCSMsg& operator=(const tgCSMsg&) = delete;

    // Formats a text and sends it as one message: its length, 0 on failure.
    uint32_t send(int socket, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Receives one message as a NUL-terminated text: its length, 0 on
    // failure (a text of 256 bytes or more is refused unread).
    uint32_t recv(int socket, unsigned timeoutSeconds);
    const char* text() const { return m_buffer; }

private:
    char* m_buffer;
};

// The questions the back end asks lock daemons. Hosts are host names; null
// means this host.
class LockDaemon {
public:
    static constexpr uint32_t cPort = 16725;

    enum Liveness { cUnknown = -1, cNotAlive = 0, cAlive = 1 };

    virtual ~LockDaemon() = default;
    virtual bool isActive(const char* host) = 0;
    // Starts this host's daemon (base errors 172/173 when it cannot).
    virtual void start() = 0;
    virtual void terminate(const char* host) = 0;
    // The daemon's version, -1 when it cannot be reached.
    virtual int32_t getVersion(const char* host) = 0;
    // cNotAlive only when the host's daemon said so; cUnknown when it could
    // not be asked or gave no clear answer.
    virtual Liveness isProcessAlive(const char* host, uint32_t pid) = 0;

    // The process's daemon client (the TCP one unless a test set another);
    // setting returns the previous one, which stays the caller's.
    static LockDaemon& get();
    static LockDaemon* set(LockDaemon* daemon);

    // Whether this process's own checks found the local daemon after
    // starting it, and whether this process started it.
    static bool s_lockDaemonStarted;
    static bool s_startedByThisProcess;
};

// The daemon protocol over TCP.
class TcpLockDaemon : public LockDaemon {
public:
    // Seconds to wait for a connection and for each reply.
    static unsigned s_connectSeconds;
    static unsigned s_replySeconds;

    bool isActive(const char* host) override;
    void start() override;
    void terminate(const char* host) override;
    int32_t getVersion(const char* host) override;
    Liveness isProcessAlive(const char* host, uint32_t pid) override;
};

}  // namespace tgDMTurbo
