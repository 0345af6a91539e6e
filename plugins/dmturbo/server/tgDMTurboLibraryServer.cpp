#include "tgDMTurboLibraryServer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include "tgDMTurboDB.h"
#include "tgDMTurboException.h"
#include "tgDMTurboLibFile.h"
#include "tgDMTurboMsgKinds.h"
#include "tgDMTurboServedLib.h"
#include "tgDMTurboServerLog.h"
#include "tgDMTurboStream.h"

namespace tgDMTurbo {

namespace {

// Status bytes of an access reply.
enum AccessStatus : char { cRefused = 0, cCurrent = 1, cImage = 2, cChunks = 3 };

// Entries a library directory may hold before the server takes it on as a
// new library: what servers and clients leave while one is being made.
bool isServerEntry(const char* name)
{
    return !strcmp(name, ".") || !strcmp(name, "..") || !strcmp(name, ServerXml::fileName) ||
           !strcmp(name, LibLock::fileName) || !strncmp(name, "server.xml.tmp.", 15) ||
           !strncmp(name, "lib.xml.tmp.", 12);
}

// A directory that holds a library of this server's kind, or nothing yet.
bool isLibraryDirectory(const std::string& path)
{
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return false;
    bool suitable = true;
    bool hasLibFile = false;
    while (struct dirent* entry = readdir(dir)) {
        if (!strcmp(entry->d_name, LibFile::fileName))
            hasLibFile = true;
        else if (!isServerEntry(entry->d_name))
            suitable = false;
    }
    closedir(dir);
    return hasLibFile || suitable;
}

}  // namespace

LibraryServer::LibraryServer(const ServerInfo& self, ServerLog& log) : m_self(self), m_log(log) {}

LibraryServer::~LibraryServer()
{
    shutdown();
}

int64_t LibraryServer::nowMs()
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

uint32_t LibraryServer::connect(uint32_t peerPort)
{
    uint32_t id = m_nextConn++;
    Conn& conn = m_conns[id];
    conn.id = id;
    conn.peerPort = peerPort;
    m_log.write(1, "client %u connected from port %u", id, peerPort);
    return id;
}

std::string& LibraryServer::output(uint32_t conn)
{
    return m_conns.at(conn).out;
}

bool LibraryServer::isWaiting(uint32_t conn) const
{
    auto it = m_conns.find(conn);
    return it != m_conns.end() && it->second.waiting;
}

void LibraryServer::reply(Conn& conn, uint32_t id, const Stream& payload)
{
    char header[8];
    putU32(header, payload.getSize() + 8);
    putU32(header + 4, id);
    conn.out.append(header, 8);
    conn.out.append(payload.getBytes(), payload.getSize());
}

void LibraryServer::replyError(Conn& conn, uint32_t code, const char* text)
{
    m_log.write(1, "client %u: error %u: %s", conn.id, code, text);
    Stream payload;
    payload << code << std::string(text);
    reply(conn, cError, payload);
}

template <class... Args>
void LibraryServer::fail(Conn& conn, uint32_t code, const Args&... args)
{
    Error e(static_cast<tgDMTurboMsgIds>(code), args...);
    replyError(conn, code, e.getMsg());
}

void LibraryServer::handleFrame(uint32_t connId, const char* frame, uint32_t size)
{
    auto found = m_conns.find(connId);
    if (found == m_conns.end())
        return;
    Conn& conn = found->second;
    uint32_t id = size >= 8 ? getU32(frame + 4) : 0xFFFFFFFF;
    const MsgKind* kind = findMsgKind(id);
    if (!kind || !kind->request || size < 8 || getU32(frame) != size) {
        fail(conn, tgcTurboInvalidMsg, conn.id);
        return;
    }
    m_log.write(2, "client %u: %s", conn.id, kind->name);
    Stream s(size);
    s.inFrom(frame, static_cast<int32_t>(size));
    s.setPosition(8);
    DecodedFields d;
    try {
        decodeFields(s, kind->requestFields, d);
        dispatch(conn, id, s, d);
    } catch (const StreamDamage& damage) {
        m_log.write(1, "client %u: damaged %s: %s", conn.id, kind->name, damage.what());
        fail(conn, tgcTurboInvalidMsg, conn.id);
    }
}

LibraryServer::Session* LibraryServer::sessionOf(Conn& conn, uint32_t key)
{
    auto it = m_sessions.find(key);
    // A key opens nothing for any other connection than the one it was given to.
    if (it == m_sessions.end() || it->second.conn != conn.id) {
        fail(conn, tgcTurboInvalidLibKey, key, conn.peerPort);
        return nullptr;
    }
    return &it->second;
}

void LibraryServer::dispatch(Conn& conn, uint32_t id, Stream& s, DecodedFields& d)
{
    Stream out;
    switch (id) {
    case cPing:
        out << m_log.getName() << static_cast<uint32_t>(m_log.getVerbosity());
        return reply(conn, id, out);
    case cGetServerVersion:
        out << char(2) << char(0) << char(0);
        return reply(conn, id, out);
    case cServeLib: {
        uint32_t code = 0;
        ServedLib* lib = serveLib(d.strs[0], code);
        m_log.write(2, "client %u: serve %s (library file time %lld): %s", conn.id, d.strs[0].c_str(),
                    static_cast<long long>(d.u64s[0]), lib ? "served" : "refused");
        out << uint32_t(lib ? 1 : 0);
        return reply(conn, id, out);
    }
    case cLibOpen:
        return openLib(conn, d.strs[0], d.strs[1], false, 0);
    case cLibCreate:
        return openLib(conn, d.strs[0], d.strs[1], true, d.u32s[0]);
    case cLibClose: {
        if (sessionOf(conn, d.u32s[0])) {
            closeSession(d.u32s[0]);
            reply(conn, id, out);
        }
        return;
    }
    case cLibExclusiveAccess: {
        Session* session = sessionOf(conn, d.u32s[0]);
        if (!session)
            return;
        ServedLib& lib = *session->lib;
        bool alone = lib.sessions.size() == 1 && (lib.accessHolder == 0 || lib.accessHolder == session->key);
        if (alone)
            lib.exclusiveHolder = session->key;
        out << char(alone ? 1 : 0);
        return reply(conn, id, out);
    }
    case cNumLibs: {
        uint32_t open = 0;
        for (const auto& entry : m_libs)
            open += entry.second->sessions.empty() ? 0 : 1;
        out << open;
        return reply(conn, id, out);
    }
    case cStop:
        m_log.write(1, "stop requested by client %u", conn.id);
        m_stop = true;
        return reply(conn, id, out);
    case cGetAccess: {
        if (Session* session = sessionOf(conn, d.u32s[0]))
            getAccess(conn, *session, d.u32s[1], d.u32s[2]);
        return;
    }
    case cSendData: {
        Session* session = sessionOf(conn, d.u32s[0]);
        if (!session)
            return;
        ServedLib& lib = *session->lib;
        // Only the holder of the access, and only from the strings it has
        // seen, may change the library: identifiers of two writers would
        // otherwise collide.
        bool holds = lib.accessHolder == session->key || lib.exclusiveHolder == session->key;
        if (!holds || session->stringSync != lib.getStrings().getEnd()) {
            m_log.write(1, "client %u: data refused (%s)", conn.id, holds ? "strings out of step" : "no access");
            return fail(conn, tgcTurboInvalidMsg, conn.id);
        }
        std::string why;
        const DecodedFields::Span& chunk = d.logChunks[0];
        uint32_t code = lib.applySend(s, d.strExts[0].offset - 4, chunk.offset, chunk.size, session->key, why);
        if (code != 0) {
            m_log.write(1, "client %u: data refused: %s", conn.id, why.c_str());
            return fail(conn, code, conn.id);
        }
        if (!why.empty()) {
            Error e(tgcTurboCannotWriteLibFile, (lib.getPath() + "/" + LibFile::fileName).c_str(), why.c_str());
            m_log.write(1, "%s", e.getMsg());
        }
        session->stringSync = lib.getStrings().getEnd();
        session->logPos = lib.getLogEnd();
        trim(lib);
        out << uint32_t(0);
        return reply(conn, id, out);
    }
    case cReleaseAccess: {
        Session* session = sessionOf(conn, d.u32s[0]);
        if (!session)
            return;
        releaseAccess(*session);
        return reply(conn, id, out);
    }
    case cLockObj:
    case cUnlockObj:
    case cGetLockStatus: {
        Session* session = sessionOf(conn, d.u32s[0]);
        if (!session)
            return;
        const std::vector<uint32_t>& words = d.objects[0];
        if (words[0] != cTagFile)
            return fail(conn, tgcTurboNotAFile);
        DBFile* file = session->lib->findFile(words.data(), words.size());
        if (!file)
            return fail(conn, tgcTurboObjectNotFound);
        if (id == cLockObj)
            out << (file->lock(session->key) ? uint32_t(cLockGranted) : file->getLockStatus(session->key));
        else if (id == cUnlockObj)
            file->releaseLock(session->key);
        else
            out << file->getLockStatus(session->key);
        return reply(conn, id, out);
    }
    default:
        return fail(conn, tgcTurboInvalidMsg, conn.id);
    }
}

ServedLib* LibraryServer::serveLib(const std::string& path, uint32_t& code)
{
    code = tgcTurboLibNotFound;
    if (path.empty() || path[0] != '/')
        return nullptr;
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved))
        return nullptr;
    auto it = m_libs.find(resolved);
    if (it != m_libs.end())
        return it->second.get();
    struct stat info;
    if (stat(resolved, &info) != 0 || !S_ISDIR(info.st_mode) || !isLibraryDirectory(resolved))
        return nullptr;
    auto lib = std::make_unique<ServedLib>(resolved);
    if (!lib->serve(m_self)) {
        code = tgcTurboLibServedElsewhere;
        m_log.write(1, "%s", Error(tgcTurboLibServedElsewhere, resolved).getMsg());
        return nullptr;
    }
    m_log.write(1, "serving %s", resolved);
    ServedLib* served = lib.get();
    m_libs.emplace(resolved, std::move(lib));
    return served;
}

void LibraryServer::openLib(Conn& conn, const std::string& name, const std::string& path, bool create,
                            uint32_t maxFiles)
{
    uint32_t code = 0;
    ServedLib* lib = serveLib(path, code);
    if (!lib)
        return fail(conn, code, path.c_str());
    for (uint32_t key : conn.keys)
        if (m_sessions.at(key).lib == lib)
            return fail(conn, tgcTurboLibReopened, conn.peerPort, path.c_str());
    if (lib->exclusiveHolder != 0)
        return fail(conn, tgcTurboLibOpenExclusive, path.c_str());
    if (create) {
        if (lib->isLoaded() || lib->fileExists())
            return fail(conn, tgcTurboLibExists, path.c_str());
        if (maxFiles == 0)
            return fail(conn, tgcTurboInvalidMsg, conn.id);
        if (!lib->create(name, maxFiles)) {
            std::string why = std::string(": ") + strerror(errno);
            return fail(conn, tgcTurboCannotWriteLibFile, (lib->getPath() + "/" + LibFile::fileName).c_str(),
                        why.c_str());
        }
    } else {
        switch (lib->load()) {
        case ServedLib::cLoaded:
            break;
        case ServedLib::cMissing:
            return fail(conn, tgcTurboLibNotFound, path.c_str());
        case ServedLib::cDamaged:
            return fail(conn, tgcTurboCannotReadLibFile);
        }
    }
    uint32_t key = m_nextKey++;
    if (m_nextKey == 0xFFFFFFFF)
        m_nextKey = 1;
    Session& session = m_sessions[key];
    session.key = key;
    session.conn = conn.id;
    session.lib = lib;
    lib->sessions.insert(key);
    conn.keys.push_back(key);
    m_log.write(1, "client %u: %s %s as %u", conn.id, create ? "created" : "opened", lib->getPath().c_str(), key);
    Stream out;
    out << key;
    reply(conn, create ? cLibCreate : cLibOpen, out);
}

void LibraryServer::getAccess(Conn& conn, Session& session, uint32_t timeout, uint32_t level)
{
    ServedLib& lib = *session.lib;
    m_log.write(3, "client %u: access %u asked by %u (time-out %u)", conn.id, level, session.key, timeout);
    bool free = lib.accessHolder == 0 || lib.accessHolder == session.key;
    bool blockedByExclusive = lib.exclusiveHolder != 0 && lib.exclusiveHolder != session.key;
    if (free && !blockedByExclusive && lib.waiters.empty())
        return grant(conn, session);
    if (timeout == 0 || blockedByExclusive) {
        Stream out;
        out << char(cRefused);
        return reply(conn, cGetAccess, out);
    }
    int64_t deadline = nowMs() + static_cast<int64_t>(timeout) * 1000;
    lib.waiters.push_back({session.key, deadline});
    conn.waiting = true;
}

void LibraryServer::grant(Conn& conn, Session& session)
{
    ServedLib& lib = *session.lib;
    lib.accessHolder = session.key;
    StringTbl& strings = lib.getStrings();
    Stream out;
    if (!session.imageSent) {
        out << char(cImage);
        strings.strmOut(out, session.stringSync);
        lib.writeImage(out);
        session.imageSent = true;
    } else if (session.stringSync == strings.getEnd() && session.logPos == lib.getLogEnd()) {
        out << char(cCurrent);
    } else {
        out << char(cChunks);
        strings.strmOut(out, session.stringSync);
        lib.writeChunksSince(out, session.logPos, session.key);
    }
    session.stringSync = strings.getEnd();
    session.logPos = lib.getLogEnd();
    conn.waiting = false;
    trim(lib);
    reply(conn, cGetAccess, out);
}

void LibraryServer::releaseAccess(Session& session)
{
    ServedLib& lib = *session.lib;
    // Also sent where no access was asked for (exclusive holders): nothing to do.
    if (lib.accessHolder != session.key)
        return;
    lib.accessHolder = 0;
    grantNext(lib);
}

void LibraryServer::grantNext(ServedLib& lib)
{
    while (lib.accessHolder == 0 && !lib.waiters.empty()) {
        ServedLib::Waiter waiter = lib.waiters.front();
        lib.waiters.pop_front();
        auto it = m_sessions.find(waiter.key);
        if (it == m_sessions.end())
            continue;
        grant(m_conns.at(it->second.conn), it->second);
    }
}

int64_t LibraryServer::tick(int64_t now)
{
    int64_t next = -1;
    for (auto& entry : m_libs) {
        ServedLib& lib = *entry.second;
        for (auto it = lib.waiters.begin(); it != lib.waiters.end();) {
            if (it->deadline <= now) {
                auto session = m_sessions.find(it->key);
                if (session != m_sessions.end()) {
                    Conn& conn = m_conns.at(session->second.conn);
                    conn.waiting = false;
                    Stream out;
                    out << char(cRefused);
                    reply(conn, cGetAccess, out);
                }
                it = lib.waiters.erase(it);
                continue;
            }
            int64_t left = it->deadline - now;
            next = next < 0 || left < next ? left : next;
            ++it;
        }
    }
    return next;
}

void LibraryServer::trim(ServedLib& lib)
{
    uint32_t keep = lib.getLogEnd();
    for (uint32_t key : lib.sessions) {
        const Session& session = m_sessions.at(key);
        if (session.imageSent && session.logPos < keep)
            keep = session.logPos;
    }
    lib.trimChunks(keep);
}

void LibraryServer::closeSession(uint32_t key)
{
    auto it = m_sessions.find(key);
    if (it == m_sessions.end())
        return;
    Session& session = it->second;
    ServedLib& lib = *session.lib;
    auto conn = m_conns.find(session.conn);
    if (conn != m_conns.end()) {
        auto& keys = conn->second.keys;
        for (auto k = keys.begin(); k != keys.end(); ++k)
            if (*k == key) {
                keys.erase(k);
                break;
            }
    }
    lib.sessions.erase(key);
    for (auto w = lib.waiters.begin(); w != lib.waiters.end();)
        w = w->key == key ? lib.waiters.erase(w) : w + 1;
    if (lib.exclusiveHolder == key)
        lib.exclusiveHolder = 0;
    // Locks of the session go with it.
    if (DBLib* model = lib.getModel()) {
        auto unlockAll = [key](const DBObject& object, auto& self) -> void {
            for (const auto& entry : object.getFiles()) {
                if (entry.second->isLocked() && entry.second->getLockOwner() == key)
                    entry.second->releaseLock(key);
                self(*entry.second, self);
            }
        };
        unlockAll(*model, unlockAll);
        for (const DBView* view : model->getViews())
            unlockAll(*view, unlockAll);
        for (const auto& cell : model->getCells()) {
            unlockAll(*cell.second, unlockAll);
            for (const auto& cv : cell.second->getCellViews())
                unlockAll(*cv.second, unlockAll);
        }
    }
    m_log.write(1, "session %u of %s ended", key, lib.getPath().c_str());
    bool held = lib.accessHolder == key;
    m_sessions.erase(it);
    if (held) {
        lib.accessHolder = 0;
        grantNext(lib);
    }
    trim(lib);
}

void LibraryServer::disconnect(uint32_t connId)
{
    auto it = m_conns.find(connId);
    if (it == m_conns.end())
        return;
    std::vector<uint32_t> keys = it->second.keys;
    for (uint32_t key : keys)
        closeSession(key);
    m_conns.erase(connId);
    m_log.write(1, "client %u disconnected", connId);
}

void LibraryServer::shutdown()
{
    for (auto& entry : m_libs) {
        std::string why;
        if (!entry.second->flush(why))
            m_log.write(1, "%s", Error(tgcTurboCannotWriteLibFile,
                                       (entry.first + "/" + LibFile::fileName).c_str(), why.c_str())
                                     .getMsg());
        entry.second->unserve(m_self);
        m_log.write(1, "stopped serving %s", entry.first.c_str());
    }
    m_libs.clear();
}

}  // namespace tgDMTurbo
