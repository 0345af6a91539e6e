#include "tgDMTurboLibServer.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tgDMTurboCSMsg.h"
#include "tgDMTurboException.h"
#include "tgDMTurboLibLock.h"
#include "tgDMTurboMsgKinds.h"
#include "tgDMTurboServerXml.h"
#include "tgDaemonUtils.h"
#include "tgFile.h"
#include "tgSocket.h"
#include "tgString.h"
#include "tgTimer.h"

namespace tgDMTurbo {

unsigned LibServer::s_connectSeconds = 5;
unsigned LibServer::s_replySeconds = 120;
unsigned LibServerMgr::s_retrySeconds = 2;

namespace {

int64_t nowMs()
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

std::string versionText(int major, int minor, int patch)
{
    char text[32];
    snprintf(text, sizeof text, "%d.%02d.%03d", major, minor, patch);
    return text;
}

// A server description that is a link, or that anybody may write, names no
// server this process should trust.
bool isTrustedServerXml(const std::string& libPath)
{
    std::string path = libPath + "/" + ServerXml::fileName;
    struct stat file;
    return lstat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode) && !(file.st_mode & S_IWOTH);
}

}  // namespace

// ---------------------------------------------------------------- LibServer

LibServer::LibServer() : m_active(false), m_refCount(0), m_logVerbosity(0), m_port(0), m_extraWait(0) {}

LibServer::~LibServer()
{
    closeConnection();
}

tgCommon::IBase::Status LibServer::queryInterface(const tgCommon::Guid& iid, void** out)
{
    if (IDMLibServer::hasIid(iid)) {
        *out = static_cast<IDMLibServer*>(this);
        addRef();
        return cOK;
    }
    *out = nullptr;
    return cNoInterface;
}

uint64_t LibServer::addRef()
{
    return static_cast<uint64_t>(++m_refCount);
}

uint64_t LibServer::release()
{
    if (m_refCount <= 1) {
        LibServerMgr::get().forget(this);
        delete this;
        return 0;
    }
    return static_cast<uint64_t>(--m_refCount);
}

bool LibServer::isConnected() const
{
    return m_socket && m_socket->getDescriptor() >= 0;
}

void LibServer::closeConnection()
{
    if (m_socket)
        m_socket->close();
    m_socket.reset();
}

void LibServer::abort()
{
    closeConnection();
    m_active = false;
}

bool LibServer::connectTo(const std::string& address, uint32_t port)
{
    closeConnection();
    m_socket = std::make_unique<Tesselgrid_4::tgClientSocket>();
    if (m_socket->connectWithTimeout(address.c_str(), port, s_connectSeconds) != 0) {
        closeConnection();
        return false;
    }
    m_port = port;
    return true;
}

namespace {

// Waits until fd is ready for events, at most ms (-1: no limit); false with
// errno set (ETIMEDOUT when the time ran out) when it is not.
bool waitReady(int fd, short events, int ms)
{
    pollfd p = {fd, events, 0};
    int ready;
    do
        ready = poll(&p, 1, ms);
    while (ready < 0 && errno == EINTR);
    if (ready == 0)
        errno = ETIMEDOUT;
    return ready > 0;
}

int toMs(int64_t seconds)
{
    return seconds > INT_MAX / 1000 ? -1 : static_cast<int>(seconds * 1000);
}

}  // namespace

int32_t LibServer::send(char* bytes, uint32_t count)
{
    if (!isConnected()) {
        errno = ENOTCONN;
        return -1;
    }
    int fd = m_socket->getDescriptor();
    if (!waitReady(fd, POLLOUT, toMs(s_replySeconds)))
        return -1;
    ssize_t n;
    do
        n = ::send(fd, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n < 0 && errno == EAGAIN)
        return 0;
    return static_cast<int32_t>(n);
}

int32_t LibServer::recv(char* bytes, uint32_t count)
{
    if (!isConnected()) {
        errno = ENOTCONN;
        return -1;
    }
    int fd = m_socket->getDescriptor();
    if (!waitReady(fd, POLLIN, toMs(static_cast<int64_t>(s_replySeconds) + m_extraWait)))
        return -1;
    ssize_t n;
    do
        n = ::recv(fd, bytes, count, 0);
    while (n < 0 && errno == EINTR);
    return static_cast<int32_t>(n);
}

bool LibServer::isActive()
{
    if (!isConnected())
        return false;
    try {
        CSMsg msg(this);
        msg.set(cPing).request();
        msg.readReply([&](Stream& s) { s >> m_logFileName >> m_logVerbosity; });
        return true;
    } catch (const Exception&) {
        closeConnection();
        m_active = false;
        return false;
    }
}

bool LibServer::init(const char* host, uint32_t port)
{
    std::string name = host ? host : "";
    // A server of this host is reached through the loopback interface, to
    // which servers bind unless configured otherwise.
    bool connected = (LibServerMgr::get().isLocalHost(name) && connectTo("127.0.0.1", port)) ||
                     connectTo(name, port);
    if (!connected || !isActive()) {
        closeConnection();
        return false;
    }
    CSMsg msg(this);
    msg.set(cGetServerVersion).request();
    char major = 0, minor = 0, patch = 0;
    msg.readReply([&](Stream& s) { s >> major >> minor >> patch; });
    if (major != 2 || static_cast<signed char>(minor) < 0) {
        closeConnection();
        throw Error(tgcTurboIncompatibleServer, versionText(2, 0, 0).c_str(),
                    versionText(static_cast<signed char>(major), static_cast<signed char>(minor),
                                static_cast<signed char>(patch))
                        .c_str());
    }
    m_hostName = name;
    m_active = true;
    return true;
}

bool LibServer::serveLib(const char* libPath, const char* serverLibPath)
{
    int64_t created = 0;
    std::string libFile = std::string(libPath) + "/lib.xml";
    try {
        Tesselgrid_4::tgFile file(libFile.c_str());
        if (file.exists())
            created = static_cast<int64_t>(file.getCreateTime());
    } catch (const Tesselgrid_4::tgException&) {
        created = 0;
    }
    CSMsg msg(this);
    msg.set(cServeLib) << std::string(serverLibPath ? serverLibPath : "") << created;
    msg.request();
    uint32_t status = 0;
    msg.readReply([&](Stream& s) { s >> status; });
    return status != 0 && status != 0xFFFFFFFF;
}

uint32_t LibServer::getOpenLibCount()
{
    CSMsg msg(this);
    msg.set(cNumLibs).request();
    uint32_t count = 0;
    msg.readReply([&](Stream& s) { s >> count; });
    return count;
}

bool LibServer::requestStop()
{
    try {
        CSMsg msg(this);
        msg.set(cStop).request();
    } catch (const Exception&) {
        // The server may go before it answers.
    }
    Tesselgrid_4::tgSleep(1);
    Tesselgrid_4::tgClientSocket probe;
    std::string address = LibServerMgr::get().isLocalHost(m_hostName) ? "127.0.0.1" : m_hostName;
    if (probe.connectWithTimeout(address.c_str(), m_port, s_connectSeconds) != 0) {
        closeConnection();
        m_active = false;
        return true;
    }
    errno = EADDRINUSE;
    throw OSError(tgcTurboCannotStopServer, m_hostName.c_str(), m_port);
}

LibServer* LibServer::get(const std::string& libPath, ServerInfo& info, const std::string& logFile,
                          uint32_t verbosity)
{
    LibServerMgr& mgr = LibServerMgr::get();
    // Hosts a server description may name: this one, and the one the
    // library's attributes name.
    auto allowedHost = [&](const std::string& host) { return mgr.isLocalHost(host) || host == info.hostName; };
    // A server that serves the library already: the one its description
    // names, when that is trusted and the server confirms it.
    auto described = [&]() -> LibServer* {
        ServerInfo copy = info;
        if (!isTrustedServerXml(libPath) || !ServerXml(copy).load(libPath) || !allowedHost(copy.hostName))
            return nullptr;
        IDMLibServer* found = nullptr;
        if (mgr.find(copy.hostName.c_str(), copy.portNum, found)) {
            LibServer* server = static_cast<LibServer*>(found);
            if (server->serveLib(libPath.c_str(), copy.libPath.c_str())) {
                info = copy;
                return server;
            }
            server->release();
        }
        // A description that no live server backs is stale; one whose server
        // holds the library's lock is not: that server may just be busy.
        if (!LibLock::isHeldByAnyone(libPath))
            ServerXml::remove(libPath);
        return nullptr;
    };

    for (unsigned pass = 0; pass < 5; ++pass) {
        if (LibServer* server = described())
            return server;
        if (pass == 0 && !LibLock::isHeldByAnyone(libPath)) {
            IDMLibServer* found = nullptr;
            if (mgr.find(info.hostName.c_str(), info.portNum, found)) {
                LibServer* server = static_cast<LibServer*>(found);
                if (server->serveLib(libPath.c_str(), info.libPath.c_str()))
                    return server;
                server->release();
                continue;
            }
        }
        // Never a second server for a library that a live server holds: wait
        // for that one to answer instead.
        if (!LibLock::isHeldByAnyone(libPath)) {
            info.reset(libPath);
            if (!mgr.getPrivateServer()) {
                try {
                    mgr.start(verbosity, logFile.c_str());
                } catch (const Exception&) {
                    // Tried again in the next pass.
                }
            }
            LibServer* own = mgr.getPrivateServer();
            if (own && own->isConnected() && own->serveLib(libPath.c_str(), info.libPath.c_str())) {
                info.portNum = own->getPortNum();
                info.portNumIsDefault = 1;
                own->addRef();
                return own;
            }
        }
        Tesselgrid_4::tgSleep(1);
    }
    throw Error(tgcTurboCannotStartServer, info.portNum, info.hostName.c_str(), "");
}

// ---------------------------------------------------------------- LibServerMgr

LibServerMgr& LibServerMgr::get()
{
    static LibServerMgr manager;
    return manager;
}

LibServerMgr::LibServerMgr() : m_privateServer(nullptr)
{
    Tesselgrid_4::tgString name;
    Tesselgrid_4::tgSocket::getHostName(name);
    m_hostName = static_cast<const char*>(name);
    srand(static_cast<unsigned>(time(nullptr)));
}

LibServerMgr::~LibServerMgr()
{
    clear();
}

void LibServerMgr::clear()
{
    std::set<LibServer*> proxies;
    if (m_privateServer)
        proxies.insert(m_privateServer);
    for (auto& entry : m_servers)
        proxies.insert(entry.second);
    m_privateServer = nullptr;
    m_servers.clear();
    m_unavailable.clear();
    for (LibServer* proxy : proxies)
        delete proxy;
}

tgCommon::IBase::Status LibServerMgr::queryInterface(const tgCommon::Guid& iid, void** out)
{
    if (IDMLibServerMgr::hasIid(iid)) {
        *out = static_cast<IDMLibServerMgr*>(this);
        return cOK;
    }
    *out = nullptr;
    return cNoInterface;
}

bool LibServerMgr::isLocalHost(const std::string& host) const
{
    return host == m_hostName || host == "localhost" || host == "127.0.0.1";
}

void LibServerMgr::forget(LibServer* server)
{
    for (auto it = m_servers.begin(); it != m_servers.end();)
        it = it->second == server ? m_servers.erase(it) : std::next(it);
    if (m_privateServer == server)
        m_privateServer = nullptr;
}

bool LibServerMgr::find(const char* host, uint32_t port, IDMLibServer*& server)
{
    server = nullptr;
    Key key(host ? host : "", port);
    auto it = m_servers.find(key);
    if (it != m_servers.end()) {
        if (it->second->isConnected()) {
            it->second->addRef();
            server = it->second;
            return true;
        }
        // A proxy whose connection failed serves nobody any more.
        m_servers.erase(it);
    }
    auto failed = m_unavailable.find(key);
    if (failed != m_unavailable.end()) {
        if (nowMs() < failed->second)
            return false;
        m_unavailable.erase(failed);
    }
    auto proxy = std::make_unique<LibServer>();
    if (!proxy->init(key.first.c_str(), port)) {
        m_unavailable[key] = nowMs() + static_cast<int64_t>(s_retrySeconds) * 1000;
        return false;
    }
    LibServer* made = proxy.release();
    made->addRef();
    m_servers[key] = made;
    server = made;
    return true;
}

LibServer* LibServerMgr::connectNew(uint32_t port, unsigned attempts)
{
    for (unsigned i = 0; i < attempts; ++i) {
        auto proxy = std::make_unique<LibServer>();
        if (proxy->init(m_hostName.c_str(), port))
            return proxy.release();
        if (i + 1 < attempts)
            Tesselgrid_4::tgSleep(1);
    }
    return nullptr;
}

void LibServerMgr::startProgram(uint32_t port, uint32_t verbosity, const char* logFile, const char* portFile)
{
    std::vector<std::string> args = {"-portNumber", std::to_string(port), "-logVerbosity", std::to_string(verbosity),
                                     "-logFile",    logFile ? logFile : "", "-waitToClose",  "5"};
    if (portFile) {
        args.push_back("-portFile");
        args.push_back(portFile);
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    try {
        Tesselgrid_4::tgStartDaemon("tgDMTurbo", "tgDMTurboServer", argv.data(), static_cast<unsigned>(argv.size()));
    } catch (const Tesselgrid_4::tgException& e) {
        throw Error(tgcTurboCannotStartServer, port, m_hostName.c_str(), static_cast<const char*>(e.getMsg()));
    }
}

void LibServerMgr::start(uint32_t port, uint32_t verbosity, const char* logFile)
{
    startProgram(port, verbosity, logFile, nullptr);
    LibServer* proxy = connectNew(port, 5);
    if (!proxy)
        throw OSError(tgcTurboCannotStartServer, port, m_hostName.c_str(), "");
    if (m_privateServer || port == cDefaultServerPort) {
        delete proxy;
        return;
    }
    proxy->addRef();
    m_privateServer = proxy;
    m_servers[Key(m_hostName, port)] = proxy;
}

void LibServerMgr::start(uint32_t verbosity, const char* logFile)
{
    if (m_privateServer)
        return;
    // The server takes a free port itself and reports it in a file of a
    // directory only this user can write: no other process can take the
    // port between a test and the start.
    char dir[] = "/tmp/tgDMTurbo.XXXXXX";
    if (!mkdtemp(dir))
        throw OSError(tgcTurboCannotStartServer, 0u, m_hostName.c_str(), "");
    std::string portFile = std::string(dir) + "/port";
    uint32_t port = 0;
    try {
        startProgram(0, verbosity, logFile, portFile.c_str());
        FILE* in = fopen(portFile.c_str(), "r");
        unsigned long value = 0;
        if (in) {
            if (fscanf(in, "%lu", &value) != 1)
                value = 0;
            fclose(in);
        }
        port = value > 0 && value < 65536 ? static_cast<uint32_t>(value) : 0;
    } catch (...) {
        unlink(portFile.c_str());
        rmdir(dir);
        throw;
    }
    unlink(portFile.c_str());
    rmdir(dir);
    if (port == 0)
        throw Error(tgcTurboCannotStartServer, 0u, m_hostName.c_str(), "The server did not report its port");
    LibServer* proxy = connectNew(port, 5);
    if (!proxy)
        throw OSError(tgcTurboCannotStartServer, port, m_hostName.c_str(), "");
    proxy->addRef();
    m_privateServer = proxy;
    m_servers[Key(m_hostName, port)] = proxy;
}

}  // namespace tgDMTurbo
