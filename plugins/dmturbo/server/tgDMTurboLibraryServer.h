// The protocol side of the library server, apart from sockets: it takes
// whole request frames of numbered client connections and queues their
// replies. It keeps one model per library, grants each library's access to
// one session at a time (the others wait up to the time-out they gave),
// brings every session up to date when it gets access (the library image
// once, later the strings and log chunks of other sessions), and gives back
// the access, locks and exclusive hold of a connection that goes away,
// however it went.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tgDMTurboServerXml.h"

namespace tgDMTurbo {

class ServedLib;
class ServerLog;
class Stream;
struct DecodedFields;

class LibraryServer {
public:
    // self: this server's host and port as it advertises them.
    LibraryServer(const ServerInfo& self, ServerLog& log);
    ~LibraryServer();
    LibraryServer(const LibraryServer&) = delete;
    LibraryServer& operator=(const LibraryServer&) = delete;

    // A new connection from a peer port; returns its number.
    uint32_t connect(uint32_t peerPort);
    // Takes one whole frame (its length field included) of a connection.
    void handleFrame(uint32_t conn, const char* frame, uint32_t size);
    // The connection has gone: its sessions end.
    void disconnect(uint32_t conn);
    // Answers the waits for access whose time is up; returns the
    // milliseconds until the next such deadline, or -1 when none waits.
    int64_t tick(int64_t nowMs);

    // Bytes to send to a connection; the sender removes what it has sent.
    std::string& output(uint32_t conn);
    // The connection waits for the reply of a request that the server holds.
    bool isWaiting(uint32_t conn) const;
    size_t getConnectionCount() const { return m_conns.size(); }
    bool stopRequested() const { return m_stop; }
    // Writes unsaved changes and stops serving every library.
    void shutdown();

    static int64_t nowMs();

private:
    struct Conn {
        uint32_t id;
        uint32_t peerPort;
        std::string out;
        bool waiting = false;
        std::vector<uint32_t> keys;
    };
    struct Session {
        uint32_t key;
        uint32_t conn;
        ServedLib* lib;
        uint32_t stringSync = 0;
        uint32_t logPos = 0;
        bool imageSent = false;
    };

    void reply(Conn& conn, uint32_t id, const Stream& payload);
    void replyError(Conn& conn, uint32_t code, const char* text);
    template <class... Args>
    void fail(Conn& conn, uint32_t code, const Args&... args);

    void dispatch(Conn& conn, uint32_t id, Stream& s, DecodedFields& d);
    Session* sessionOf(Conn& conn, uint32_t key);
    // The served library of a path (served now when new), or null with the
    // refusing message in code.
    ServedLib* serveLib(const std::string& path, uint32_t& code);
    void openLib(Conn& conn, const std::string& name, const std::string& path, bool create, uint32_t maxFiles);
    void getAccess(Conn& conn, Session& session, uint32_t timeout, uint32_t level);
    void grant(Conn& conn, Session& session);
    void releaseAccess(Session& session);
    void grantNext(ServedLib& lib);
    void closeSession(uint32_t key);
    void trim(ServedLib& lib);

    ServerInfo m_self;
    ServerLog& m_log;
    std::map<std::string, std::unique_ptr<ServedLib>> m_libs;
    std::map<uint32_t, Conn> m_conns;
    std::map<uint32_t, Session> m_sessions;
    uint32_t m_nextConn = 1;
    uint32_t m_nextKey = 1;
    bool m_stop = false;
};

}  // namespace tgDMTurbo
