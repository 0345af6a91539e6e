// Sockets on the loopback interface only.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>
#include <arpa/inet.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgSocket.h"
#include "tgString.h"

using namespace Tesselgrid_4;

TEST(tgFDSet, MembersAndBounds)
{
    tgFDSet set;
    EXPECT_EQ(set.getMaxFd(), 0u);
    EXPECT_EQ(set.getMinFd(), 1024u);
    set.add(5);
    set.add(9);
    EXPECT_EQ(set.getNextReady(), 5u);
    EXPECT_EQ(set.getMinFd(), 9u);
    EXPECT_EQ(set.getNextReady(), 9u);
    EXPECT_EQ(set.getNextReady(), 0xFFFFFFFFu);
    EXPECT_EQ(set.getMaxFd(), 0u);
    EXPECT_EQ(set.getMinFd(), 1024u);

    struct Case {
        std::vector<unsigned> members;
        unsigned removed;
        unsigned maxFd, minFd;
    };
    const Case cases[] = {
        {{4}, 4, 0, 1024},          // the only member: empty
        {{3, 7, 8}, 8, 7, 3},       // the maximum
        {{3, 7, 8}, 3, 8, 7},       // the minimum
        {{3, 7, 8}, 7, 8, 3},       // a middle member keeps the bounds
        {{1023, 2}, 1023, 2, 2},    // the last descriptor a set can hold
    };
    for (const Case& c : cases) {
        tgFDSet s;
        for (unsigned fd : c.members)
            s.add(fd);
        s.remove(c.removed);
        EXPECT_FALSE(s.isMember(c.removed));
        EXPECT_EQ(s.getMaxFd(), c.maxFd) << c.removed;
        EXPECT_EQ(s.getMinFd(), c.minFd) << c.removed;
    }

    // Descriptors a select set cannot hold are refused, not written past it.
    tgFDSet s;
    EXPECT_THROW_MSG(s.add(FD_SETSIZE), tgcSocketError);
    EXPECT_EQ(s.getMaxFd(), 0u);
    s.remove(5000);  // not a member; nothing happens
}

TEST(tgSocket, LoopbackServerClientExchange)
{
    tgServerSocket server(0);  // loopback by default, a free port
    unsigned port = server.getPort();
    ASSERT_NE(port, 0u);
    EXPECT_EQ(server.getSocket().getAddress().sin_addr.s_addr, htonl(INADDR_LOOPBACK));

    tgClientSocket client;
    EXPECT_EQ(client.connect("127.0.0.1", port), 1);
    unsigned conn = server.accept();

    // Waiting for readability of the listening socket and the connection.
    tgFDSet ready;
    tgSocket::sendMsg(client.getDescriptor(), 5, "hello");
    ready.add(conn);
    EXPECT_EQ(ready.select(0xFFFFFFFF), 1);
    EXPECT_EQ(ready.getNextReady(), conn);

    char buffer[16] = {};
    int got = 0;
    while (got < 5)
        got += tgSocket::recvMsgWithTimeout(conn, sizeof(buffer) - got, buffer + got);
    EXPECT_STREQ(buffer, "hello");

    // An empty set times out.
    tgFDSet idle;
    idle.add(conn);
    EXPECT_EQ(idle.select(0), 0);

    // Nothing to read within the time-out.
    tgSocket::setMessagingTimeout(1);
    EXPECT_THROW_MSG(tgSocket::recvMsgWithTimeout(conn, sizeof(buffer), buffer), tgcSocketError,
                     ::testing::HasSubstr("timed out"));

    // The peer closes: 0 bytes; then writing raises instead of a signal.
    client.close();
    EXPECT_EQ(tgSocket::recvMsg(conn, sizeof(buffer), buffer), 0);
    EXPECT_THROW_MSG(for (int i = 0; i < 100; ++i) tgSocket::sendMsg(conn, 5, "again"), tgcSocketError);
    tgSocket::close(conn);
}

TEST(tgSocket, ConnectAndProbeWithoutListener)
{
    unsigned freePort;
    {
        tgServerSocket probe(0);
        freePort = probe.getPort();
    }
    // Refused at once, not after the connection time-out.
    tgClientSocket::setConnectionTimeout(20);
    auto start = std::chrono::steady_clock::now();
    tgClientSocket refused;
    EXPECT_EQ(refused.connect("127.0.0.1", freePort), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    tgClientSocket free;
    EXPECT_EQ(free.isPortNumAvailable("127.0.0.1", freePort), 1);

    tgServerSocket server(0);
    tgClientSocket taken;
    EXPECT_EQ(taken.isPortNumAvailable("127.0.0.1", server.getPort()), 0);

    tgClientSocket badHost;
    EXPECT_EQ(badHost.connectWithTimeout("no.such.host.invalid", freePort, 1), 0xFFFFFFFFu);
    EXPECT_EQ(badHost.isPortNumAvailable("no.such.host.invalid", freePort), 0);
}

TEST(tgSocket, AddressesAndHostName)
{
    tgSocket socket;
    socket.setAddress("127.0.0.1");
    socket.setPort(16725);
    EXPECT_EQ(socket.getPort(), 16725u);
    EXPECT_EQ(socket.getAddress().sin_addr.s_addr, htonl(0x7F000001));
    socket.setAddress(0x7F000002u);
    EXPECT_EQ(socket.getAddress().sin_addr.s_addr, htonl(0x7F000002));
    socket.setAddress("localhost");
    EXPECT_EQ(socket.getAddress().sin_addr.s_addr, htonl(0x7F000001));
    EXPECT_THROW_MSG(socket.setAddress("no.such.host.invalid"), tgcSocketError);
    EXPECT_THROW_MSG(tgServerSocket(0, "no.such.host.invalid"), tgcSocketError);

    tgString name("unchanged");
    tgSocket::getHostName(name);
    char host[256] = {};
    gethostname(host, sizeof(host) - 1);
    if (strchr(host, '.')) {
        EXPECT_STREQ(name, host);  // a name with a domain is taken as it is
    } else if (host[0]) {
        EXPECT_EQ(strncmp(name, host, strlen(host)), 0) << name.getData();
    }
}
