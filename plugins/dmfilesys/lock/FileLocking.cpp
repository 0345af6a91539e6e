#include "FileLocking.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "IPlugInMessage.h"
#include "StringImp.h"
#include "tgCSMsg.h"
#include "tgDMFileSysError.h"
#include "tgDaemonUtils.h"
#include "tgFSDisk.h"
#include "tgLibFileNames.h"
#include "tgLockDWire.h"
#include "tgProcLiveness.h"
#include "tgSocket.h"

namespace tgDMFileSys {

using Tesselgrid_4::tgClientSocket;

bool FileLocking::s_daemonStarted = false;

namespace {

// This host's daemon listens on loopback unless told otherwise, so the
// questions to it go there.
constexpr const char* loopbackHost = "127.0.0.1";

// Connects to host's daemon within timeout seconds.
bool connectTo(tgClientSocket& socket, const char* host, unsigned timeout)
{
    return socket.connectWithTimeout(host, FileLocking::getDaemonPort(), timeout) == 0;
}

const char* targetOf(const char* host)
{
    return host && *host ? host : loopbackHost;
}

}  // namespace

FileLocking::FileLocking() : m_sink(nullptr), m_held(2048, 2048)
{
    // The record's time stays the time of this construction: stakes carry
    // it, and it tells this process from an earlier one with its identifier.
    try {
        m_own.setThisProcess();
    } catch (...) {
    }
    try {
        if (!isActive(nullptr))
            start();
    } catch (...) {
        // Without a daemon other hosts cannot confirm this host's locks; the
        // libraries still work.
    }
}

FileLocking* FileLocking::get()
{
    static FileLocking* instance = new FileLocking;
    return instance;
}

unsigned FileLocking::getDaemonPort()
{
    static const unsigned port = [] {
        const char* text = getenv(portSetting);
        if (text && *text) {
            char* end = nullptr;
            long value = strtol(text, &end, 10);
            if (end && *end == '\0' && value > 0 && value < 65536)
                return static_cast<unsigned>(value);
        }
        return tgLockDWire::defaultPort;
    }();
    return port;
}

const char* FileLocking::getLoginName()
{
    static const std::string login = [] {
        std::string name;
        struct passwd entry;
        struct passwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
            name = found->pw_name;
        return name;
    }();
    return login.c_str();
}

tgCommon::IBase::Status FileLocking::queryInterface(const tgCommon::Guid& iid, void** out)
{
    if (IFSLockD::hasIid(iid)) {
        *out = static_cast<IFSLockD*>(this);
        return cOK;
    }
    *out = nullptr;
    return cNoInterface;
}

void FileLocking::checkFork()
{
    uint64_t pid = static_cast<uint64_t>(getpid());
    if (m_own.getId() == pid)
        return;
    m_own.set(m_own.getHostName(), static_cast<unsigned long>(pid));
    m_own.setCreationTime(time(nullptr));
    std::vector<std::string> parents;
    tgCommon::HashTableIter<std::string, bool> it(&m_held, 0);
    std::string key;
    bool value;
    while (it.getNext(key, value))
        parents.push_back(key);
    for (const std::string& path : parents)
        m_held.remove(path);
}

const tgCommon::ProcInfo& FileLocking::getOwnProc()
{
    checkFork();
    return m_own;
}

tgStakeOwner FileLocking::getOwnOwner()
{
    checkFork();
    tgStakeOwner own;
    own.host = m_own.getHostName();
    own.hasPid = true;
    own.pid = static_cast<uint32_t>(m_own.getId());
    own.hasCreationTime = true;
    own.creationTime = static_cast<uint32_t>(m_own.getCreationTime());
    return own;
}

bool FileLocking::isThisHost(const char* host) const
{
    return !host || !*host || std::string(host) == m_own.getHostName();
}

void FileLocking::notifyInfo(const char* text) const
{
    if (!m_sink)
        return;
    tgCommon::SPtr<tgCommon::IString> message(new tgCommon::StringImp(text));
    tgCommon::SPtr<tgCommon::IString> source(new tgCommon::StringImp(sourceName));
    m_sink->notifyInfo(message, source);
}

void FileLocking::setPlugInMessage(tgPlugIn::IPlugInMessage* sink)
{
    m_sink = sink;
}

// ------------------------------------------------------------ daemon client

void FileLocking::start()
{
    guarded([&] {
        Tesselgrid_4::tgDaemonUtil::getStarterFromPluginFile(sourceName);
        Tesselgrid_4::tgStartDaemon(sourceName, daemonName, nullptr, 0);
    });
    s_daemonStarted = false;
    for (unsigned i = 0; i < maxCountsToCheckFSDaemon; ++i) {
        if (isActive(nullptr)) {
            s_daemonStarted = true;
            return;
        }
        usleep(delayMicroSecToCheckFSDaemon);
    }
}

void FileLocking::terminate(const char* host)
{
    guarded([&] {
        tgClientSocket socket;
        if (connectTo(socket, targetOf(host), tgClientSocket::getConnectionTimeout())) {
            tgCSMsg msg;
            if (msg.send(socket.getDescriptor(), "%s", tgLockDWire::requestText(tgLockDWire::cTerminate)))
                msg.recvWithTimeout(socket.getDescriptor());
        }
        if (!host || !*host)
            s_daemonStarted = false;
        usleep(delayMicroSecToCheckFSDaemon);
    });
}

bool FileLocking::isActive(const char* host)
{
    return guarded([&] {
        if ((!host || !*host) && s_daemonStarted)
            return true;
        tgClientSocket socket;
        return connectTo(socket, targetOf(host), tgClientSocket::getConnectionTimeout());
    });
}

unsigned FileLocking::getVersion(const char* host)
{
    return guarded([&] {
        tgClientSocket socket;
        if (!connectTo(socket, targetOf(host), tgClientSocket::getConnectionTimeout()))
            throw Error(tgcLockDNotActive, host && *host ? host : m_own.getHostName());
        tgCSMsg msg;
        if (msg.send(socket.getDescriptor(), "%s", tgLockDWire::requestText(tgLockDWire::cVersion)))
            msg.recvWithTimeout(socket.getDescriptor());
        return tgLockDWire::parseVersion(msg.getText());
    });
}

bool FileLocking::isProcessAlive(unsigned pid, const char* host)
{
    unsigned status = 0;
    return isProcessAliveWithTimeout(pid, status, host, tgClientSocket::getConnectionTimeout());
}

bool FileLocking::isUnreachable(const std::string& host, bool& connectFailed)
{
    auto found = m_unreachable.find(host);
    if (found == m_unreachable.end())
        return false;
    if (tgLockDWire::nowMs() - found->second.since < unreachableRetryMs) {
        connectFailed = found->second.connectFailed;
        return true;
    }
    m_unreachable.erase(found);
    return false;
}

void FileLocking::markUnreachable(const std::string& host, bool connectFailed)
{
    m_unreachable[host] = Unreachable{tgLockDWire::nowMs(), connectFailed};
}

bool FileLocking::isProcessAliveWithTimeout(unsigned pid, unsigned& status, const char* host, unsigned timeout)
{
    return guarded([&] {
        status = 0;
        const char* target = host && *host ? host : m_own.getHostName();
        if (isThisHost(target)) {
            // Unknown counts as alive: nothing is removed on a guess.
            return tgProcLiveness::localState(pid, false, 0) != tgProcLiveness::cDead;
        }
        std::string hostName = target;
        if (pid == 0 || pid > INT_MAX)
            throw Error(tgcLockDNotActive, target);
        bool connectFailed = false;
        if (isUnreachable(hostName, connectFailed)) {
            if (connectFailed)
                status = tgcLockFileDaemonUnreachable;
            throw Error(tgcLockDNotActive, target);
        }
        tgClientSocket socket;
        if (!connectTo(socket, target, timeout)) {
            markUnreachable(hostName, true);
            status = tgcLockFileDaemonUnreachable;
            throw Error(tgcLockDNotActive, target);
        }
        tgCSMsg msg;
        int fd = socket.getDescriptor();
        if (!msg.send(fd, "%s %d", tgLockDWire::requestText(tgLockDWire::cProcAlive), static_cast<int>(pid)) ||
            !msg.recvWithTimeout(fd)) {
            // A daemon that takes the connection and never answers costs
            // the whole wait; later questions do not wait for it again.
            if (msg.timedOut())
                markUnreachable(hostName, false);
            throw Error(tgcLockDNotActive, target);
        }
        switch (tgLockDWire::classifyReply(msg.getText())) {
        case tgLockDWire::cAlive:
            return true;
        case tgLockDWire::cNotAlive:
            return false;
        default:
            throw Error(tgcLockDNotActive, target);
        }
    });
}

// ------------------------------------------------------------ stake files

std::string FileLocking::getLockPath(const std::string& filePath)
{
    return filePath + tgLibFileNames::editLockFileExt;
}

std::string FileLocking::getRhelLinkFileName(const std::string& path, const std::string& host, uint64_t pid)
{
    return path + tgLibFileNames::editLockFileRhelLinkExt + "." + host + "." + std::to_string(pid);
}

void FileLocking::removeRhelLink(const std::string& path, const std::string& host, uint64_t pid)
{
    tgFSDisk::removeFile(getRhelLinkFileName(path, host, pid));
}

bool FileLocking::getLockingProc(const std::string& stakePath, tgStakeOwner& owner)
{
    std::string text;
    owner = tgStakeOwner();
    if (!tgFSDisk::readFile(stakePath, tgStakeFile::maxFileSize, text))
        return false;
    tgStakeFile::parse(text, owner);
    return true;
}

FileLocking::LockStatus FileLocking::statusOf(const std::string& stakePath, tgStakeOwner& owner)
{
    if (!getLockingProc(stakePath, owner))
        return cNotLocked;
    return owner.sameAs(getOwnOwner()) && owner.hasPid ? cLockedByCurrentProcess : cLockedByForeignProcess;
}

FileLocking::LockStatus FileLocking::getLockStatus(const std::string& filePath)
{
    return guarded([&] {
        tgStakeOwner owner;
        return statusOf(getLockPath(filePath), owner);
    });
}

int FileLocking::openRhel(const std::string& path, std::string& linkName)
{
    checkFork();
    linkName = getRhelLinkFileName(path, m_own.getHostName(), m_own.getId());
    // Stakes are readable by everyone and writable by their owner only.
    int fd = open(linkName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (tgFSDisk::linkCount(path) == minLinuxRhelLinkNum) {
            linkName.clear();
            return -1;
        }
        fd = open(linkName.c_str(), O_RDWR | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            linkName.clear();
            return -1;
        }
    }
    if (link(linkName.c_str(), path.c_str()) == 0) {
        if (tgFSDisk::linkCount(path) == minLinuxRhelLinkNum)
            return fd;
        tgFSDisk::removeFile(path);
    }
    tgFSDisk::removeFile(linkName);
    close(fd);
    linkName.clear();
    return -1;
}

bool FileLocking::save(const std::string& stakePath)
{
    return guarded([&] {
        checkFork();
        std::string text = tgStakeFile::compose(getLoginName(), m_own.getHostName(),
                                                static_cast<uint32_t>(m_own.getId()),
                                                m_own.getCreationTime(), stakePath, time(nullptr));
        std::string linkName;
        int fd = openRhel(stakePath, linkName);
        if (fd < 0)
            return false;
        ssize_t written = write(fd, text.data(), text.size());
        close(fd);
        if (written != static_cast<ssize_t>(text.size())) {
            tgFSDisk::removeFile(stakePath);
            tgFSDisk::removeFile(linkName);
            return false;
        }
        return true;
    });
}

int FileLocking::alive(const tgStakeOwner& owner, const std::string& stakePath)
{
    return guarded([&] {
        // A damaged stake names no one that can be asked: it stays.
        if (!owner.hasHost() || !owner.hasPid || owner.pid > INT_MAX)
            return -1;
        if (isThisHost(owner.host.c_str())) {
            switch (tgProcLiveness::localState(owner.pid, owner.hasCreationTime, owner.creationTime)) {
            case tgProcLiveness::cAlive:
                return 1;
            case tgProcLiveness::cDead:
                return 0;
            default:
                return -1;
            }
        }
        unsigned status = 0;
        int answer;
        try {
            answer = isProcessAliveWithTimeout(owner.pid, status, owner.host.c_str(),
                                               tgClientSocket::getConnectionTimeout())
                         ? 1
                         : 0;
        } catch (...) {
            answer = -1;
        }
        if (status == tgcLockFileDaemonUnreachable && m_sink) {
            InfoMsg info(tgcLockFileDaemonUnreachable, stakePath.c_str(), owner.host.c_str());
            notifyInfo(info.getMsg());
        }
        return answer;
    });
}

bool FileLocking::recover(const std::string& filePath, const tgStakeOwner& deadOwner)
{
    return guarded([&] {
        std::string stakePath = getLockPath(filePath);
        std::string recoveryPath = stakePath + recoveryExt;
        if (!save(recoveryPath))
            return false;
        tgStakeOwner own = getOwnOwner();
        tgStakeOwner current;
        if (!getLockingProc(stakePath, current) || !current.sameAs(deadOwner)) {
            // Taken over or released meanwhile: leave it alone.
            removeRhelLink(recoveryPath, own.host, own.pid);
            tgFSDisk::removeFile(recoveryPath);
            return false;
        }
        // One rename replaces the dead owner's stake: at no moment is the
        // lock free for a third process to take.
        if (::rename(recoveryPath.c_str(), stakePath.c_str()) != 0) {
            removeRhelLink(recoveryPath, own.host, own.pid);
            tgFSDisk::removeFile(recoveryPath);
            return false;
        }
        if (deadOwner.hasPid)
            removeRhelLink(stakePath, deadOwner.host, deadOwner.pid);
        ::rename(getRhelLinkFileName(recoveryPath, own.host, own.pid).c_str(),
                 getRhelLinkFileName(stakePath, own.host, own.pid).c_str());
        tgStakeOwner check;
        return getLockingProc(stakePath, check) && check.sameAs(own);
    });
}

bool FileLocking::lock(const std::string& filePath)
{
    return guarded([&] {
        std::string stakePath = getLockPath(filePath);
        tgStakeOwner owner;
        switch (statusOf(stakePath, owner)) {
        case cLockedByCurrentProcess:
            return true;
        case cNotLocked:
            if (!save(stakePath))
                return false;
            m_held.insert(filePath, true);
            return true;
        case cLockedByForeignProcess:
            if (alive(owner, stakePath) != 0 || !recover(filePath, owner))
                return false;
            // A lock taken over is this process's like any other: it goes
            // at exit.
            m_held.insert(filePath, true);
            return true;
        }
        return false;
    });
}

void FileLocking::unlock(const std::string& filePath)
{
    guarded([&] {
        std::string stakePath = getLockPath(filePath);
        tgStakeOwner owner;
        if (statusOf(stakePath, owner) != cLockedByCurrentProcess)
            return;
        removeRhelLink(stakePath, m_own.getHostName(), m_own.getId());
        tgFSDisk::removeFile(stakePath);
        m_held.remove(filePath);
    });
}

void FileLocking::cleanUpOnExit()
{
    guarded([&] {
        checkFork();
        if (m_held.getCount() == 0)
            return;
        std::vector<std::string> paths;
        tgCommon::HashTableIter<std::string, bool> it(&m_held, 0);
        std::string key;
        bool value;
        while (it.getNext(key, value))
            paths.push_back(key);
        for (const std::string& path : paths)
            unlock(path);
    });
}

}  // namespace tgDMFileSys
