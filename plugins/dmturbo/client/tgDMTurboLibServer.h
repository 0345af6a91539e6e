// The client side of library servers: LibServer, the proxy of one server and
// the channel of its one connection, shared by every library of the process
// that the server serves; LibServerMgr, the process-wide manager that finds,
// connects to and starts servers; and LibServer::get, which finds the server
// of a library when the library is opened or created.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "tgDMTurboChannel.h"
#include "tgDMTurboIDMLibServer.h"

namespace Tesselgrid_4 {
class tgClientSocket;
}

namespace tgDMTurbo {

class LibServerMgr;
struct ServerInfo;

class LibServer : public IDMLibServer, public IChannel {
public:
    // Seconds to wait for a connection, and for each part of a reply.
    static unsigned s_connectSeconds;
    static unsigned s_replySeconds;

    LibServer();
    ~LibServer() override;
    LibServer(const LibServer&) = delete;
    LibServer& operator=(const LibServer&) = delete;

    // IDMLibServer and IDMLibServer's IIDs; the caller gets a reference.
    Status queryInterface(const tgCommon::Guid& iid, void** out) override;
    // The new count.
    uint64_t addRef() override;
    // The last reference takes the proxy out of the manager and ends it
    // (closing its connection; the server runs on).
    uint64_t release() override;
    uint64_t getRefCount() override { return 1; }

    bool init(const char* host, uint32_t port) override;
    bool serveLib(const char* libPath, const char* serverLibPath) override;
    bool requestStop() override;
    bool isActive() override;
    uint32_t getOpenLibCount() override;
    uint32_t getVerbosity() override { return m_logVerbosity; }
    uint32_t getPortNum() override { return m_port; }
    const char* getHostName() override { return m_hostName.c_str(); }
    const char* getLogFileName() override { return m_logFileName.c_str(); }

    int32_t send(char* bytes, uint32_t count) override;
    int32_t recv(char* bytes, uint32_t count) override;
    void setExtraWait(uint32_t seconds) override { m_extraWait = seconds; }
    void abort() override;

    bool isConnected() const;

    // The server of the library in directory libPath, with one reference for
    // the caller: the one its server.xml names (when that file is trusted and
    // the server confirms it serves the library), else the one the library's
    // attributes name, else this process's private server, started when
    // needed. info is updated to what was found. Null never: raises 8004.
    static LibServer* get(const std::string& libPath, ServerInfo& info, const std::string& logFile,
                          uint32_t verbosity);

private:
    bool connectTo(const std::string& address, uint32_t port);
    void closeConnection();

    bool m_active;
    int32_t m_refCount;
    uint32_t m_logVerbosity;
    std::string m_hostName;
    std::string m_logFileName;
    uint32_t m_port;
    uint32_t m_extraWait;
    std::unique_ptr<Tesselgrid_4::tgClientSocket> m_socket;
};

class LibServerMgr : public IDMLibServerMgr {
public:
    typedef std::pair<std::string, uint32_t> Key;

    // Seconds after a failed connection during which the pair is not tried
    // again.
    static unsigned s_retrySeconds;

    // The process's manager.
    static LibServerMgr& get();

    Status queryInterface(const tgCommon::Guid& iid, void** out) override;
    uint64_t addRef() override { return 2; }
    uint64_t release() override { return 1; }
    uint64_t getRefCount() override { return 2; }

    bool find(const char* host, uint32_t port, IDMLibServer*& server) override;
    void start(uint32_t port, uint32_t verbosity, const char* logFile) override;
    const char* getHostName() override { return m_hostName.c_str(); }

    // Starts this process's private server on a port the system chooses,
    // unless it has one.
    void start(uint32_t verbosity, const char* logFile);
    LibServer* getPrivateServer() const { return m_privateServer; }
    // Whether a host name stands for this host.
    bool isLocalHost(const std::string& host) const;

    // The proxy leaves the map (its last reference went).
    void forget(LibServer* server);
    // Drops every proxy and forgets failed pairs (used at exit).
    void clear();

private:
    LibServerMgr();
    ~LibServerMgr() override;

    // Connects a new proxy (up to attempts tries a second apart): null when
    // it cannot be reached.
    LibServer* connectNew(uint32_t port, unsigned attempts);
    void startProgram(uint32_t port, uint32_t verbosity, const char* logFile, const char* portFile);

    std::string m_hostName;
    std::map<Key, LibServer*> m_servers;
    // Pairs a connection failed to, with the time (milliseconds of the
    // monotonic clock) until which they are not tried again.
    std::map<Key, int64_t> m_unavailable;
    LibServer* m_privateServer;
};

}  // namespace tgDMTurbo
