// A thin layer over IPv4 TCP sockets for talking to the lock daemon and the
// library server: a socket with an address and a port, a client side that
// connects with a time-out, a server side that binds, listens and accepts,
// whole-message sending, receiving with a time-out, and a descriptor set for
// select. Failures of the system are raised as tgSocketError (base message
// 134) with the error number and its system text.
#pragma once

#include <netinet/in.h>
#include <sys/select.h>

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

class tgSocket {
public:
    // A new TCP socket with a zero address of family AF_INET.
    tgSocket();
    // Closes the descriptor (unless already closed), ignoring errors.
    ~tgSocket();
    tgSocket(const tgSocket&) = delete;
    tgSocket& operator=(const tgSocket&) = delete;

    // Nothing to do on this platform; they bracket the host-name look-up.
    static void initialize() {}
    static void finalize() {}
    // The host name, with its domain when it can be had; name stays as it is
    // when the host has no name.
    static void getHostName(tgString& name);

    // Port in host byte order.
    unsigned getPort() const;
    // An IPv4 address in host byte order.
    void setAddress(unsigned address);
    // A dotted IPv4 address, else a host name (its first IPv4 address).
    void setAddress(const char* host);
    void setPort(unsigned port);

    int getDescriptor() const { return sock; }
    const sockaddr_in& getAddress() const { return address; }
    sockaddr_in& getAddress() { return address; }
    // Closes this socket's descriptor and forgets it, so that it is not
    // closed twice.
    void close();

    // Closes fd; a failure is ignored.
    static void close(unsigned fd);
    // Sends all size bytes; a size of 0 performs one empty send, which
    // reports a pending error of the connection.
    static void sendMsg(unsigned fd, unsigned size, const char* data);
    // One receive: the bytes received, 0 when the peer has closed.
    static int recvMsg(unsigned fd, unsigned size, char* buffer);
    // As recvMsg after waiting at most the messaging time-out for data; a
    // time-out raises tgSocketError with ETIMEDOUT.
    static int recvMsgWithTimeout(unsigned fd, unsigned size, char* buffer);

    static void setMessagingTimeout(unsigned seconds) { s_messageTimeout = seconds; }
    static unsigned getMessagingTimeout() { return s_messageTimeout; }

    // Seconds; 6 by default.
    static tgUInt4 s_messageTimeout;

private:
    int sock;
    sockaddr_in address;
};

class tgClientSocket {
public:
    tgClientSocket() {}

    // 1 when connected within the connection time-out.
    int connect(const char* host, unsigned port);
    // 0 connected, 0xFFFFFFFF failed (also for an address that cannot be
    // set), 0xFFFFFFFE timed out.
    unsigned connectWithTimeout(const char* host, unsigned port, unsigned seconds);
    unsigned connectWithTimeout(unsigned seconds);
    // 1 when nothing listens at host and port.
    int isPortNumAvailable(const char* host, unsigned port);
    void close() { socket.close(); }

    tgSocket& getSocket() { return socket; }
    int getDescriptor() const { return socket.getDescriptor(); }

    static void setConnectionTimeout(unsigned seconds) { s_connectionTimeout = seconds; }
    static unsigned getConnectionTimeout() { return s_connectionTimeout; }

    // Seconds; 20 by default.
    static tgUInt4 s_connectionTimeout;

private:
    tgSocket socket;
};

class tgServerSocket {
public:
    // A listening socket on bindAddress (the loopback address unless a
    // server is meant to be reached from other hosts) and port; port 0 takes
    // a free port, which getPort() then reports. When binding or listening
    // fails the socket is closed and the tgSocketError passes on.
    explicit tgServerSocket(unsigned port, const char* bindAddress = "127.0.0.1");

    void bind();
    void listen();
    // The new connection's descriptor.
    unsigned accept();

    unsigned getPort() const { return socket.getPort(); }
    tgSocket& getSocket() { return socket; }
    int getDescriptor() const { return socket.getDescriptor(); }

private:
    tgSocket socket;
};

// A set of descriptors for select. Descriptors at or above FD_SETSIZE cannot
// be members: add() refuses them with tgSocketError (EBADF).
class tgFDSet {
public:
    tgFDSet();

    void add(unsigned fd);
    void remove(unsigned fd);
    bool isMember(unsigned fd) const;
    // Waits until a member is readable, at most seconds (without limit for
    // 0xFFFFFFFF); the set then holds only the ready members. The result is
    // select's.
    int select(unsigned seconds);
    // The lowest member, removed from the set; 0xFFFFFFFF (and the set
    // empty) when none is left.
    unsigned getNextReady();

    unsigned getMaxFd() const { return maxFd; }
    unsigned getMinFd() const { return minFd; }

private:
    fd_set bits;
    tgUInt4 maxFd;
    tgUInt4 minFd;
};

}  // namespace Tesselgrid_4
